#pragma once
#include "core/VibrationSetting.h"
#include "ui/SettingButton.h"

// Turns vibration on or off, stored under "Vibrate On". Its static property
// is the setting itself, which lives with the device layer that reads it.
class VibrateButton : public SettingButton<VibrateButton> {
public:
    static constexpr const char* KEY = "Vibrate On";
    static inline bool& vibrateOn = *VibrationSetting::on;

    static void TurnAll();
    static bool IsOn() { return vibrateOn; }
    static void Load();
    static const std::vector<VibrateButton*>& vibrateButtons() { return Registry(); }
};
