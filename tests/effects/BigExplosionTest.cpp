/*
 * Checks how an explosion is tinted. BigExplosion finds two particle systems, one on its own
 * object and one on its Smoke child, and SetColor changes the start colour of both or restores the
 * authored ones. Each case lists the authored colours, the colour given and the colours expected
 * on the two layers.
 */
#include <gtest/gtest.h>

#include "effects/BigExplosion.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"

using engine::Color;
using engine::GameObject;

namespace {

struct RecolourCase {
    const char* name;
    Color mainAuthored, smokeAuthored;
    Color given;
    Color main, smoke;
};

class BigExplosionColor : public ::testing::TestWithParam<RecolourCase> {
protected:
    engine::Runtime runtime;
};

TEST_P(BigExplosionColor, TintsBothLayersKeepingTheirOwnAlpha) {
    const RecolourCase& c = GetParam();
    GameObject* o = GameObject::Create("BigExplosion");
    // Both particle systems and their colours must be in place before BigExplosion is added, as it
    // looks them up and remembers their authored colours.
    o->AddComponent<engine::ParticleSystem>(4).startColor = engine::ColorRange(c.mainAuthored);
    GameObject::Create("Smoke", o)->AddComponent<engine::ParticleSystem>(4).startColor =
        engine::ColorRange(c.smokeAuthored);
    BigExplosion& burst = o->AddComponent<BigExplosion>();
    ASSERT_NE(burst.main, nullptr);
    ASSERT_NE(burst.smoke, nullptr);
    // Overwrites the start colours, so the restoring cases pass only if the authored colours were
    // kept elsewhere.
    burst.SetColor({0.1f, 0.7f, 0.3f, 1});  // some earlier fever colour
    burst.SetColor(c.given);
    EXPECT_EQ(burst.main->startColor.first, c.main);
    EXPECT_EQ(burst.smoke->startColor.first, c.smoke);
    EXPECT_TRUE(burst.main->startColor.isConstant());
    EXPECT_TRUE(burst.smoke->startColor.isConstant());
}

// The two alphas differ, so a layer that took the other's alpha would fail.
constexpr Color FLAME{1, 0.6f, 0.15f, 0.5f};
constexpr Color SOOT{0.35f, 0.3f, 0.3f, 0.6f};

// Opaque red on FLAME gives red with alpha 0.5, and on SOOT red with alpha 0.6. Clear black
// restores while opaque black tints, so alpha tells them apart. FLAME given with alpha 1 still
// counts as the authored colour, although its own alpha is 0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, BigExplosionColor,
    ::testing::Values(
        RecolourCase{"clear_keeps_the_authored_colours", FLAME, SOOT, Color(0, 0, 0, 0), FLAME, SOOT},
        RecolourCase{"opaque_red_on_a_half_transparent_burst", FLAME, SOOT, Color(1, 0, 0, 1), Color(1, 0, 0, 0.5f),
                     Color(1, 0, 0, SOOT.a)},
        // The authored colour itself counts as "restore": the smoke goes back to its own colour.
        RecolourCase{"the_authored_colour_restores_the_smoke", FLAME, SOOT, FLAME.WithAlpha(1), FLAME, SOOT},
        RecolourCase{"black_is_a_colour", FLAME, SOOT, Color(0, 0, 0, 1), Color(0, 0, 0, 0.5f),
                     Color(0, 0, 0, SOOT.a)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
