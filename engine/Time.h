#pragma once
#include <cstdint>

namespace engine {

// Clock values of the current frame. Game time runs at the time scale;
// unscaled time follows the wall clock (or the fixed headless frame time).
struct Clock {
    double time = 0;             // game time since start
    double unscaledTime = 0;
    float deltaTime = 0;         // game time of this frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 1.0f / 60.0f;  // physics step, in game time
    float maximumDeltaTime = 1.0f / 3.0f; // longer frames are clipped
    double fixedTime = 0;
    // Where the frame being drawn lies between the step before and the one
    // of drawnFrame (1: at the latest); any other step is drawn where it ends.
    float drawnAlpha = 1;
    uint64_t drawnFrame = 0;
    double physicsAccumulator = 0;
    uint64_t frameCount = 0;
    bool inPhysicsStep = false;
};

class Time {
public:
    static float time();
    static float deltaTime();
    static float unscaledTime();
    // For the picture only (shader time): the game time the frame being
    // drawn shows, between the last two steps' when drawn between them.
    static float drawnTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static uint64_t frameCount();
};

}  // namespace engine
