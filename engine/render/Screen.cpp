#include "engine/render/Screen.h"

#include <algorithm>

#include "engine/Runtime.h"

namespace engine {
namespace {
int g_width = Screen::DEFAULT_WIDTH;
int g_height = Screen::DEFAULT_HEIGHT;
[[maybe_unused]] const bool g_hooked = (Runtime::OnShutdown([] {
                           g_width = Screen::DEFAULT_WIDTH;
                           g_height = Screen::DEFAULT_HEIGHT;
                       }),
                       true);
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }

void Screen::SetSize(int width, int height) {
    g_width = std::max(1, width);
    g_height = std::max(1, height);
}

}  // namespace engine
