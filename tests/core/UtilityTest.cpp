/*
 * Checks small helpers: parsing hex colours, vibration and the test for tall phones. The device
 * tests read engine state, so they need a Runtime, and they touch values that outlast a single
 * call, namely the vibration setting and the cached screen check.
 */
#include <gtest/gtest.h>

#include "core/Device.h"
#include "core/Utility.h"
#include "engine/Haptics.h"
#include "engine/Runtime.h"
#include "engine/render/Screen.h"
#include "ui/VibrateButton.h"

TEST(UtilityTest, HexToColor) {
    engine::Color c = Utility::HexToColor("#FF8000");
    EXPECT_FLOAT_EQ(c.r, 1);
    // Hex 80 is 8 * 16 = 128. Text without an alpha part gives an alpha of 1.
    EXPECT_FLOAT_EQ(c.g, 128 / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 0);
    EXPECT_FLOAT_EQ(c.a, 1);
    engine::Color shortText = Utility::HexToColor("#fff");  // padded: #fff000
    EXPECT_FLOAT_EQ(shortText.r, 1);
    // The padded text splits into ff, f0 and 00, and f0 is 15 * 16 = 240.
    EXPECT_FLOAT_EQ(shortText.g, 240 / 255.0f);
    EXPECT_FLOAT_EQ(shortText.b, 0);
    EXPECT_THROW(Utility::HexToColor("#ggg000"), NumberFormatError);
    // HexToColor accepts capitals, as "#FF8000" shows, but HexToInt by itself rejects them.
    EXPECT_THROW(Utility::HexToInt('A'), NumberFormatError);
}

TEST(DeviceTest, VibrationFollowsTheSettingAndTheStyle) {
    engine::Runtime runtime;
    VibrateButton::vibrateOn = true;
    Device::Vibrate(Vibration::Heavy, true);   // replaced by the standard vibration
    Device::Vibrate(Vibration::Micro, false);  // haptic only: nothing here
    Device::Vibrate(Vibration::Full);
    // Heavy and Full count once each and Micro adds nothing.
    EXPECT_EQ(engine::Haptics::Count(), 2u);
    VibrateButton::vibrateOn = false;
    Device::Vibrate(Vibration::Full);
    Device::Vibrate(Vibration::Heavy, true);
    EXPECT_EQ(engine::Haptics::Count(), 2u);
    // The setting is static, so it is put back for the tests that follow.
    VibrateButton::vibrateOn = true;
}

TEST(DeviceTest, TallScreenIsSampledOnce) {
    {
        // The inner block ends this Runtime, and the cached answer goes with it. The next Runtime
        // samples again: 2340 / 1080 is about 2.17 and counts as tall, 2160 / 1080 is 2 and
        // doesn't.
        engine::Runtime runtime;
        engine::Screen::SetSize(1080, 2340);
        EXPECT_TRUE(Device::IsIPhoneX());
        engine::Screen::SetSize(1080, 2160);
        EXPECT_TRUE(Device::IsIPhoneX());  // still the first sample
    }
    engine::Runtime runtime;
    engine::Screen::SetSize(1080, 2160);
    EXPECT_FALSE(Device::IsIPhoneX());
}
