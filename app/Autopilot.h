#pragma once

// A bot that plays with taps only, as a person would: it reads the ball and
// the hoop it must pass and decides, before each frame, whether to tap.
class Autopilot {
public:
    static constexpr long MIN_FRAMES_BETWEEN_TAPS = 4;
    // Queues a tap for the coming frame when the bot wants one.
    void BeforeFrame(long frame);
    long taps() const { return taps_; }

private:
    bool WantsTap() const;
    long lastTapFrame_ = -1000;
    long taps_ = 0;
};
