#!/usr/bin/env python3
"""Fails when a steady frame of the menu, a page a player sits on, the
interface, a run (skinned or not, saved and recorded, in a window at 60 and
144 Hz) or a challenge (each rule, drawn or not) allocates: runs the benchmarks (their allocation counter replaces operator
new) and reads the allocations each one counted per frame. In the run and
challenge benchmarks a steady frame is one inside a run: the frame that
starts a run, the one that ends it and the pages between runs are left out
(loading a page and the end-of-run records may allocate).
Arguments: the build's bench folder."""
import json
import os
import subprocess
import sys

BENCH = sys.argv[1]
CHECKS = [
    ("pages_bench", "BM_MenuFrame|BM_MenuSlideIn|BM_SwishAnnouncement|BM_ScoreLines|BM_SteadyPageFrame|BM_WindowedMenuFrame", "allocs/op"),
    ("skins_bench", "BM_SkinsPageFrame|BM_SelectBall", "allocs/op"),
    ("skins_bench", "BM_SkinnedRunFrame", "steady allocs/frame"),
    ("ui_bench", "BM_UiFrameWithButtons", "allocs/frame"),
    ("run_frame_bench", "BM_AutopilotRunFrame|BM_WindowedRunFrame", "steady allocs/frame"),
    ("challenges_bench", "BM_ChallengeRunFrame", "steady allocs/frame"),
]
env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
failed = False
# The programs run side by side: only their counts are read, not their times.
running = [subprocess.Popen([os.path.join(BENCH, program), "--benchmark_format=json", "--benchmark_filter=" + pattern,
                             "--benchmark_min_time=0.01"], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            text=True) for program, pattern, _ in CHECKS]
for (program, pattern, counter), process in zip(CHECKS, running):
    stdout, stderr = process.communicate()
    if process.returncode != 0:
        print("%s failed: %s" % (program, stderr[-500:]))
        failed = True
        continue
    results = json.loads(stdout)["benchmarks"]
    if not results:
        print("%s ran no benchmark matching %s" % (program, pattern))
        failed = True
    for b in results:
        allocations = b.get(counter)
        # A run's benchmark that never reached a steady frame measured nothing.
        measured = b.get("steady frames", 1) > 0
        ok = allocations == 0 and measured
        name = b["name"] + (" (%s)" % b["label"] if b.get("label") else "")
        print("%s %s: %s = %s%s" % (program, name, counter, allocations,
                                     "" if ok else "  <- allocates" if measured else "  <- no steady frame"))
        failed |= not ok
sys.exit(1 if failed else 0)
