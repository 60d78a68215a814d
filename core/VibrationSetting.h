#pragma once
#include "engine/PerRun.h"

// The player's vibration setting, kept here so that the device layer can
// honour it. The settings button that switches it loads it from
// "Vibrate On" when it is created; until then vibration is on, which is the
// stored default.
struct VibrationSetting {
    static inline engine::PerRun<bool> on{true};
};
