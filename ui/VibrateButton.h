#pragma once
#include "core/VibrationSetting.h"

// The vibration settings button. Its static property is the setting itself,
// which lives with the device layer that reads it.
class VibrateButton {
public:
    static inline bool& vibrateOn = VibrationSetting::on;
};
