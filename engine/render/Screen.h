#pragma once

namespace engine {

// Size of the drawing surface in pixels (the window's drawable size, which is
// larger than its size in points on high-density displays). Headless runs
// keep the default portrait 540 x 960; the window backend keeps it current.
class Screen {
public:
    // Pixels along each edge that a phone's notch, rounded corners or system
    // bars may cover: the interface keeps its widgets inside them.
    struct Insets {
        int left = 0, top = 0, right = 0, bottom = 0;
    };

    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    static int width();
    static int height();
    static void SetSize(int width, int height);  // sizes below 1 are clamped to 1
    static Insets safeInsets();
    static void SetSafeInsets(Insets insets);    // negative insets are taken as 0
};

}  // namespace engine
