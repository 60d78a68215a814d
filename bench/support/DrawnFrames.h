#pragma once
// A headless session that draws every frame offscreen, as a headless
// screenshot run does, so a benchmark measures the drawing too. The shot
// itself is never reached.
#include "app/CommandLine.h"

namespace bench {

inline void DrawEveryFrame(Options& o) {
    o.screenshot = "/nonexistent/never-taken.png";
    o.atFrame = 1L << 40;
}

}  // namespace bench
