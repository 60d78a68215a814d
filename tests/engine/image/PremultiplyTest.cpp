/*
 * Checks how the engine scales the colour bytes of RGBA pixels by their alpha, against rounded
 * integer arithmetic. The function working on raw pointers comes first, for the pixels it writes
 * and for its answer on whether all of them are opaque. The in-place form is then compared with
 * it, along with the flags it leaves on the image.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/image/Image.h"
#include "engine/image/Premultiply.h"

namespace {

// Every colour value at every alpha, against the rounded product.
TEST(Premultiply, EveryColourAtEveryAlphaIsTheRoundedProduct) {
    std::vector<uint8_t> from, to(256 * 256 * 4);
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c) from.insert(from.end(), {uint8_t(c), uint8_t(255 - c), uint8_t(c ^ 0x5A), uint8_t(a)});
    EXPECT_FALSE(engine::Premultiply(from.data(), to.data(), from.size()));
    for (size_t i = 0; i < from.size(); i += 4) {
        const unsigned a = from[i + 3];
        // Adding 127 before dividing by 255 rounds to the nearest value: colour 200 at alpha 128
        // gives 25727 / 255 = 100.
        for (size_t k = 0; k < 3; ++k)
            ASSERT_EQ(to[i + k], (from[i + k] * a + 127) / 255) << "colour " << int(from[i + k]) << " at alpha " << a;
        ASSERT_EQ(to[i + 3], a);
    }
}

TEST(Premultiply, SaysWhetherEveryPixelIsOpaque) {
    std::vector<uint8_t> opaque = {10, 20, 30, 255, 40, 50, 60, 255}, to(8);
    EXPECT_TRUE(engine::Premultiply(opaque.data(), to.data(), opaque.size()));
    EXPECT_EQ(to, opaque);
    std::vector<uint8_t> one = {10, 20, 30, 255, 40, 50, 60, 254};
    EXPECT_FALSE(engine::Premultiply(one.data(), to.data(), one.size()));
    EXPECT_TRUE(engine::Premultiply(nullptr, nullptr, 0)) << "no pixel is not opaque";
}

// A picture made ready ahead of time: the same pixels, flagged, and not done twice.
TEST(Premultiply, InPlaceGivesTheSamePixelsAndFlagsThePicture) {
    engine::Image image(3, 1);
    image.rgba = {200, 100, 50, 128, 10, 20, 30, 255, 90, 90, 90, 0};
    std::vector<uint8_t> expected(image.rgba.size());
    // Taken first, because the in-place call overwrites its source.
    engine::Premultiply(image.rgba.data(), expected.data(), image.rgba.size());
    engine::PremultiplyInPlace(image);
    EXPECT_EQ(image.rgba, expected);
    EXPECT_TRUE(image.premultiplied);
    EXPECT_FALSE(image.opaque);
    // Scaling again would take the first 100 down to 50, so this call must leave the pixels alone.
    engine::PremultiplyInPlace(image);
    EXPECT_EQ(image.rgba, expected) << "premultiplied twice";
    engine::Image solid(1, 1);
    solid.rgba = {1, 2, 3, 255};
    engine::PremultiplyInPlace(solid);
    EXPECT_TRUE(solid.opaque);
}

}  // namespace
