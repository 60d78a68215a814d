#!/usr/bin/env python3
"""Measures what scripts/bench prints: see that script. Arguments: the
Release build folder and the source tree."""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

BUILD, ROOT = sys.argv[1], sys.argv[2]
RUNS = int(os.environ.get("SKYLOOP_BENCH_RUNS", "9"))
GAME = os.path.join(BUILD, "skyloop")
# The game keeps its drawn pictures in the user's cache folder, and a start of
# another build there clears them: the runs keep theirs in a folder of their
# own, so every start but the first reads them, whatever else runs meanwhile.
PICTURES = tempfile.mkdtemp(prefix="skyloop-bench-cache-")
REFERENCE = os.path.join(BUILD, "reference-window")


def run(argv, env, seconds=None):
    """Wall time (monotonic), CPU time and peak RSS (KiB) of one process."""
    start = time.monotonic()
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if seconds is not None:
        time.sleep(seconds)
        proc.terminate()
        for _ in range(30):  # a program that ignores the request is killed
            pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
            if pid:
                return {"wall": time.monotonic() - start, "cpu": usage.ru_utime + usage.ru_stime,
                        "rss": usage.ru_maxrss, "status": status}
            time.sleep(0.1)
        proc.kill()
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.monotonic() - start
    return {"wall": wall, "cpu": usage.ru_utime + usage.ru_stime, "rss": usage.ru_maxrss, "status": status}


def environment(driver):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", XDG_CACHE_HOME=PICTURES)
    env.pop("SDL_VIDEODRIVER", None)
    if driver == "offscreen":
        env["SDL_VIDEODRIVER"] = "offscreen"
    return env


def love_scene(folder):
    """A minimal scene: one picture drawn, then quit after the first frame."""
    with open(os.path.join(folder, "main.lua"), "w") as f:
        f.write("local shown = false\n"
                "function love.draw() love.graphics.circle('fill', 270, 480, 64) shown = true end\n"
                "function love.update() if shown then love.event.quit() end end\n")
    return ["love", folder]


def love_idle_scene(folder):
    """A scene that draws one picture every frame until stopped."""
    with open(os.path.join(folder, "main.lua"), "w") as f:
        f.write("function love.draw() love.graphics.circle('fill', 270, 480, 64) end\n")
    return ["love", folder]


def paired(commands, env):
    """Runs the commands in turn RUNS times; the median of each one's figures."""
    results = {name: [] for name in commands}
    for _ in range(RUNS):
        for name, argv in commands.items():
            results[name].append(run(argv, env))
    return {name: {"wall": statistics.median(r["wall"] for r in rs), "rss": statistics.median(r["rss"] for r in rs),
                   "failed": sum(1 for r in rs if r["status"] != 0)} for name, rs in results.items()}


def start_commands(data):
    commands = {
        # The first frame is the launch scene's, an empty sky; the menu is drawn on the second.
        "skyloop": [GAME, "--frames", "2", "--data-dir", data],
        "bare window": [REFERENCE],
        "one-sprite window": [REFERENCE, "--sprite"],
    }
    if shutil.which("love"):
        folder = tempfile.mkdtemp(prefix="skyloop-bench-love-")
        commands["LÖVE minimal scene"] = love_scene(folder)
    return commands


def under_xvfb(function):
    """Runs `function` with DISPLAY set to a private Xvfb, or returns None."""
    if not shutil.which("Xvfb"):
        return None
    display = ":%d" % (90 + os.getpid() % 100)
    server = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    try:
        env = environment("x11")
        env["DISPLAY"] = display
        function(env)
        return True
    finally:
        server.terminate()
        server.wait()


def benchmark(name, filters, env, cpus=None):
    argv = [os.path.join(BUILD, "bench", name), "--benchmark_format=json", "--benchmark_filter=" + filters,
            "--benchmark_min_time=0.3"]
    if cpus:
        argv = ["taskset", "-c", cpus] + argv
    out = subprocess.run(argv, env=env, capture_output=True, text=True)
    if out.returncode != 0:
        return []
    return json.loads(out.stdout)["benchmarks"]


# --- a windowed autopilot run: frames a second and frame times, and the
# same events as headless (the window steps the game as headless does) ---
def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(p * len(ordered)))] if ordered else float("nan")


