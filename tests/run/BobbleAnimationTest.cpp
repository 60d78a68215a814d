/*
 * Drives a whole game through the harness, or calls the animation directly, and checks what the
 * player would see and hear: wing angles, smoke, flame, shader fire, camera shake and the crash.
 * The fixture builds a new game for each test, and its helpers reach the live objects through
 * their static instance pointers. Swishes move the look from smoke to fire, while a rim touch,
 * StopFire, a failed run or the menu puts the fire out. Smash detaches the wings, and the next run
 * attaches them again. Expected values are worked out from the frame length, so each check depends
 * on the exact number of ticks before it.
 */
#include <gtest/gtest.h>

#include "core/Challenge.h"
#include "engine/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "run/Bobble.h"
#include "run/BobbleAnimation.h"
#include "run/Fever.h"
#include "run/GameCamera.h"
#include "tests/helpers/GameHarness.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// One harness tick is expected to last this long, so a rate per second times FRAME gives the
// change per tick.
constexpr float FRAME = 1.0f / 60.0f;
constexpr float GRAVITY = -40;  // the shipped table's

// Swaps the whole entry, not just its numbers, so that whatever range or curve it had cannot vary
// the speed. The other entries stay as they are, and without an entry of that name the table comes
// back unchanged.
std::vector<MinMaxParameter> TableWithScrollSpeed(float speed) {
    auto table = GameHarness::FlatWideStaticHoops();
    for (auto& p : table)
        if (p.name == "Scroll Speed") p = GameHarness::Fixed("Scroll Speed", speed);
    return table;
}

class BobbleAnimationTest : public ::testing::Test {
protected:
    // The speed of 5 is what the wing speed ranges in the smash test are measured from; change
    // both together.
    BobbleAnimationTest() : game(11, TableWithScrollSpeed(5)) {}

    // Brings the game from the menu to a running game. The tap only starts play once the state is
    // WaitForStart, and the tick after it lets the state change be seen. It returns void because
    // the ASSERT macros need that.
    void StartPlaying() {
        game.PressPlay();
        ASSERT_EQ(App::GetState(), App::State::WaitForStart);
        game.Tap();
        game.Tick();
        ASSERT_EQ(App::GetState(), App::State::Playing);
    }
    BobbleAnimation& Looks() { return *BobbleAnimation::i; }
    engine::Transform& LeftWing() { return Looks().leftWing->transform(); }
    engine::Transform& RightWing() { return Looks().rightWing->transform(); }
    // Reads the value back from the material, so a test sees what the shader is given and not just
    // the rate kept by the animation.
    float ShaderFire(engine::SpriteRenderer* r) { return r->material->GetFloat("_FireRate"); }
    bool FeverPlaying() { return Fever::i->Smoke()->isPlaying(); }

    GameHarness game;
};

TEST_F(BobbleAnimationTest, BallWingsAndEffectsAreWiredOnTheDrawnBody) {
    ASSERT_NE(BobbleAnimation::i, nullptr);
    ASSERT_NE(Fever::i, nullptr);
    BobbleAnimation& a = Looks();
    ASSERT_NE(a.BallRenderer(), nullptr);
    ASSERT_NE(a.leftWing, nullptr);
    ASSERT_NE(a.rightWing, nullptr);
    // The wings must be children of the drawn body to move and turn with it; Smash is what cuts
    // this link.
    EXPECT_EQ(a.leftWing->parent(), &a.gameObject());
    EXPECT_EQ(a.rightWing->parent(), &a.gameObject());
    // Ball and wings burn together: one material, on the fire shader.
    ASSERT_NE(a.BallRenderer()->material, nullptr);
    EXPECT_EQ(a.BallRenderer()->material->shader(), "Fire");
    // Pointers are compared, not contents: with a shared material, a single write of the fire rate
    // reaches all three renderers.
    EXPECT_EQ(a.leftWingRenderer->material, a.BallRenderer()->material);
    EXPECT_EQ(a.rightWingRenderer->material, a.BallRenderer()->material);
    // The drawn body rides on the ball.
    EXPECT_EQ(a.gameObject().GetComponentInParent<Bobble>(), Bobble::i);
    // Nothing may smoke or burn before the first run.
    EXPECT_FALSE(FeverPlaying());
    EXPECT_FALSE(a.smallSmoke->isPlaying());
    EXPECT_FALSE(a.mediumSmoke->isPlaying());
}

