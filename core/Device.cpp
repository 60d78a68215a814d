#include "core/Device.h"

#include "engine/Haptics.h"
#include "engine/render/Screen.h"
#include "core/VibrationSetting.h"

void Device::Vibrate(Vibration vibration, bool replaceIfNoHapticFeedbackSupported) {
    if (!*VibrationSetting::on) return;
    if (vibration == Vibration::Full) {
        engine::Haptics::Vibrate();
        return;
    }
    // Haptic styles are not supported here; some callers want the plain vibration instead.
    if (!IsHapticFeedbackSupported() && replaceIfNoHapticFeedbackSupported) engine::Haptics::Vibrate();
}

bool Device::IsIPhoneX() {
    if (*ratio == 0) ratio = float(engine::Screen::height()) / float(engine::Screen::width());
    return *ratio > 2.1f;
}