def windowed_autopilot_rows(env, rows):
    steps, seed = 1800, 8
    folder = tempfile.mkdtemp(prefix="skyloop-bench-autopilot-")
    times = os.path.join(folder, "frame-times.txt")
    common = [GAME, "--autopilot", "--events", "--seed", str(seed), "--size", "540x960", "--frames", str(steps)]
    window = subprocess.run(common + ["--data-dir", os.path.join(folder, "window"), "--frame-times", times],
                            env=env, capture_output=True, text=True)
    headless = subprocess.run(common + ["--headless", "--data-dir", os.path.join(folder, "headless")],
                              env=env, capture_output=True, text=True)
    events = lambda out: [line for line in out.splitlines() if '"event"' in line]
    frames = []
    if window.returncode == 0 and os.path.exists(times):
        with open(times) as f:
            frames = [tuple(map(float, line.split())) for line in f if line.strip()][1:]  # the first waited for the start
    shutil.rmtree(folder, ignore_errors=True)
    if not frames:
        rows.append(("windowed autopilot run (Xvfb)", "failed (status %d)" % window.returncode, ""))
        return
    same = events(window.stdout) == events(headless.stdout)
    seconds = sum(interval for _, interval in frames) / 1000
    work = [w for w, _ in frames]
    rows.append(("windowed autopilot run (Xvfb), events", "same as headless" if same else "DIFFERENT from headless",
                 "seed %d, %d steps, %d events" % (seed, steps, len(events(headless.stdout)))))
    rows.append(("windowed autopilot run (Xvfb), frames a second", "%.1f" % (len(frames) / seconds), "the display's 60"))
    rows.append(("windowed autopilot run (Xvfb), frame time p50 / p99", "%.1f / %.1f ms" % (
        percentile(work, 0.5), percentile(work, 0.99)), "p99 ≤ 16.7 ms"))
    rows.append(("windowed autopilot run (Xvfb), frame to frame p50 / p99", "%.1f / %.1f ms" % (
        percentile([i for _, i in frames], 0.5), percentile([i for _, i in frames], 0.99)), "16.7 ms at 60 Hz"))
# --- end of the windowed autopilot run ---


# --- the browser build: download size and page load ---
def browser_rows():
    """The browser build's download and page load, when scripts/web has built it.
    The load time is the one the last browser test (scripts/web --test) wrote."""
    import gzip
    site = os.path.join(os.environ.get("SKYLOOP_WEB_BUILD_DIR", os.path.join(ROOT, "build-web")), "site")
    wasm = os.path.join(site, "skyloop.wasm")
    if not os.path.exists(wasm):
        return [("browser build", "not built (scripts/web)", "")]
    files = ["skyloop.wasm", "skyloop.js", "skyloop.data", "index.html", "page.js", "manifest.webmanifest", "sw.js"]
    raw = packed = 0
    for name in files:
        path = os.path.join(site, name)
        if os.path.exists(path):
            with open(path, "rb") as f:
                data = f.read()
            raw += len(data)
            packed += len(gzip.compress(data, 9))
    rows = [("browser build: download, gzip -9", "%.2f MB (raw %.2f MB)" % (packed / 1e6, raw / 1e6),
             "what the first visit fetches")]
    figures = os.path.join(ROOT, "test-output", "web", "figures.json")
    load = None
    if os.path.exists(figures):
        with open(figures) as f:
            load = json.load(f).get("first drawn menu frame (ms after navigation)")
    if load is None:
        rows.append(("browser build: page load to the first drawn menu frame", "not measured",
                     "scripts/web --test measures it"))
    else:
        stale = os.path.getmtime(figures) < os.path.getmtime(wasm)
        rows.append(("browser build: page load to the first drawn menu frame", "%.2f s" % (load / 1000),
                     "headless Chromium, software GL" + ("; measured on an older build" if stale else "")))
    return rows
# --- end of the browser build ---