TEST_F(BobbleAnimationTest, FlapRaisesBothWingsAndTheySettleBackInAboutASecond) {
    game.PressPlay();  // the ball waits, frozen: nothing else flaps it
    // Counted after the button press, so a sound made on the way here cannot spoil the difference
    // of one.
    int before = game.FlapSounds();
    Looks().Flap();
    EXPECT_EQ(LeftWing().localEulerAngles, Vec3(0, 0, 150));
    EXPECT_EQ(RightWing().localEulerAngles, Vec3(0, 0, 150));
    EXPECT_EQ(game.FlapSounds(), before + 1);
    float last = 150;
    // Both wings must drop on every single frame, starting with the first, and stay level with
    // each other.
    for (int frame = 0; frame < 60; ++frame) {
        game.Tick();
        float now = LeftWing().localEulerAngles.z;
        ASSERT_LT(now, last) << "frame " << frame;
        ASSERT_FLOAT_EQ(RightWing().localEulerAngles.z, now);
        last = now;
    }
    // The angle shrinks towards zero without reaching it. If each frame keeps 1 - 5/60 of it, the
    // share used in the next test, 60 frames leave 150 * 0.0054, about 0.8 degrees.
    EXPECT_GT(last, 0);
    EXPECT_LT(last, 1.5f);
}

TEST_F(BobbleAnimationTest, ATapInPlayFlapsTheWings) {
    StartPlaying();
    // The tap that began play may have raised the wings too. Half a second lets them sink to about
    // 11 degrees, so a high angle afterwards can only come from the new tap.
    game.Tick(30);
    ASSERT_LT(LeftWing().localEulerAngles.z, 20);
    game.Tap();
    game.Tick();
    // The pose, and at most one frame of settling after it.
    EXPECT_GE(LeftWing().localEulerAngles.z, 150 * (1 - FRAME * 5) - 0.01f);
    EXPECT_LE(LeftWing().localEulerAngles.z, 150);
}

