#pragma once
#include "ui/SettingButton.h"

// Turns all game sound on or off. The setting is stored under "Audio On";
// with sound on the master volume is 0.05, not 1.
class SoundButton : public SettingButton<SoundButton> {
public:
    static constexpr const char* KEY = "Audio On";
    static constexpr float VOLUME_ON = 0.05f;
    static inline bool audioOn = true;

    static void TurnAll();
    static bool IsOn() { return audioOn; }
    static void Load();
    static const std::vector<SoundButton*>& soundButtons() { return Registry(); }
};