def main():
    rows = []
    data = tempfile.mkdtemp(prefix="skyloop-bench-")

    def start_rows(where, env):
        m = paired(start_commands(data), env)
        game = m["skyloop"]
        for ref in [k for k in m if k != "skyloop"]:
            r = m[ref]
            rows.append(("start, %s" % where, "%.3f s" % game["wall"],
                         "%s %.3f s (ratio %.2f)" % (ref, r["wall"], game["wall"] / r["wall"])))
        for ref in [k for k in m if k != "skyloop"]:
            r = m[ref]
            rows.append(("peak RSS at start, %s" % where, "%.0f MiB" % (game["rss"] / 1024),
                         "%s %.0f MiB (%.2f×)" % (ref, r["rss"] / 1024, game["rss"] / r["rss"])))
        if any(v["failed"] for v in m.values()):
            rows.append(("failed runs, %s" % where, str(m["skyloop"]["failed"]),
                         ", ".join("%s %d" % (k, v["failed"]) for k, v in m.items() if k != "skyloop")))

    start_rows("offscreen", environment("offscreen"))

    # A player's first start: nothing kept yet, the menu's pictures are drawn.
    first = {"skyloop": [], "one-sprite window": []}
    for _ in range(RUNS):
        env = environment("offscreen")
        env["XDG_CACHE_HOME"] = tempfile.mkdtemp(prefix="skyloop-bench-cold-")
        first["skyloop"].append(run([GAME, "--frames", "2", "--data-dir", data], env))
        first["one-sprite window"].append(run([REFERENCE, "--sprite"], env))
        shutil.rmtree(env["XDG_CACHE_HOME"], ignore_errors=True)
    game, ref = ({k: statistics.median(r[k] for r in rs) for k in ("wall", "rss")} for rs in first.values())
    rows.append(("first start (no pictures kept yet), offscreen: time, peak RSS",
                 "%.3f s, %.0f MiB" % (game["wall"], game["rss"] / 1024),
                 "one-sprite window %.3f s, %.0f MiB (%.2f×)" % (ref["wall"], ref["rss"] / 1024, game["rss"] / ref["rss"])))

    def xvfb(env):
        start_rows("Xvfb", env)
        frames = 600
        # --frames counts the game's 1/60 s steps; the drawn frames are counted by --frame-times.
        drawn = os.path.join(data, "idle-frame-times.txt")
        idle = run([GAME, "--frames", str(frames), "--data-dir", data, "--frame-times", drawn], env)
        with open(drawn) as f:
            drawnFrames = sum(1 for _ in f)
        reference = ""
        if shutil.which("love"):
            seconds = 10
            love = run(love_idle_scene(tempfile.mkdtemp(prefix="skyloop-bench-love-idle-")), env, seconds)
            reference = "LÖVE's idle scene %.0f %%" % (100 * love["cpu"] / love["wall"])
        rows.append(("idle menu in a window (Xvfb), CPU", "%.0f %%" % (100 * idle["cpu"] / idle["wall"]), reference))
        rows.append(("idle menu in a window (Xvfb), frames a second", "%.0f" % (drawnFrames / idle["wall"]),
                     "the display's 60"))
        windowed_autopilot_rows(env, rows)

    if under_xvfb(xvfb) is None:
        rows.append(("Xvfb", "not installed", ""))

    env = environment("offscreen")
    for b in benchmark("run_frame_bench", "AutopilotRunFrame", env) + benchmark("pages_bench", "MenuFrame|MenuSlideIn", env) + \
            benchmark("skins_bench", "SkinsPageFrame|SkinnedRunFrame", env):
        # A run's benchmark counts its steady frames apart from the frames that start or end a run.
        allocs = b.get("steady allocs/frame", b.get("allocs/frame", b.get("allocs/op")))
        per = "a slide-in (67 frames)" if "SlideIn" in b["name"] else \
            "a steady frame" if "steady allocs/frame" in b else "a frame"
        rows.append(("%s: time, allocations %s" % (b["name"], per), "%.0f µs, %.3g" % (b["real_time"] / 1000 if b["time_unit"] == "ns" else b["real_time"], allocs), "0 allocations"))
    for cpus, label in ((None, "all cores"), ("0,1", "2 cores")):
        for b in benchmark("render_bench", "DemoScene", env, cpus):
            unit = {"ns": 1e-6, "us": 1e-3, "ms": 1}[b["time_unit"]]
            rows.append(("render %s, %s" % (b["name"], label), "%.1f ms" % (b["real_time"] * unit), "10 ms budget"))

    rows += browser_rows()

    width = max(len(r[0]) for r in rows)
    print("| measure | Skyloop | reference |\n|---|---|---|")
    for r in rows:
        print("| %s | %s | %s |" % r)
    print("\n(medians of %d paired runs; the machine's load shows in the start figures)" % RUNS)
    shutil.rmtree(data, ignore_errors=True)
    shutil.rmtree(PICTURES, ignore_errors=True)


main()
