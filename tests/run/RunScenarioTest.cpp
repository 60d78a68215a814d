/*
 * Plays the game through GameHarness: a test presses play, taps, ticks frames, places or drops the
 * ball, and reads the outcome from App's state, Stats, the harness's recorded events and the
 * objects reached through their static i pointers. The RunScenario fixture gives the hoop and ball
 * tests one common setup. The camera, background and pool tests build their own harness, because
 * they need other settings or a fresh one inside a loop. Events raised directly through Neuron
 * stand in for play where a test needs a failure at an exact frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "tests/helpers/GameHarness.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "run/BackgroundScroller.h"
#include "run/Bobble.h"
#include "run/GameCamera.h"
#include "run/HoopSpawner.h"
#include "run/StaticHoop.h"
#include "scenes/ScrollingStrip.h"
#include "run/Stats.h"

using engine::Vec2;
using engine::Vec3;
using E = Neuron::Event;

namespace {

class RunScenario : public ::testing::Test {
protected:
    // The scenarios share these harness arguments, so the distances they use around a ring, such
    // as 1.6 below it or 2.5 beside it, mean the same in each of them.
    RunScenario() : game(7, GameHarness::FlatWideStaticHoops()) {}

    // PressPlay only leads to WaitForStart. The tap starts the run, and the state is checked after
    // one tick. ASSERT macros return from the function they stand in, so this helper has to return
    // void.
    void StartPlaying() {
        game.PressPlay();
        ASSERT_EQ(App::GetState(), App::State::WaitForStart);
        game.Tap();
        game.Tick();
        ASSERT_EQ(App::GetState(), App::State::Playing);
    }
    engine::GameObject* Ring() { return game.CurrentRing(); }
    void PutBall(Vec2 at, Vec2 velocity) { game.PutBall(at, velocity); }
    bool Drop(float offset = 0) { return game.Drop(offset); }
    GameHarness game;
};

// With the first hoop at 3 and a spacing of 9, the hoops stand at 3, 12, 21 and so on.
TEST_F(RunScenario, HoopsAreLaidOutFromXThreeNineUnitsApart) {
    game.PressPlay();
    game.Tick(10);  // one hoop a frame until the view is filled
    const auto& hoops = HoopSpawner::i->Hoops();
    ASSERT_GE(hoops.size(), 2u);
    EXPECT_FLOAT_EQ(hoops[0]->GetX(), 3);
    for (size_t k = 1; k < hoops.size(); ++k) EXPECT_FLOAT_EQ(hoops[k]->GetX() - hoops[k - 1]->GetX(), 9);
    EXPECT_EQ(HoopSpawner::i->GetCurrentHoop(), hoops[0]);
    // No hoop has been passed yet, so the number spawned still equals the number in the list.
    EXPECT_EQ(HoopSpawner::GetHoopsSpawned(), int(hoops.size()));
    // The last one lies beyond the right edge of the view.
    EXPECT_GE(hoops.back()->GetX(), GameCamera::i->GetUpperBound());
}

TEST_F(RunScenario, CleanDropsChainSwishesAndARimTouchScoresOne) {
    StartPlaying();
    // An offset of 0 goes through cleanly and 0.8 touches the rim. The first clean pass is worth 2
    // and each further one in a row is worth one more. A touch scores 1 and breaks the chain, so
    // the next clean pass is worth 2 again.
    for (float offset : {0.0f, 0.0f, 0.0f, 0.8f, 0.0f, 0.0f}) ASSERT_TRUE(Drop(offset)) << "offset " << offset;
    EXPECT_EQ(game.Passes(), (std::vector<int>{2, 3, 4, 1, 2, 3}));
    EXPECT_EQ(Stats::i->GetScore(), 2 + 3 + 4 + 1 + 2 + 3);
}

TEST_F(RunScenario, PlainSwishSwishSwishPlainSwishScoresThirteen) {
    StartPlaying();
    // An offset of -0.8 meets the rim on the other side and breaks the chain just the same: 1 + 2
    // + 3 + 4 + 1 + 2 = 13.
    for (float offset : {0.8f, 0.0f, 0.0f, 0.0f, -0.8f, 0.0f}) ASSERT_TRUE(Drop(offset));
    EXPECT_EQ(game.Passes(), (std::vector<int>{1, 2, 3, 4, 1, 2}));
    EXPECT_EQ(Stats::i->GetScore(), 13);
}

// Only a burning ring is drawn with the burn: a whole one is a plain picture.
TEST_F(RunScenario, OnlyABurningRingIsDrawnWithTheBurn) {
    StartPlaying();
    // The burn's file says it is drawn plain while its rate is 0.
    auto burnt = [](const engine::SpriteRenderer* half) {
        return half->material && half->material->DrawnFloat("_DissolveRate") > 0;
    };
    // Burning needs both halves of the ring to be burnt, while the check before each drop fails if
    // even one half is.
    auto burning = [&](StaticHoop* h) { return burnt(h->front) && burnt(h->back); };
    std::vector<StaticHoop*> passed;
    for (int drop = 0; drop < 3; ++drop) {
        // The hoop is fetched before the drop, because after the pass the spawner's current hoop
        // is the next one.
        auto* hoop = dynamic_cast<StaticHoop*>(HoopSpawner::i->GetCurrentHoop());
        ASSERT_NE(hoop, nullptr);
        ASSERT_NE(hoop->front->material, nullptr);
        EXPECT_FALSE(burnt(hoop->front) || burnt(hoop->back)) << "drop " << drop;
        ASSERT_TRUE(Drop());
        passed.push_back(hoop);
    }
    // The three clean passes are worth 2, 3 and 4. Only the ring of the third is expected to burn.
    ASSERT_EQ(game.Passes(), (std::vector<int>{2, 3, 4}));
    game.Tick(3);
    EXPECT_FALSE(burning(passed[0]));
    EXPECT_FALSE(burning(passed[1]));
    EXPECT_TRUE(burning(passed[2]));
    // Burnt away and handed out again, it is a plain ring once more.
    ASSERT_TRUE(game.TickUntil([&] { return !passed[2]->enabled(); }, 120));
    StaticHoop& again = StaticHoop::Get();
    // Makes sure the pool handed back the very ring that burnt. A different ring would pass the
    // last check without showing that the burn was cleared.
    ASSERT_EQ(&again, passed[2]);
    EXPECT_FALSE(burning(&again));
}

TEST_F(RunScenario, EnteringARingFromBelowEndsTheRun) {
    StartPlaying();
    Vec3 ring = Ring()->transform().position();
    // Starts the ball under the ring and sends it straight up, so it comes in through the bottom.
    PutBall({ring.x, ring.y - 1.6f}, {0, 14});
    ASSERT_TRUE(game.TickUntil([] { return App::GetState() == App::State::GameOver; }, 60));
    EXPECT_EQ(game.events.back().type, GameOverType::CanContinue);
    EXPECT_EQ(game.Count(E::PassHoop), 0);
}

TEST_F(RunScenario, TouchingTheGroundEndsTheRun) {
    StartPlaying();
    // The first hoop stands at 3, so at -3 the ball is well clear of the ring and the ground is
    // what ends the run.
    PutBall({-3, -8}, {0, -5});
    ASSERT_TRUE(game.TickUntil([] { return App::GetState() == App::State::GameOver; }, 60));
}

TEST_F(RunScenario, FallingIntoTheMissAreaEndsTheRun) {
    StartPlaying();
    Vec3 ring = Ring()->transform().position();
    // The ball starts above and to the right of the ring and moves further right, so it comes down
    // beside the ring and not through it.
    PutBall({ring.x + 2.5f, ring.y + 3}, {6, 0});
    ASSERT_TRUE(game.TickUntil([] { return App::GetState() == App::State::GameOver; }, 60));
    EXPECT_EQ(game.Count(E::PassHoop), 0);
}

TEST_F(RunScenario, DippingIntoARingAndRisingOutIsNothing) {
    StartPlaying();
    Vec3 ring = Ring()->transform().position();
    PutBall({ring.x, ring.y + 1.2f}, {0, -2});
    // Waits until the ball has sunk to less than 0.4 above the ring's position before turning it
    // round, so it has really dipped in. Leaving by the top again must count neither as a pass nor
    // as a failure.
    ASSERT_TRUE(game.TickUntil([&] { return Bobble::i->transform().position().y < ring.y + 0.4f; }, 60));
    Bobble::i->Body()->SetVelocity({0, 9});
    game.Tick(20);
    EXPECT_EQ(App::GetState(), App::State::Playing);
    EXPECT_EQ(game.Count(E::PassHoop), 0);
    EXPECT_EQ(game.Count(E::GameOver), 0);
}

TEST_F(RunScenario, AFailureWaitsForAContinueThatPutsTheBallNineUnitsBeforeTheHoop) {
    StartPlaying();
    ASSERT_TRUE(Drop());
    // Read after one pass, so this is the second hoop, at 12. Continuing must then put the ball at
    // 12 - 9 = 3 and the camera at 3 + 3.5 = 6.5.
    float failedHoopX = HoopSpawner::i->GetCurrentHoop()->GetX();
    PutBall({failedHoopX - 2, -8}, {0, -5});
    ASSERT_TRUE(game.TickUntil([] { return App::GetState() == App::State::GameOver; }, 60));
    // The camera may glide on after a failure, so the position checked below has to come from
    // Continue and not from where the camera happened to stand.
    game.Tick(30);
    Neuron::Continue();
    EXPECT_EQ(App::GetState(), App::State::WaitForStart);
    Vec3 ball = Bobble::i->transform().position();
    EXPECT_FLOAT_EQ(ball.x, failedHoopX - 9);
    EXPECT_FLOAT_EQ(ball.y, 0);
    // A body that is not dynamic is not moved by gravity, which is what holds the ball in place
    // until the next tap.
    EXPECT_FALSE(Bobble::i->Body()->isDynamic());
    EXPECT_NEAR(GameCamera::i->transform().position().x, failedHoopX - 9 + 3.5f, 1e-4);
    game.Tick(30);  // frozen until the next press
    EXPECT_FLOAT_EQ(Bobble::i->transform().position().x, failedHoopX - 9);
    game.Tap();
    game.Tick();
    EXPECT_EQ(App::GetState(), App::State::Playing);
    EXPECT_EQ(Stats::i->GetScore(), 2);  // the run's score carries on
}

TEST(RunCameraTest, GlidesSixAndAQuarterUnitsAfterARunAtScrollSpeedFive) {
    // With gravity and flap force at 0 the tap starts the run without moving the ball up or down,
    // so the scroll speed alone sets the motion.
    GameHarness game(3, GameHarness::ShippedTableWith({GameHarness::Fixed("Scroll Speed", 5),
                                                        GameHarness::Fixed("Gravity", 0),
                                                        GameHarness::Fixed("Flap Force", 0)}));
    game.PressPlay();
    game.Tap();
    game.Tick(40);  // flying level at 5 units a second, well before the first hoop
    float before = GameCamera::i->transform().position().x;
    Neuron::GameOver(GameOverType::CanContinue);
    // Three seconds at full speed would cover 15 units, so a distance of 6.25 shows the camera
    // slowing down. The tolerance of 0.1 is a little more than one frame at speed 5, which is 5 /
    // 60 = 0.083.
    game.Tick(60 * 3);
    EXPECT_NEAR(GameCamera::i->transform().position().x - before, 6.25f, 0.1f);
}

TEST(RunCameraTest, AGameOverBeforeAnyFrameOfPlayDoesNotGlide) {
    GameHarness game(3);
    game.PressPlay();
    float before = GameCamera::i->transform().position().x;
    // Start and failure are raised with no tick between them, so the camera has seen no frame of
    // movement that it could carry on.
    Neuron::StartGame();
    Neuron::GameOver(GameOverType::CanContinue);
    game.Tick(60);
    EXPECT_FLOAT_EQ(GameCamera::i->transform().position().x, before);
}

TEST(RunCameraTest, ShakeEndsAfterItsAmplitudeFadesAndRestoresTheViewport) {
    GameHarness game(3);
    game.Tick();
    GameCamera::i->Shake(0.01f, 40, 0.02f);
    game.Tick(6);
    engine::Rect r = GameCamera::i->GetCamera()->rect;
    float a = GameCamera::i->Amplitude();
    // The view wanders by the amplitude over a viewport grown by it on every side.
    EXPECT_FLOAT_EQ(r.w, 1 + 2 * a);
    EXPECT_FLOAT_EQ(r.h, 1 + 2 * a);
    // The viewport's corner is the wander minus the amplitude, so adding the amplitude gives the
    // wander back. With a = 0.008 and dx = 0.005 the view runs from -0.003 to 1.013 and still
    // covers 0 to 1. That holds as long as the wander stays within the amplitude.
    float dx = r.x + a, dy = r.y + a;
    EXPECT_TRUE(dx != 0 || dy != 0);
    EXPECT_LE(std::fabs(dx), 0.01f);
    EXPECT_LE(r.x, 0) << "the left edge stays covered";
    EXPECT_GE(r.x + r.w, 1) << "and the right one";
    // This is 27 - 6 + 2 = 23 more frames, 29 in all, which is just past 0.45 seconds.
    game.Tick(60 * 0.45f - 6 + 2);
    r = GameCamera::i->GetCamera()->rect;
    EXPECT_EQ(GameCamera::i->Amplitude(), 0);
    EXPECT_FLOAT_EQ(r.x, 0);
    EXPECT_FLOAT_EQ(r.y, 0);
    EXPECT_FLOAT_EQ(r.w, 1);
}

TEST(RunCameraTest, TallScreensSeeMoreHeight) {
    struct Case { int w, h; float size; };
    // The second screen is 2340 / 1920 = 1.21875 times as tall for the same width, and 10 times
    // the square root of that is 11.0397. The third is wider in shape than the first and keeps 10.
    for (Case c : {Case{1080, 1920, 10}, Case{1080, 2340, 11.0397f}, Case{1536, 2048, 10}}) {
        GameHarness game(3);
        engine::Screen::SetSize(c.w, c.h);
        GameCamera::i->SetOrthographicSize(10);
        EXPECT_NEAR(GameCamera::i->GetCamera()->orthographicSize, c.size, 1e-3) << c.w << "x" << c.h;
    }
}

// Each row of sky tiles stays in x order, a tile apart, and spans the view
// wherever the camera goes and whatever the window's shape; scrolling reuses
// the tiles (a row grows only for a wider view).
TEST(RunBackgroundTest, TheRowsSpanTheViewWhereverTheCameraGoes) {
    GameHarness game(3);
    game.Tick();
    // Both rows are held by reference, so the checks below see tiles that are added or moved
    // later.
    const auto& upper = BackgroundScroller::i->Upper();
    const auto& lower = BackgroundScroller::i->Lower();
    EXPECT_FLOAT_EQ(upper[0]->transform().position().x, -8);
    EXPECT_FLOAT_EQ(lower[0]->transform().position().x, 0) << "the lower row is offset by half a tile";
    struct Step {
        int width, height;
        float cameraX;
    };
    size_t widest = 0;
    // The steps jump far to the right, back to the left, to a wide window and at last to a tall
    // narrow one, so the rows have to follow large moves as well as small ones.
    for (Step step : std::vector<Step>{{540, 960, 8.5f}, {540, 960, 100}, {540, 960, -9}, {2520, 1080, -9},
                                       {2520, 1080, 40}, {2520, 1080, 41}, {2520, 1080, 2000}, {540, 1260, 2001}}) {
        engine::Screen::SetSize(step.width, step.height);
        GameCamera::i->transform().localPosition.x = step.cameraX;
        game.Tick();
        engine::Camera& camera = *GameCamera::i->GetCamera();
        float c = camera.transform().position().x, half = camera.orthographicSize * camera.aspect();
        for (const auto* row : {&upper, &lower}) {
            SCOPED_TRACE(std::to_string(step.width) + "x" + std::to_string(step.height) + " at " +
                         std::to_string(step.cameraX));
            // A tile is 16 wide and placed by its centre, so its edges lie 8 to either side.
            EXPECT_LE(row->front()->transform().position().x - 8, c - half);
            EXPECT_GE(row->back()->transform().position().x + 8, c + half);
            for (size_t k = 1; k < row->size(); ++k)
                EXPECT_FLOAT_EQ((*row)[k]->transform().position().x - (*row)[k - 1]->transform().position().x, 16);
            if (step.width == 2520) widest = std::max(widest, row->size());
        }
    }
    EXPECT_LE(widest, 5u) << "a 21:9 view needs four tiles and a spare, not one per step";
    // The last step is a narrow view, yet the row still has its widest size: tiles are kept when
    // the view shrinks.
    EXPECT_EQ(upper.size(), widest);
    engine::Screen::SetSize(540, 960);
}

// The ground and ceiling strips reach both sides of the view at every window
// shape and wherever their tiles stand in their one-tile shift.
TEST(RunBackgroundTest, TheGroundAndCeilingStripsSpanTheView) {
    GameHarness game(3);
    game.Tick();
    for (auto [w, h] : std::vector<std::pair<int, int>>{{540, 960}, {1080, 2400}, {1920, 1080}, {2520, 1080}}) {
        engine::Screen::SetSize(w, h);
        for (float x : {0.0f, 0.7f, 1.9f, 2.0f, 3.3f, 57.1f}) {
            GameCamera::i->transform().localPosition.x = x;
            game.Tick();
            engine::Camera& camera = *GameCamera::i->GetCamera();
            float c = camera.transform().position().x, half = camera.orthographicSize * camera.aspect();
            for (engine::GameObject* strip : {GameCamera::i->ground, GameCamera::i->ceiling}) {
                SCOPED_TRACE(strip->name + " " + std::to_string(w) + "x" + std::to_string(h) + " at " + std::to_string(x));
                const auto& scroll = *strip->GetComponent<ScrollingStrip>();
                // The starting values lie on the wrong sides, so the first tile replaces both and
                // the tiles may come in any order. A strip without tiles fails both checks.
                float left = 1e9f, right = -1e9f;
                for (engine::GameObject* tile : scroll.tiles) {
                    left = std::min(left, tile->transform().position().x - scroll.tileWidth / 2);
                    right = std::max(right, tile->transform().position().x + scroll.tileWidth / 2);
                }
                EXPECT_LE(left, c - half);
                EXPECT_GE(right, c + half);
            }
        }
    }
    engine::Screen::SetSize(540, 960);
}

TEST(RunPoolTest, HoopObjectsStayBoundedOverAHundredRuns) {
    GameHarness game(11);
    size_t objectsAfterFirst = 0;
    for (int run = 0; run < 100; ++run) {
        game.PressPlay();
        game.Tap();
        // Falls to the ground; the offer to go on is declined: back to the menu.
        ASSERT_TRUE(game.TickUntil([] { return App::GetState() == App::State::GameOver; }, 120));
        game.DeclineContinue();
        ASSERT_EQ(App::GetState(), App::State::Menu);
        // The baseline is taken after the first run, once the objects that a run needs have been
        // made.
        if (run == 0) objectsAfterFirst = game.runtime.objects().size();
    }
    EXPECT_GE(game.Count(E::NewGame), 100);
    // One object left behind per run would add 99 over the remaining runs and go past the
    // allowance of 40.
    EXPECT_LE(game.runtime.objects().size(), objectsAfterFirst + 40);
    // Counts the hoops at rest in the pool together with those in use, so hoops cannot pile up in
    // either place.
    EXPECT_LE(StaticHoop::Pool().size() + HoopSpawner::i->Hoops().size(), 20u);
}

}  // namespace
