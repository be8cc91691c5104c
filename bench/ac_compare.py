#!/usr/bin/env python3
"""Time cirqtool ac against ngspice on the two 56-node circuits of shared/perf, in one run.

Usage: ac_compare.py RUN_DIR PERF_DIR   (RUN_DIR holds cirqtool, e.g. build/run)
Each circuit is swept at 1000 points (lin 1000 10 10meg) with every node 1-56 probed: cirqtool
writes them with -o OUT.json, ngspice with wrdata at 15 digits. Medians of 15 runs of each
(whole runs: start, read, solve, write, exit), and of an empty run of each (a circuit of one
resistor, one point), side by side; prints the times and the ratios.
"""
import os, statistics, subprocess, sys, tempfile, time

RUNS = 15


def median_time(cmd, cwd):
    times = []
    for _ in range(RUNS):
        start = time.perf_counter()
        subprocess.run(cmd, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)  # ngspice -b ends with 1 after a run
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main():
    run = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/run")
    perf = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else "../shared/perf")
    tool = os.path.join(run, "cirqtool")
    work = tempfile.mkdtemp(prefix="cirq-ac-compare-")
    nodes = ["v(%d)" % k for k in range(1, 57)]
    for name in ("ladder", "hub"):
        cards = [l for l in open(os.path.join(perf, name + ".cir")) if not l.lower().startswith((".ac", ".print", ".end"))]
        netlist = os.path.join(work, name + ".cir")
        open(netlist, "w").write("".join(cards) + ".end\n")
        spice = os.path.join(work, name + "_ng.cir")
        open(spice, "w").write("".join(cards) + ".control\nset wr_singlescale\nset numdgt=15\n"
                               "ac lin 1000 10 10meg\nwrdata %s/%s_ng.txt %s\n.endc\n.end\n"
                               % (work, name, " ".join(nodes)))
        ours = [tool, "ac", netlist, "--sweep", "lin 1000 10 10meg", "-o", os.path.join(work, name + ".json")]
        for n in nodes:
            ours += ["--probe", n]
        t_ours = median_time(ours, work)
        t_theirs = median_time(["ngspice", "-b", spice], work)
        print("%-6s cirqtool ac %.2f ms; ngspice %.2f ms; ngspice/cirqtool %.1fx"
              % (name, t_ours * 1e3, t_theirs * 1e3, t_theirs / t_ours))
    empty = os.path.join(work, "empty.cir")
    open(empty, "w").write("empty\nV1 1 0 ac 1\nR1 1 0 1k\n.end\n")
    open(os.path.join(work, "empty_ng.cir"), "w").write(
        "empty\nV1 1 0 ac 1\nR1 1 0 1k\n.control\nac lin 1 10 10\n.endc\n.end\n")
    t_ours = median_time([tool, "ac", empty, "--sweep", "list 10", "-o", os.path.join(work, "e.json")], work)
    t_theirs = median_time(["ngspice", "-b", os.path.join(work, "empty_ng.cir")], work)
    print("empty  cirqtool ac %.2f ms; ngspice %.2f ms" % (t_ours * 1e3, t_theirs * 1e3))
    subprocess.run(["rm", "-rf", work])


if __name__ == "__main__":
    main()