TEST_F(BobbleAnimationTest, SwishesSmokeThenSetTheBallOnFireAndShakeTheCamera) {
    StartPlaying();
    BobbleAnimation& a = Looks();
    ASSERT_TRUE(game.Drop(0));
    // The first swish already reports 2, and the next ones 3 and 4. This first step brings smoke
    // alone, with no fire and no shake.
    ASSERT_EQ(game.Passes().back(), 2);
    EXPECT_TRUE(a.mediumSmoke->isPlaying());
    // The smoke has a second system on its first child, which must start along with it.
    EXPECT_TRUE(a.mediumSmoke->gameObject().children().front()->GetComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_EQ(a.TargetFireRate(), 0);
    EXPECT_FALSE(FeverPlaying());
    EXPECT_EQ(GameCamera::i->Amplitude(), 0);

    for (int swish : {3, 4}) {
        // The second swish in a row lights the fire and the third keeps it burning, so the same
        // checks hold for both.
        ASSERT_TRUE(game.Drop(0));
        ASSERT_EQ(game.Passes().back(), swish);
        // The smoke gives way to the flame; the two do not run together.
        EXPECT_FALSE(a.mediumSmoke->isPlaying());
        EXPECT_EQ(a.TargetFireRate(), 1);
        // Lighting is immediate: the rate equals its target in the same frame, unlike the slow
        // fade when the fire goes out.
        EXPECT_EQ(a.FireRate(), 1);
        EXPECT_TRUE(FeverPlaying());
        EXPECT_TRUE(Fever::i->Core()->isPlaying());
        EXPECT_TRUE(Fever::i->Sparks()->isPlaying());
        for (auto* r : {a.BallRenderer(), a.leftWingRenderer, a.rightWingRenderer}) {
            EXPECT_EQ(ShaderFire(r), 1);
            // The flame's colour carries the alpha of its core layer, while the shader gets the
            // same colour fully opaque.
            EXPECT_EQ(r->material->GetColor("_FireColor"), Fever::i->GetColor().WithAlpha(1));
        }
        // Shaken this very frame: at most one frame of fading has passed.
        EXPECT_GT(GameCamera::i->Amplitude(), 0.01f - 0.02f * FRAME * 1.01f) << "swish " << swish;
        EXPECT_LE(GameCamera::i->Amplitude(), 0.01f);
    }
}

TEST_F(BobbleAnimationTest, TheShakeFadesOutInHalfASecondAndLeavesTheViewInPlace) {
    StartPlaying();
    ASSERT_TRUE(game.Drop(0));
    // The second swish is the one that starts the shake.
    ASSERT_TRUE(game.Drop(0));
    engine::Camera* camera = GameCamera::i->GetCamera();
    ASSERT_GT(GameCamera::i->Amplitude(), 0);
    // Five frames leave about 0.0083 of the 0.01, so the picture must still be off its place.
    game.Tick(5);
    EXPECT_NE(camera->rect.x, 0);  // it does move the picture
    game.Tick(30);                  // 0.01 at 0.02 a second: gone after 0.5 s
    EXPECT_EQ(GameCamera::i->Amplitude(), 0);
    // Exact zeros matter here: any offset left in the rectangle would keep the view shifted after
    // the shake.
    EXPECT_EQ(camera->rect.x, 0);
    EXPECT_EQ(camera->rect.y, 0);
}

TEST_F(BobbleAnimationTest, ARimTouchPutsOutTheFlameAtOnceAndTheShaderFireFadesInASecond) {
    StartPlaying();
    BobbleAnimation& a = Looks();
    ASSERT_TRUE(game.Drop(0));
    ASSERT_TRUE(game.Drop(0));
    ASSERT_EQ(a.TargetFireRate(), 1);
    Vec3 ring = game.CurrentRing()->transform().position();
    // Off centre by 0.8 and falling gently, the ball touches the rim instead of dropping cleanly
    // through.
    game.PutBall({ring.x + 0.8f, ring.y + 1.6f}, {0, -2});
    // Waiting on the target, and not on a fixed number of frames, catches the fade near its start,
    // which the 0.8 bound below relies on.
    ASSERT_TRUE(game.TickUntil([&] { return a.TargetFireRate() == 0; }, 120));
    EXPECT_FALSE(FeverPlaying());
    EXPECT_FALSE(Fever::i->Core()->isPlaying());
    EXPECT_GT(a.FireRate(), 0.8f);  // the shader fire fades, it is not cut
    game.Tick(30);
    // The fade slows as it nears zero. At 1 - 5/60 per frame, some 31 frames leave about 0.07,
    // inside these bounds; a straight fade over one second would still be near 0.5.
    EXPECT_GT(a.FireRate(), 0.05f);
    EXPECT_LT(a.FireRate(), 0.2f);
    game.Tick(30);
    // The rate does not have to reach zero: it stops once it is about 0.01 from the target, and
    // the bound leaves room for rounding.
    EXPECT_LE(a.FireRate(), 0.0101f);
    for (auto* r : {a.BallRenderer(), a.leftWingRenderer, a.rightWingRenderer})
        EXPECT_FLOAT_EQ(ShaderFire(r), a.FireRate());
    // Once within reach of the target nothing more is written.
    float settled = a.FireRate();
    game.Tick(30);
    EXPECT_EQ(a.FireRate(), settled);
}

TEST_F(BobbleAnimationTest, StopFireEndsSmokeAndFlame) {
    StartPlaying();
    BobbleAnimation& a = Looks();
    ASSERT_TRUE(game.Drop(0));
    ASSERT_TRUE(a.mediumSmoke->isPlaying());
    a.StopFire();
    EXPECT_FALSE(a.mediumSmoke->isPlaying());
    // StopFire clears the look but not the run of swishes: the next swish counts as the second and
    // lights the flame.
    ASSERT_TRUE(game.Drop(0));
    ASSERT_TRUE(FeverPlaying());
    a.StopFire();
    EXPECT_FALSE(FeverPlaying());
    EXPECT_EQ(a.TargetFireRate(), 0);
}

// The height of the ball at the crash, and the range in which the upward speed of both wings must
// then lie. Negative speeds point down.
struct SmashCase {
    float y;
    float minY, maxY;
};

// Adds a height case to the common fixture, so every case starts from its own new game.
class SmashTest : public BobbleAnimationTest, public ::testing::WithParamInterface<SmashCase> {};

TEST_P(SmashTest, WingsBreakOffAndFallWithTheTablesGravity) {
    const SmashCase& c = GetParam();
    // The game is left waiting for its first tap, so the ball holds still and only the direct call
    // can smash it.
    game.PressPlay();
    BobbleAnimation& a = Looks();
    // Moving the ball carries the wings along, so their places must be read after this and before
    // Smash lets them go.
    Bobble::i->transform().SetPosition({2, c.y, 0});
    Vec3 leftAt = LeftWing().position(), rightAt = RightWing().position();
    int crashes = game.PlaysOf("crash");
    a.Smash();
    EXPECT_TRUE(a.IsSmashed());
    EXPECT_EQ(game.PlaysOf("crash"), crashes + 1);
    EXPECT_EQ(a.leftWing->parent(), nullptr);
    EXPECT_EQ(a.rightWing->parent(), nullptr);
    // Detaching must keep the place in the world; keeping the local position instead would make
    // the wings jump.
    EXPECT_NEAR(LeftWing().position().x, leftAt.x, 1e-4f);
    EXPECT_NEAR(RightWing().position().y, rightAt.y, 1e-4f);

    Vec2 left = a.LeftWingEndVelocity(), right = a.RightWingEndVelocity();
    // Scroll speed 5: one a little behind the scroll, one a little ahead.
    EXPECT_GE(left.x, 2);
    EXPECT_LE(left.x, 4);
    EXPECT_GE(right.x, 6);
    EXPECT_LE(right.x, 8);
    for (float vy : {left.y, right.y}) {
        EXPECT_GE(vy, c.minY);
        EXPECT_LE(vy, c.maxY);
    }

    Vec3 leftBefore = LeftWing().position();
    float leftTurn = LeftWing().rotationZ(), rightTurn = RightWing().rotationZ();
    game.Tick(10);
    // Ten frames of gravity add -40 * 10 / 60, about -6.67, while the sideways speed stays the
    // same.
    EXPECT_NEAR(a.LeftWingEndVelocity().y, left.y + GRAVITY * FRAME * 10, 1e-3f);
    EXPECT_NEAR(a.RightWingEndVelocity().y, right.y + GRAVITY * FRAME * 10, 1e-3f);
    EXPECT_FLOAT_EQ(a.LeftWingEndVelocity().x, left.x);
    float expectedDx = left.x * FRAME * 10;
    EXPECT_NEAR(LeftWing().position().x - leftBefore.x, expectedDx, 1e-3f);
    // They tumble the opposite ways, half a turn a second.
    EXPECT_NEAR(LeftWing().rotationZ() - leftTurn, 30, 1e-2f);
    EXPECT_NEAR(RightWing().rotationZ() - rightTurn, -30, 1e-2f);

    // A second contact changes nothing.
    Vec2 now = a.LeftWingEndVelocity();
    // Choosing new speeds or playing the sound again would show up in the two checks below.
    a.Smash();
    EXPECT_EQ(a.LeftWingEndVelocity(), now);
    EXPECT_EQ(game.PlaysOf("crash"), crashes + 1);
}

// Height 0 has its own case because it pins down which way the wings go from exactly the middle.
INSTANTIATE_TEST_SUITE_P(LowAndHigh, SmashTest,
                         ::testing::Values(SmashCase{-12, 16, 24},  // low: wings thrown up
                                           SmashCase{0, -13, -5},   // from the middle up: thrown down
                                           SmashCase{6, -13, -5}));

TEST_F(BobbleAnimationTest, GroundContactSmashesAndTheNextRunGetsItsWingsBack) {
    StartPlaying();
    BobbleAnimation& a = Looks();
    // Local places are saved before the crash, as they are what the next run has to restore.
    Vec3 leftStart = LeftWing().localPosition, rightStart = RightWing().localPosition;
    game.PutBall({-3, -8}, {0, -5});
    ASSERT_TRUE(game.TickUntil([] { return App::GetState() == App::State::GameOver; }, 60));
    EXPECT_TRUE(a.IsSmashed());
    game.Tick(20);
    EXPECT_GT(LeftWing().position().y, Bobble::i->transform().position().y);  // thrown up from low down
    game.DeclineContinue();
    ASSERT_TRUE(game.TickUntil([] { return App::GetState() == App::State::Menu; }, 300));
    // The wings come back when the new run starts, so the checks follow this press.
    game.PressPlay();
    EXPECT_FALSE(a.IsSmashed());
    EXPECT_EQ(a.leftWing->parent(), &a.gameObject());
    EXPECT_EQ(a.rightWing->parent(), &a.gameObject());
    EXPECT_EQ(LeftWing().localPosition, leftStart);
    EXPECT_EQ(RightWing().localPosition, rightStart);
    // The body must be upright again too, or the restored wings would sit at a slant.
    EXPECT_NEAR(a.transform().rotationZ(), 0, 1e-4f);
}

TEST_F(BobbleAnimationTest, AnInvisibleChallengeHidesOnlyTheBallUntilTheNextEndlessRun) {
    // The fields are set between the two construction calls, so the challenge is complete when its
    // creation step runs.
    game.runtime.BeginConstruction();
    Challenge& hidden = engine::GameObject::Create("Challenge 901")->AddComponent<Challenge>();
    hidden.completeName = "Challenge 901";
    hidden.invisible = true;
    game.runtime.EndConstruction();
    BobbleAnimation& a = Looks();
    Neuron::NewGame(&hidden);
    EXPECT_FALSE(a.BallRenderer()->enabled());
    // The wings stay visible, so the player can still follow the hidden ball.
    EXPECT_TRUE(a.leftWingRenderer->enabled());
    EXPECT_TRUE(a.rightWingRenderer->enabled());
    Neuron::Continue();  // a continue keeps the challenge's look
    EXPECT_FALSE(a.BallRenderer()->enabled());
    Neuron::BackToMenu();
    Neuron::NewGame(nullptr);
    // A run without a challenge must turn the renderer back on, since it was left off by the run
    // before.
    EXPECT_TRUE(a.BallRenderer()->enabled());
}

TEST_F(BobbleAnimationTest, FireOutlivesASuccessButNotAFailureOrTheMenu) {
    BobbleAnimation& a = Looks();
    struct Case { GameOverType type; float target; };
    for (Case c : {Case{GameOverType::Success, 1}, Case{GameOverType::CanContinue, 0}, Case{GameOverType::Fail, 0}}) {
        // Lit again for each case, because the case before may have put it out.
        a.StartFire();
        Neuron::GameOver(c.type);
        EXPECT_EQ(a.TargetFireRate(), c.target) << int(c.type);
        EXPECT_EQ(FeverPlaying(), c.target == 1) << int(c.type);
    }
    // The menu is checked separately, since it is reached without a game over.
    a.StartFire();
    Neuron::BackToMenu();
    EXPECT_EQ(a.TargetFireRate(), 0);
    EXPECT_FALSE(FeverPlaying());
}

}  // namespace
