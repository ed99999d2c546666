#!/usr/bin/env python3
"""Start-up and scene-change times, from the game's frame log (ZD_FRAME_LOG).

Each figure is measured beside its reference, interleaved run by run so a busy moment of the
machine hits both alike; prints "NAME_min|NAME_median COUNTER VALUE" lines for scripts/bench.

  startup_times.py GAME EMPTY_WINDOW [--runs N] [--windowed]

GAME is the zandrivo binary; EMPTY_WINDOW is bench_empty_window (the same presenter drawing a
scene with only a camera). The windowed figures need a display.
"""
import os
import statistics
import sys
import tempfile
import time


def run(argv, env=None):
    """Runs argv with the frame log on; returns (exec ns, [log lines split]), exit status."""
    fd, log = tempfile.mkstemp(suffix=".frames")
    os.close(fd)
    full = dict(os.environ, ZD_FRAME_LOG=log, **(env or {}))
    null = [(os.POSIX_SPAWN_OPEN, 1, "/dev/null", os.O_WRONLY, 0),
            (os.POSIX_SPAWN_OPEN, 2, "/dev/null", os.O_WRONLY, 0)]
    t0 = time.monotonic_ns()  # the same clock as the log's
    pid = os.posix_spawn(argv[0], argv, full, file_actions=null)
    _, status, usage = os.wait4(pid, 0)
    t1 = time.monotonic_ns()
    run.cpu_ms = (usage.ru_utime + usage.ru_stime) * 1000
    with open(log) as f:
        lines = [l.split() for l in f if l.strip()]
    os.unlink(log)
    return t0, t1, lines, status


def ms(a, b):
    return (b - a) / 1e6


def first_frame(t0, lines):
    """exec -> main, main -> first scene asked for, exec -> end of frame 1 (ms)."""
    marks = {l[0]: int(l[1]) for l in lines if l[0] in ("main", "ready")}
    f1 = next(int(l[2]) for l in lines if l[0] == "frame" and l[1] == "1")
    return ms(t0, marks["main"]), ms(marks["main"], marks["ready"]), ms(t0, f1)


def transition(lines, after=30):
    """Frames from the level select's last one through the loading screen to `after` frames
    into the match: (their longest ms, how many over 33 ms, the level select's median ms,
    the match's median ms after that)."""
    frames = [(int(l[1]), float(l[3]), l[4:]) for l in lines if l[0] == "frame"]
    first_loading = next(i for i, f in enumerate(frames) if "Loading" in f[2])
    first_match = next(i for i, f in enumerate(frames) if "MainScene" in f[2])
    span = [f[1] for f in frames[first_loading - 1:first_match + after]]
    menu = [f[1] for f in frames[5:first_loading - 1]]
    match = [f[1] for f in frames[first_match + after:first_match + 3 * after]]
    return max(span), sum(1 for v in span if v > 33.0), statistics.median(menu), \
        statistics.median(match)


def emit(name, counter, values):
    print(f"{name}_min {counter} {min(values):.3f}")
    print(f"{name}_median {counter} {statistics.median(values):.3f}")
    print(f"{name}_max {counter} {max(values):.3f}")


def main():
    args = sys.argv[1:]
    game, empty = args[0], args[1]
    runs = int(args[args.index("--runs") + 1]) if "--runs" in args else 15
    windowed = "--windowed" in args
    home = tempfile.mkdtemp(prefix="zd-startup-")
    # Fresh progress with every level open and the player's settings left alone. Each headless
    # level has a store of its own, so after the first run its first frame saves nothing; the
    # shared one switches levels every run, so its first frame saves the choice (SQLite starts
    # a new log with two syncs), as the first start of a level does.
    env = {"XDG_CONFIG_HOME": home, "XDG_DATA_HOME": home}
    dirs = {}
    for name in ("football", "tennis", "shared"):
        dirs[name] = os.path.join(home, name)
        os.mkdir(dirs[name])
        os.spawnv(os.P_WAIT, game,
                  [game, "store", "set", "SavedQuest", "20", "--data-dir", dirs[name]])
    data = ["--data-dir", dirs["shared"]]

    got = {}

    def add(key, v):
        got.setdefault(key, []).append(v)

    for _ in range(runs):
        t0, t1, _, _ = run([game, "--version"], env)
        add(("StartupVersion", "exit_ms"), ms(t0, t1))
        for level, name, where in ((5, "StartupFootball", "football"),
                                   (4, "StartupTennis", "tennis"),
                                   (5, "StartupSaving", "shared"), (4, "StartupSaving", "shared")):
            t0, _, lines, _ = run([game, "--headless", "--level", str(level), "--frames", "1",
                                   "--seed", "1", "--data-dir", dirs[where]], env)
            to_main, start, frame = first_frame(t0, lines)
            add((name, "first_frame_ms"), frame)
            add((name, "process_cpu_ms"), run.cpu_ms)
            add((name, "exec_to_main_ms"), to_main)
            add((name, "main_to_ready_ms"), start)

    if windowed:
        for _ in range(max(3, runs // 3)):
            t0, _, lines, _ = run([empty], env)
            add(("StartupEmptyWindow", "first_frame_ms"), first_frame(t0, lines)[2])
            t0, _, lines, _ = run([game, "--scene", "MainMenu", "--frames", "2", "--seed", "1"]
                                  + data, env)
            to_main, start, frame = first_frame(t0, lines)
            add(("StartupMenu", "first_frame_ms"), frame)
            add(("StartupMenu", "main_to_ready_ms"), start)
        for _ in range(3):
            _, _, lines, _ = run([game, "--scene", "CrazyLevelScene", "--autoplay", "--seconds",
                                  "7", "--seed", "1"] + data, env)
            worst, over, menu, match = transition(lines)
            add(("SceneChange", "worst_frame_ms"), worst)
            add(("SceneChange", "frames_over_33ms"), over)
            add(("SceneChange", "menu_frame_ms"), menu)
            add(("SceneChange", "match_frame_ms"), match)

    for (name, counter), values in got.items():
        emit(name, counter, values)


if __name__ == "__main__":
    main()
