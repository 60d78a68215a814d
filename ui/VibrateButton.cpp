#include "ui/VibrateButton.h"

#include "core/Data.h"
#include "core/Device.h"

void VibrateButton::Load() { vibrateOn = Data::LoadInt(KEY, 1) != 0; }

void VibrateButton::TurnAll() {
    vibrateOn = !vibrateOn;
    Data::SaveInt(KEY, vibrateOn ? 1 : 0);
    ShowAll(vibrateOn);
    // The device confirms with one vibration when it is turned on.
    if (vibrateOn) Device::Vibrate(Vibration::Heavy, true);
}
