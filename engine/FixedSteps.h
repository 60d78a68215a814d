#pragma once
#include <algorithm>
#include <cmath>

namespace engine {

// Turns the real time between two drawn frames into whole steps of the game
// at a fixed rate, and says where between the last two steps the frame is
// drawn. The time not yet stepped is carried to the next frame. After a
// stall (a slow start, a dragged window, a debugger) the game goes on from
// where it was instead of racing to catch up: at most MAX_STEPS a frame, and
// time beyond that is dropped, so slow steps never snowball.
class FixedSteps {
public:
    static constexpr int MAX_STEPS = 4;

    explicit FixedSteps(double step) : step_(step) { Reset(); }

    struct Plan {
        int steps = 0;
        float alpha = 1;  // where the frame falls between the last two steps
    };

    // `elapsed`: real seconds since the last frame.
    Plan Advance(double elapsed) {
        carried_ += std::max(elapsed, 0.0);
        // A hair under a whole step still counts as one: a display at the
        // step's own rate steps once every frame, whatever its clock's rounding.
        constexpr double ROUNDING = 1e-6;
        int steps = int(std::floor((carried_ + ROUNDING) / step_));
        if (steps > MAX_STEPS) {
            steps = MAX_STEPS;
            carried_ = MAX_STEPS * step_ + std::fmod(carried_, step_);
        }
        carried_ = std::max(0.0, carried_ - steps * step_);
        return {steps, float(std::min(carried_ / step_, 1.0))};
    }
    // The next frame steps once at once: the first frame of a window shows
    // the game's first step.
    void Reset() { carried_ = step_; }
    // One step now, before its time has passed, for a frame that must show
    // a step (the first of a scene just built); the clock counts on from it.
    Plan StepAtOnce() {
        carried_ = 0;
        return {1, 1};
    }

private:
    double step_;
    double carried_ = 0;
};

}  // namespace engine
