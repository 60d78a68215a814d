/*
 * Holds the surface size and safe insets behind static accessors, clamping values as they are
 * stored so readers need no checks of their own.
 */
#include "engine/render/Screen.h"

#include <algorithm>

#include "engine/PerRun.h"

namespace engine {
namespace {
PerRun<int> g_width{Screen::DEFAULT_WIDTH};
PerRun<int> g_height{Screen::DEFAULT_HEIGHT};
PerRun<Screen::Insets> g_insets;
}  // namespace

int Screen::width() { return *g_width; }
int Screen::height() { return *g_height; }

void Screen::SetSize(int width, int height) {
    // SetSize(0, -5) stores 1 x 1, so dividing by either side stays defined.
    g_width = std::max(1, width);
    g_height = std::max(1, height);
}

Screen::Insets Screen::safeInsets() { return *g_insets; }

void Screen::SetSafeInsets(Insets insets) {
    g_insets = {std::max(0, insets.left), std::max(0, insets.top), std::max(0, insets.right),
                std::max(0, insets.bottom)};
}

}  // namespace engine
