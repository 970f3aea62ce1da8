#!/usr/bin/env python3
"""Start-up and quit of two builds of the program on one generated database, side by side.

    bench/compare_programs.py OLD_PROGRAM NEW_PROGRAM [--recipes N] [--runs R]

Each build is copied into a folder of its own beside a copy of the same generated Data
folder (bench_startup --write-database), then the two are launched in turn R times with
CELLARIX_TIMING=quit, so that a busy machine slows both alike. Prints the medians of
launch-to-usable-frame and quit-to-process-end, and NEW / OLD.
"""
import argparse, os, shutil, statistics, subprocess, sys, tempfile, time

HERE = os.path.dirname(os.path.abspath(__file__))


def run_once(program):
    # Each build remembers its state in a configuration folder of its own, never the user's:
    # from the second run on, the start reads and applies what the run before it wrote.
    config = os.path.join(os.path.dirname(program), "config")
    env = dict(os.environ, CELLARIX_TIMING="quit", XDG_CONFIG_HOME=config)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    launched = time.monotonic_ns()  # the program reports on the same clock
    done = subprocess.run([program], env=env, capture_output=True, text=True)
    ended = time.monotonic_ns()
    if done.returncode != 0:
        sys.exit(f"{program} ended with {done.returncode}:\n{done.stderr}")
    marks = {}
    for line in done.stderr.splitlines():
        words = line.split()
        if len(words) == 3 and words[0] == "cellarix-timing":
            marks[words[1]] = int(words[2])
    return (marks["usable"] - launched) / 1e6, (ended - marks["quit"]) / 1e6


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--recipes", type=int, default=100000)
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--bench", default=os.path.join(HERE, "..", "build", "bench",
                                                        "bench_startup"))
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "Data")
        subprocess.run([args.bench, "--write-database", data, str(args.recipes)], check=True)
        programs = {}
        for name, program in (("old", args.old), ("new", args.new)):
            folder = os.path.join(work, name)
            shutil.copytree(data, os.path.join(folder, "Data"))
            programs[name] = shutil.copy(program, os.path.join(folder, "cellarix"))
        times = {name: ([], []) for name in programs}
        for _ in range(args.runs):
            for name, program in programs.items():
                start, quit = run_once(program)
                times[name][0].append(start)
                times[name][1].append(quit)

    median = {name: [statistics.median(series) for series in pair] for name, pair in times.items()}
    for name in programs:
        print(f"{name}: start {median[name][0]:.0f} ms, quit {median[name][1]:.0f} ms "
              f"(medians of {args.runs}, {args.recipes} recipes)")
    print(f"new / old: start {median['new'][0] / median['old'][0]:.3f}, "
          f"quit {median['new'][1] / median['old'][1]:.3f}")


if __name__ == "__main__":
    main()
