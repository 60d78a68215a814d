/*
 * Gives the frame loop its default clock, one shared instance that reads seconds from
 * std::chrono's steady clock.
 */
#include "engine/FrameClock.h"

#include <chrono>
#include <thread>

namespace engine {
namespace {
class SteadyClock : public FrameClock {
public:
    double Now() override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
    void SleepUntil(double seconds) override {
        double now = Now();
        // A moment already reached returns at once, so a late frame never sleeps.
        if (seconds > now) std::this_thread::sleep_for(std::chrono::duration<double>(seconds - now));
    }
};
}  // namespace

FrameClock& FrameClock::Steady() {
    static SteadyClock clock;
    return clock;
}

}  // namespace engine
