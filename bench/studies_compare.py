#!/usr/bin/env python3
"""Time a tolerance study of cirqtool ac against ngspice's .control loop, side by side in one run.

Usage: studies_compare.py RUN_DIR PERF_DIR [NGSPICE_RUNS]   (RUN_DIR holds cirqtool, e.g. build/run)
The 56-node ladder of shared/perf at its 200 points, every R and C at 1 %: cirqtool ac runs
10,000 runs on one thread and on every CPU; ngspice runs NGSPICE_RUNS (default 200) of its loop,
each altering every R and C to a value drawn here, then ac, the result kept (no destroy), and is
scaled to 10,000 runs by its time a run. Each is the median of 3 whole runs; prints the times a
run, the ratios and the CPU count.
"""
import os, random, statistics, subprocess, sys, tempfile, time

RUNS = 10000


def median_time(cmd, cwd, times=3):
    spans = []
    for _ in range(times):
        start = time.perf_counter()
        subprocess.run(cmd, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)  # ngspice -b ends with 1
        spans.append(time.perf_counter() - start)
    return statistics.median(spans)


def main():
    run = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/run")
    perf = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else "../shared/perf")
    loops = int(sys.argv[3]) if len(sys.argv) > 3 else 200
    tool = os.path.join(run, "cirqtool")
    work = tempfile.mkdtemp(prefix="cirq-studies-compare-")
    lines = open(os.path.join(perf, "ladder.cir")).read().splitlines()
    sweep = next(l for l in lines if l.lower().startswith(".ac"))[4:]
    cards = [l for l in lines if not l.lower().startswith((".ac", ".print", ".end"))]
    parts = [(l.split()[0], float(l.split()[3])) for l in cards[1:] if l[:1].upper() in "RC"]
    netlist = os.path.join(work, "ladder.cir")
    open(netlist, "w").write("\n".join(cards + [".ac " + sweep, ".end"]) + "\n")
    rng = random.Random(1)
    control = [".control"]
    for _ in range(loops):
        control += ["alter %s = %.15g" % (n, v * (1 + 0.01 * (2 * rng.random() - 1))) for n, v in parts]
        control.append("ac " + sweep)
    spice = os.path.join(work, "ladder_mc.cir")
    open(spice, "w").write("\n".join(cards + control + [".endc", ".end"]) + "\n")
    study = [tool, "ac", netlist, "--tolerance", "R*=1%,C*=1%", "--runs", str(RUNS),
             "--envelope", os.path.join(work, "envelope.csv"), "-o", os.path.join(work, "nominal.csv")]
    cpus = len(os.sched_getaffinity(0))
    one = median_time(study + ["--threads", "1"], work)
    every = median_time(study + ["--threads", str(cpus)], work)
    theirs = median_time(["ngspice", "-b", spice], work) / loops
    print("ladder, %d R and C at 1 %%, 200 points, %d CPUs" % (len(parts), cpus))
    print("cirqtool ac %d runs: %.3f s on 1 thread (%.0f us a run), %.3f s on %d (%.1fx)"
          % (RUNS, one, one / RUNS * 1e6, every, cpus, one / every))
    print("ngspice %d loops: %.1f ms a run, %.0f s for %d; ngspice/cirqtool %.0fx (1 thread), %.0fx (%d)"
          % (loops, theirs * 1e3, theirs * RUNS, RUNS, theirs * RUNS / one, theirs * RUNS / every, cpus))
    subprocess.run(["rm", "-rf", work])


if __name__ == "__main__":
    main()
