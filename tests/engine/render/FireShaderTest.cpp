/*
 * Draws one orange disc with the Fire material and checks the flame by mean colours over rings
 * around the centre, rather than by exact pixels. Burn sets the rate and mode and renders a frame,
 * and Ring turns that frame into a mean to compare, often with the same disc at rate 0. The last
 * two tests compare whole frames instead, to show that the flame follows the clock and, between
 * steps, the interpolated time.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Textures.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;

namespace {

// A soft-orange disc with clear padding, drawn 80 x 80 pixels at the centre.
class FireShaderTest : public RenderFixture {
protected:
    SpriteRenderer* ball = nullptr;
    static constexpr uint8_t R = 200, G = 140, B = 90;

    void SetUp() override {
        RenderFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be checked here
        // before a scene is built.
        if (IsSkipped()) return;
        Image disc(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Distances are taken from texel centres to the middle of the 64 texel picture,
                // which makes the disc symmetric.
                float dx = x + 0.5f - 32, dy = y + 0.5f - 32;
                if (dx * dx + dy * dy > 24 * 24) continue;
                uint8_t* p = disc.Pixel(x, y);
                p[0] = R; p[1] = G; p[2] = B; p[3] = 255;
            }
        TextureId id = Textures::Add("ball", disc);
        // 64 texels at 16 per unit are 4 units, and at 20 pixels a unit that is 80 pixels.
        ball = &GameObject::Create("Ball")->AddComponent<SpriteRenderer>(Sprite::FromTexture(id, 16));
        ball->material = std::make_shared<Material>("Fire");
    }

    // The three weights add up to 1, so a grey has the luminance of its channels.
    struct Mean { float r = 0, g = 0, b = 0; float lum() const { return 0.299f * r + 0.587f * g + 0.114f * b; } };
    // Mean colour over the pixels whose distance from the centre is in [from, to).
    static Mean Ring(const Image& frame, float from, float to) {
        Mean m;
        int n = 0;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) {
                float dx = x + 0.5f - WIDTH / 2, dy = y + 0.5f - HEIGHT / 2;
                float d = std::sqrt(dx * dx + dy * dy);
                if (d < from || d >= to) continue;
                Color c = frame.At(x, y);
                m.r += c.r; m.g += c.g; m.b += c.b;
                ++n;
            }
        // A ring that holds no pixels stays black instead of dividing by zero.
        if (n) { m.r /= float(n); m.g /= float(n); m.b /= float(n); }
        return m;
    }
    // Sets both the rate and the mode on each call, so neither is left from an earlier burn. The
    // fire colour does stay as last set.
    Image Burn(int mode, float rate = 1) {
        ball->material->SetFloat("_FireRate", rate);
        ball->material->SetInt("_FireMode", mode);
        return Frame();
    }
};

constexpr float DISC = 30;  // radius in pixels: 24 texels at 1.25 px each

TEST_F(FireShaderTest, RateZeroDrawsThePlainSprite) {
    ball->material->SetColor("_FireColor", {1, 0, 0, 1});
    Image frame = Burn(0, 0);
    EXPECT_TRUE(ColorNear(frame, 50, 100, {R / 255.0f, G / 255.0f, B / 255.0f}));
    Mean outside = Ring(frame, DISC + 2, DISC + 10);
    EXPECT_EQ(outside.lum(), 0);
}

TEST_F(FireShaderTest, BlackHighlightDarkensTheBodyAndLightsTheRim) {
    ball->material->SetColor("_FireColor", {1, 0.4f, 0, 1});
    Image frame = Burn(0);
    Mean centre = Ring(frame, 0, 12), rim = Ring(frame, DISC - 4, DISC);
    // The plain disc has a luminance of about 0.60, (0.299 * 200 + 0.587 * 140 + 0.114 * 90) /
    // 255, so the burning centre must fall below about 0.30.
    Mean base = Ring(Burn(0, 0), 0, 12);
    EXPECT_LT(centre.lum(), base.lum() * 0.5f);
    EXPECT_GT(rim.lum(), centre.lum() * 2);
    // Flames lick past the outline.
    EXPECT_GT(Ring(frame, DISC + 1, DISC + 6).lum(), 0.02f);
}

TEST_F(FireShaderTest, FireColourTintsTheFlame) {
    ball->material->SetColor("_FireColor", {1, 0, 0, 1});
    Mean red = Ring(Burn(0), DISC - 4, DISC);
    ball->material->SetColor("_FireColor", {0, 1, 0, 1});
    Mean green = Ring(Burn(0), DISC - 4, DISC);
    EXPECT_GT(red.r - red.g, 0.1f);
    EXPECT_GT(green.g - green.r, 0.1f);
}

TEST_F(FireShaderTest, TheFourModesLookAsNamed) {
    ball->material->SetColor("_FireColor", {1, 0.5f, 0, 1});
    Mean base = Ring(Burn(0, 0), 0, 12);
    Mean colours = Ring(Burn(1), 0, 12);
    Mean grey = Ring(Burn(2), 0, 12);
    Mean blue = Ring(Burn(3), 0, DISC);
    // The spread between the strongest and weakest channel: (200 - 90) / 255, about 0.43, for the
    // plain disc, so mode 1 has to exceed about 0.52.
    auto saturation = [](Mean m) { return std::max({m.r, m.g, m.b}) - std::min({m.r, m.g, m.b}); };
    EXPECT_GT(saturation(colours), saturation(base) * 1.2f);
    EXPECT_LT(saturation(grey), 0.12f);
    EXPECT_GT(blue.b, blue.r + 0.1f);
}

TEST_F(FireShaderTest, FlamesMoveWithTime) {
    ball->material->SetInt("_FireMode", 0);
    ball->material->SetFloat("_FireRate", 1);
    runtime.clock.time = 1.0;
    Image a = Frame();
    runtime.clock.time = 1.5;
    Image b = Frame();
    int changed = 0;
    // Counts differing bytes, not pixels: one pixel can add several.
    for (size_t i = 0; i < a.rgba.size(); ++i) changed += a.rgba[i] != b.rgba[i];
    EXPECT_GT(changed, 100);
}

// At 120 or 144 Hz several frames fall between two steps of the game: each
// shows its own moment, so the flame flickers at the display's rate.
TEST_F(FireShaderTest, FramesBetweenTwoStepsDrawTheFlameAtTheirOwnMoment) {
    ball->material->SetInt("_FireMode", 0);
    ball->material->SetFloat("_FireRate", 1);
    runtime.drawsBetweenSteps = true;
    for (int i = 0; i < 30; ++i) runtime.Step(1.0f / 60);
    // The times on both sides of one step bracket the moments drawn below. For a step from 0.500
    // to 0.517, alpha 0.5 expects a shader time near 0.508.
    const float before = Time::time();
    runtime.Step(1.0f / 60);
    const float after = Time::time();
    std::vector<Image> frames;
    for (float alpha : {0.0f, 0.5f, 1.0f}) {
        runtime.Draw(alpha);  // what the window does between steps
        EXPECT_NEAR(renderer->stats().shaderTime, Lerp(before, after, alpha), 1e-5f) << "alpha " << alpha;
        frames.push_back(renderer->ReadFrame());
    }
    for (size_t k = 1; k < frames.size(); ++k) {
        int changed = 0;
        for (size_t i = 0; i < frames[k].rgba.size(); ++i) changed += frames[k].rgba[i] != frames[k - 1].rgba[i];
        EXPECT_GT(changed, 20) << "frames " << k - 1 << " and " << k << " drew the same flame";
    }
    // Headless draws every step where it ends, at the step's own time.
    runtime.drawsBetweenSteps = false;
    // Tick draws by itself here, and with no interpolation the two times must be exactly equal.
    runtime.Tick(1.0f / 60);
    EXPECT_EQ(renderer->stats().shaderTime, Time::time());
}

}  // namespace
