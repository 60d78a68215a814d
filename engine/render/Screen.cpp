#include "engine/render/Screen.h"

#include <algorithm>

#include "engine/Runtime.h"

namespace engine {
namespace {
int g_width = Screen::DEFAULT_WIDTH;
int g_height = Screen::DEFAULT_HEIGHT;
Screen::Insets g_insets;
[[maybe_unused]] const bool g_hooked = (Runtime::OnShutdown([] {
                           g_width = Screen::DEFAULT_WIDTH;
                           g_height = Screen::DEFAULT_HEIGHT;
                           g_insets = {};
                       }),
                       true);
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }

void Screen::SetSize(int width, int height) {
    g_width = std::max(1, width);
    g_height = std::max(1, height);
}

Screen::Insets Screen::safeInsets() { return g_insets; }

void Screen::SetSafeInsets(Insets insets) {
    g_insets = {std::max(0, insets.left), std::max(0, insets.top), std::max(0, insets.right),
                std::max(0, insets.bottom)};
}

}  // namespace engine
