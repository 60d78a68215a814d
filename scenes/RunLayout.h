#pragma once

// Sizes of the run's objects, in world units, shared by the scene builders
// and the tests that check what the ball can pass.
namespace layout {
constexpr float BALL_RADIUS = 0.5f;
// (A hoop's ring is its kind's, in run/HoopKinds.h.)
constexpr float FINISH_AREA_HEIGHT = 80;  // the finish line's area stands across the whole view
constexpr float GROUND_HEIGHT = 9;        // ground and ceiling boxes; the view's edge meets their inner face
constexpr float GROUND_WIDTH = 60;
constexpr float TILE = 16;                // background tile
// Sorting orders, back to front.
constexpr int ORDER_SKY = -100;
constexpr int ORDER_RAIL = -5;
constexpr int ORDER_RING_BACK = 0;
constexpr int ORDER_BALL = 10;
constexpr int ORDER_NET = 20;
constexpr int ORDER_RING_FRONT = 21;
constexpr int ORDER_EFFECTS = 30;
constexpr int ORDER_GROUND = 40;
}  // namespace layout
