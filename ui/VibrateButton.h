#pragma once

// The player's vibration setting. The settings button that switches it
// loads it from "Vibrate On" when it is created; until then vibration is on,
// which is the stored default.
class VibrateButton {
public:
    static inline bool vibrateOn = true;
};
