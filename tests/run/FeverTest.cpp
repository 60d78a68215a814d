/*
 * Builds a flame of three particle systems without the rest of the game, and checks how it finds
 * its layers, colours them and starts and stops them. The fixture lays out the objects but leaves
 * the creation step open until a test calls Create, so a test can also act on the flame before
 * that step. A given colour tints each layer by its own share and keeps the layer's alpha, while a
 * fully clear colour brings back the colours of the scene.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/particles/ParticleSystem.h"
#include "run/Fever.h"

using engine::Color;
using engine::GameObject;
using engine::ParticleSystem;

namespace {

// All three differ in colour and in alpha, so a mix-up between layers cannot go unnoticed.
constexpr Color SMOKE{0.3f, 0.25f, 0.2f, 0.5f};
constexpr Color SPARKS{1, 0.8f, 0.3f, 0.9f};
constexpr Color CORE{1, 0.55f, 0.1f, 0.75f};

ParticleSystem& System(GameObject& o, Color c) {
    auto& p = o.AddComponent<ParticleSystem>(8);
    // Keeps the systems silent until told, so a playing system proves that Play reached it.
    p.playOnAwake = false;
    p.startColor = engine::ColorRange(c);
    return p;
}

// The flame as the scene lays it out: smoke on the object, sparks on the
// first child, core on the second.
class FeverTest : public ::testing::Test {
protected:
    // Sparks must be created before Core, because the flame tells its children apart by their
    // order. The flame is added last, when all its layers are there to be found.
    FeverTest() {
        runtime.BeginConstruction();
        GameObject* o = GameObject::Create("Fever");
        System(*o, SMOKE);
        System(*GameObject::Create("Sparks", o), SPARKS);
        System(*GameObject::Create("Core", o), CORE);
        fever = &o->AddComponent<Fever>();
    }
    // Ends construction; until then the flame exists but has not looked up its layers.
    void Create() { runtime.EndConstruction(); }
    // Reads one end of the colour range, which is enough while the range is constant.
    Color StartOf(ParticleSystem* p) { return p->startColor.first; }

    engine::Runtime runtime;
    Fever* fever = nullptr;
};

TEST_F(FeverTest, FindsItsThreeSystemsByPlace) {
    Create();
    EXPECT_EQ(StartOf(fever->Smoke()), SMOKE);
    EXPECT_EQ(StartOf(fever->Sparks()), SPARKS);
    EXPECT_EQ(StartOf(fever->Core()), CORE);
    EXPECT_EQ(fever->GetColor(), CORE);
}

// The colour handed in and what each layer must show for it; the name becomes part of the test's
// name.
struct ColorCase {
    const char* name;
    Color given;
    Color core, sparks, smoke;
};

// Runs the same flame layout once per colour case.
class FeverColorTest : public FeverTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(FeverColorTest, TintsEachLayerAndKeepsItsAlpha) {
    const ColorCase& c = GetParam();
    Create();
    fever->SetColor({0.2f, 0.9f, 0.4f, 1});  // start from some other colour
    fever->SetColor(c.given);
    EXPECT_EQ(StartOf(fever->Core()), c.core);
    EXPECT_EQ(StartOf(fever->Sparks()), c.sparks);
    EXPECT_EQ(StartOf(fever->Smoke()), c.smoke);
    EXPECT_EQ(fever->GetColor(), c.core);
    // Both ends of the range must be set, or particles would still vary in colour.
    EXPECT_TRUE(fever->Core()->startColor.isConstant());
}

INSTANTIATE_TEST_SUITE_P(
    Colours, FeverColorTest,
    ::testing::Values(ColorCase{"clear_restores_the_scene", Color(0, 0, 0, 0), CORE, SPARKS, SMOKE},
                      ColorCase{"pure_red", Color(1, 0, 0, 1), Color(1, 0, 0, CORE.a), Color(0.8f, 0, 0, SPARKS.a),
                                Color(0.2f, 0, 0, SMOKE.a)},
                      // Only the given colour's own alpha is ignored; black with any alpha is a colour.
                      ColorCase{"opaque_black", Color(0, 0, 0, 1), Color(0, 0, 0, CORE.a), Color(0, 0, 0, SPARKS.a),
                                Color(0, 0, 0, SMOKE.a)},
                      ColorCase{"half_blue", Color(0, 0, 0.5f, 0.3f), Color(0, 0, 0.5f, CORE.a),
                                Color(0, 0, 0.4f, SPARKS.a), Color(0, 0, 0.1f, SMOKE.a)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FeverTest, PlayAndStopDriveAllThreeSystems) {
    Create();
    fever->Play();
    for (auto* p : {fever->Smoke(), fever->Sparks(), fever->Core()}) EXPECT_TRUE(p->isPlaying());
    fever->Stop();
    for (auto* p : {fever->Smoke(), fever->Sparks(), fever->Core()}) EXPECT_FALSE(p->isPlaying());
}

TEST_F(FeverTest, ASkinChosenBeforeTheFlameExistsIsAppliedOnItsFirstFrame) {
    // Called before the creation step, so the colour has to be kept until the first frame.
    fever->SetSkinColor({1, 0, 0, 1});
    Create();
    EXPECT_EQ(fever->GetColor(), CORE);  // creation alone keeps the scene's colours
    runtime.Tick(1.0f / 60);
    EXPECT_EQ(fever->GetColor(), Color(1, 0, 0, CORE.a));
}

TEST_F(FeverTest, ASkinChosenLaterIsAppliedAtOnce) {
    Create();
    // The first frame has to pass, as that is when a skin chosen early is applied; from then on no
    // tick is needed.
    runtime.Tick(1.0f / 60);
    fever->SetSkinColor({0, 1, 0, 1});
    EXPECT_EQ(fever->GetColor(), Color(0, 1, 0, CORE.a));
    // A clear skin colour restores the scene's colours, so a player can go back to the plain
    // flame.
    fever->SetSkinColor({0, 0, 0, 0});
    EXPECT_EQ(fever->GetColor(), CORE);
}

}  // namespace
