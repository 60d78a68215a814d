/*
 * Applies the sound setting to the flag and the master volume together; a click also stores it and
 * updates every registered button.
 */
#include "ui/SoundButton.h"

#include "core/Data.h"
#include "engine/audio/AudioSystem.h"

namespace {
void Apply(bool on) {
    SoundButton::audioOn = on;
    engine::AudioSystem::SetMasterVolume(on ? SoundButton::VOLUME_ON : 0.0f);
}
}  // namespace

void SoundButton::Load() { Apply(Data::LoadInt(KEY, 1) != 0); }

void SoundButton::TurnAll() {
    bool on = !audioOn;
    Apply(on);
    Data::SaveInt(KEY, on ? 1 : 0);
    ShowAll(on);
}
