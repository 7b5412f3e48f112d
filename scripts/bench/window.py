#!/usr/bin/env python3
"""The game's window side by side with the floor program, as ratios (make bench-window).

Runs the floor program (a window that clears and swaps, with 0, 1 or 2 full-screen textured
layers) and ufocat_window_bench (the game itself, driven to a screen) one after the other,
alternating, several rounds, and takes the median of each figure. The machine may be shared:
only figures taken side by side in one run mean anything, so everything is printed as a ratio
to the floor's two-layer frame (or first frame, or memory) of the same run.

Needs a display (make bench-window runs it under xvfb-run).
"""
import argparse
import os
import statistics
import subprocess
import sys


def run(cmd, env):
    out = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, timeout=300)
    line = out.stdout.strip().splitlines()[-1] if out.stdout.strip() else ""
    words = line.split()
    figures = {}
    for i in range(0, len(words) - 1, 2):
        try:
            figures[words[i]] = float(words[i + 1])
        except ValueError:
            pass
    if out.returncode != 0 or "cpu_ms_per_frame" not in figures:
        raise RuntimeError("%s failed (%d): %s" % (" ".join(cmd), out.returncode, line))
    if "left_scene" in words:
        figures["left"] = 1.0
    return figures


def median(runs, key):
    return statistics.median(r[key] for r in runs)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--game", required=True, help="ufocat_window_bench")
    ap.add_argument("--floor", required=True, help="the floor program, built from glfloor.c")
    ap.add_argument("--seconds", type=float, default=4.0, help="seconds measured a run")
    ap.add_argument("--rounds", type=int, default=3, help="alternating rounds of each pair")
    args = ap.parse_args()

    base = dict(os.environ)
    base.setdefault("SDL_AUDIODRIVER", "dummy")
    one = dict(base, LP_NUM_THREADS="1")
    every = {k: v for k, v in base.items() if k != "LP_NUM_THREADS"}
    uncapped = dict(every, vblank_mode="0")
    secs = str(args.seconds)

    # (name, environment, floor command, game command)
    cases = [
        ("play 540x960, one thread", one, [args.floor, "540", "960", secs, "2"], [args.game, "540", "960", secs, "play"]),
        ("play 540x960, all threads", every, [args.floor, "540", "960", secs, "2"], [args.game, "540", "960", secs, "play"]),
        ("play 1080x1920, all threads", every, [args.floor, "1080", "1920", secs, "2"],
         [args.game, "1080", "1920", secs, "play"]),
        ("main menu, one thread", one, [args.floor, "540", "960", secs, "2"], [args.game, "540", "960", secs, "menu"]),
        ("shop, one thread", one, [args.floor, "540", "960", secs, "2"], [args.game, "540", "960", secs, "shop"]),
        ("settings, one thread", one, [args.floor, "540", "960", secs, "2"],
         [args.game, "540", "960", secs, "settings"]),
        ("main menu, all threads", every, [args.floor, "540", "960", secs, "2"], [args.game, "540", "960", secs, "menu"]),
        ("shop, all threads", every, [args.floor, "540", "960", secs, "2"], [args.game, "540", "960", secs, "shop"]),
        ("settings, all threads", every, [args.floor, "540", "960", secs, "2"],
         [args.game, "540", "960", secs, "settings"]),
        ("play 540x960 uncapped, all threads", uncapped, [args.floor, "540", "960", secs, "2", "uncapped"],
         [args.game, "540", "960", secs, "play", "uncapped"]),
    ]
    results = {}
    for name, env, floor_cmd, game_cmd in cases:
        floors, games = [], []
        for _ in range(args.rounds):
            floors.append(run(floor_cmd, env))
            games.append(run(game_cmd, env))
        results[name] = (floors, games)
        f, g = floors, games
        print("%-36s floor %6.2f ms %5.1f fps   game %6.2f ms %5.1f fps   ratio %.2f%s" % (
            name, median(f, "cpu_ms_per_frame"), median(f, "fps"), median(g, "cpu_ms_per_frame"), median(g, "fps"),
            median(g, "cpu_ms_per_frame") / median(f, "cpu_ms_per_frame"),
            "  (a run left the scene)" if any("left" in r for r in g) else ""), flush=True)

    def ratio(name):
        f, g = results[name]
        return median(g, "cpu_ms_per_frame") / median(f, "cpu_ms_per_frame")

    f1, g1 = results["play 540x960, one thread"]
    big = results["play 1080x1920, all threads"][1]
    loose_f, loose_g = results["play 540x960 uncapped, all threads"]
    first = median(g1, "first_frame_ms") / median(f1, "first_frame_ms")
    rss = median(g1, "peak_rss_mb") - median(f1, "peak_rss_mb")
    print()
    print("target                                            measured   goal")
    rows = [
        ("play frame, one thread (x floor's two layers)", ratio("play 540x960, one thread"), "<= 0.60"),
        ("play frame, all threads (x floor's two layers)", ratio("play 540x960, all threads"), "<= 0.50"),
        ("play at 1080x1920, all threads (fps)", median(big, "fps"), ">= 60"),
        ("main menu, one thread (x floor)", ratio("main menu, one thread"), "<= 0.50"),
        ("shop, one thread (x floor)", ratio("shop, one thread"), "<= 0.50"),
        ("settings, one thread (x floor)", ratio("settings, one thread"), "<= 0.50"),
        ("main menu, all threads (x floor)", ratio("main menu, all threads"), "<= 0.50"),
        ("shop, all threads (x floor)", ratio("shop, all threads"), "<= 0.50"),
        ("settings, all threads (x floor)", ratio("settings, all threads"), "<= 0.50"),
        ("first frame, one thread (x floor's first frame)", first, "<= 1.15"),
        ("main menu after the first frame (ms)", median(g1, "menu_ready_ms"), "<= 40"),
        ("peak resident memory (MB over the floor's)", rss, "<= 12"),
        ("uncapped play, all threads (fps; floor %.0f)" % median(loose_f, "fps"), median(loose_g, "fps"),
         ">= 3x today's"),
    ]
    for label, value, goal in rows:
        print("%-48s %8.2f   %s" % (label, value, goal))
    return 0


if __name__ == "__main__":
    sys.exit(main())
