#pragma once

namespace engine {

// What the frame loop lives by: a clock that never goes back, a way to wait
// for a moment on it, and the display's refresh rate when the clock knows it
// better than the window does. The loop runs on the steady clock; a test
// hands it a clock of its own to play a display of any rate, at any speed.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual double Now() = 0;  // seconds
    virtual void SleepUntil(double seconds) = 0;
    // Hz, or 0 for the window's own.
    virtual double displayRate() const { return 0; }

    // The steady wall clock; sleeping blocks the thread.
    static FrameClock& Steady();
};

}  // namespace engine
