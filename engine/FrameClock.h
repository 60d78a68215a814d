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

// A display of a given rate whose frames take no time to make: every wait
// for the next refresh lands on it at once. Plays a window's loop at any
// rate as fast as it can run (tests, benchmarks).
class InstantDisplayClock : public FrameClock {
public:
    explicit InstantDisplayClock(double rate) : rate_(rate) {}
    double Now() override { return now_; }
    void SleepUntil(double seconds) override { now_ = now_ > seconds ? now_ : seconds; }
    double displayRate() const override { return rate_; }

private:
    double rate_;
    double now_ = 1000;
};

}  // namespace engine
