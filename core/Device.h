#pragma once
#include "core/Vibration.h"
#include "engine/PerRun.h"

// The game's one way to vibrate, honouring the player's setting, and the
// test for very tall screens.
class Device {
public:
    static void Vibrate(Vibration vibration, bool replaceIfNoHapticFeedbackSupported = false);
    static bool IsHapticFeedbackSupported() { return false; }
    // Screen height / width above 2.1; sampled once per run.
    static bool IsIPhoneX();
    static float Ratio() { return *ratio; }

private:
    static inline engine::PerRun<float> ratio{0};
};
