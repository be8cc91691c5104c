#!/usr/bin/env python3
"""Time cirqtool ac against ngspice on the two 56-node circuits of shared/perf, in one run.

Usage: ac_compare.py RUN_DIR PERF_DIR [CPUS...]   (RUN_DIR holds cirqtool, e.g. build/run)
Each circuit is swept at 1000 points (lin 1000 10 10meg) with every node 1-56 probed: cirqtool
writes them with -o OUT.json, ngspice with wrdata at 15 digits. Both run whole (start, read,
solve, write, exit), side by side, once on every CPU the process may use and once for each CPU
list given (taskset -c LIST: "0,1" two cores, "0" one; cirqtool's threads are then as many as
the CPUs it may use); an empty run of each (a circuit of one resistor, one point) beside them.
With hyperfine (a Debian package) the runs are interleaved by it and its medians taken; without
it, medians of 15 runs of each. Prints the times and the ratios, and beside them the floor: what
a program that only starts, writes a file of the size cirqtool's output has into place as
cirqtool writes it, and ends takes (build/bench/output_floor, made by make bench).
"""
import json, os, shutil, statistics, subprocess, sys, tempfile, time

RUNS = 15


def median_times(cmds, cwd):
    """The median time of each command (a list of words), in seconds."""
    if shutil.which("hyperfine"):
        out = os.path.join(cwd, "times.json")
        # ngspice -b ends with status 1 after a run: -i takes its time all the same.
        subprocess.run(["hyperfine", "-N", "-i", "--warmup", "3", "--runs", str(RUNS + 10),
                        "--export-json", out] + [" ".join(c) for c in cmds],
                       cwd=cwd, capture_output=True, check=True)
        return [r["median"] for r in json.load(open(out))["results"]]
    times = [[] for _ in cmds]
    for _ in range(RUNS):
        for k, cmd in enumerate(cmds):
            start = time.perf_counter()
            subprocess.run(cmd, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            times[k].append(time.perf_counter() - start)
    return [statistics.median(t) for t in times]


def main():
    run = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/run")
    perf = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else "../shared/perf")
    cpu_lists = [None] + sys.argv[3:]
    tool = os.path.join(run, "cirqtool")
    work = tempfile.mkdtemp(prefix="cirq-ac-compare-")
    nodes = ["v(%d)" % k for k in range(1, 57)]
    pairs = []  # (name, cirqtool's command, ngspice's command)
    for name in ("ladder", "hub"):
        cards = [l for l in open(os.path.join(perf, name + ".cir")) if not l.lower().startswith((".ac", ".print", ".end"))]
        netlist = os.path.join(work, name + ".cir")
        open(netlist, "w").write("".join(cards) + ".end\n")
        spice = os.path.join(work, name + "_ng.cir")
        open(spice, "w").write("".join(cards) + ".control\nset wr_singlescale\nset numdgt=15\n"
                               "ac lin 1000 10 10meg\nwrdata %s/%s_ng.txt %s\n.endc\n.end\n"
                               % (work, name, " ".join(nodes)))
        ours = [tool, "ac", netlist, "--sweep", "'lin 1000 10 10meg'", "-o", os.path.join(work, name + ".json")]
        for n in nodes:
            ours += ["--probe", n]
        pairs.append((name, ours, ["ngspice", "-b", spice]))
    empty = os.path.join(work, "empty.cir")
    open(empty, "w").write("empty\nV1 1 0 ac 1\nR1 1 0 1k\n.end\n")
    open(os.path.join(work, "empty_ng.cir"), "w").write(
        "empty\nV1 1 0 ac 1\nR1 1 0 1k\n.control\nac lin 1 10 10\n.endc\n.end\n")
    pairs.append(("empty", [tool, "ac", empty, "--sweep", "'list 10'", "-o", os.path.join(work, "e.json")],
                  ["ngspice", "-b", os.path.join(work, "empty_ng.cir")]))
    if not shutil.which("hyperfine"):  # without a shell between, the quotes are the program's
        for _, ours, _ in pairs:
            ours[:] = [w.strip("'") for w in ours]
    floor = os.path.join(run, "..", "bench", "output_floor")
    for _, ours, _ in pairs:  # once, for the size of each output
        subprocess.run([w.strip("'") for w in ours], cwd=work, capture_output=True)
    for cpus in cpu_lists:
        prefix = ["taskset", "-c", cpus] if cpus else []
        where = "CPUs %s" % cpus if cpus else "every CPU (%d)" % len(os.sched_getaffinity(0))
        for name, ours, theirs in pairs:
            output = ours[ours.index("-o") + 1]
            cmds = [prefix + ours, prefix + theirs]
            if os.path.exists(floor):
                cmds.append(prefix + [floor, str(os.path.getsize(output)), output + ".floor"])
            times = median_times(cmds, work)
            t_ours, t_theirs = times[0], times[1]
            line = ("%-6s %-16s cirqtool ac %6.2f ms; ngspice %6.2f ms; ngspice/cirqtool %.1fx"
                    % (name, where, t_ours * 1e3, t_theirs * 1e3, t_theirs / t_ours))
            if len(times) > 2:
                line += ("; floor (start, write %.1f MB into place, end) %.2f ms = ngspice/%.1f"
                         % (os.path.getsize(output) / 1e6, times[2] * 1e3, t_theirs / times[2]))
            print(line)
    shutil.rmtree(work)


if __name__ == "__main__":
    main()
