#include <gtest/gtest.h>

#include <set>

#include "engine/physics/Rigidbody2D.h"
#include "run/Bobble.h"
#include "run/HoopSpawner.h"
#include "run/LateralHoop.h"
#include "run/VerticalHoop.h"
#include "tests/helpers/GameHarness.h"

using E = Neuron::Event;

namespace {

// A moving hoop handed out again and again keeps a tilt from the table's
// steps: the tilt of its last use does not pile up on the slider.
template <class H>
void TiltStaysInTheSteps() {
    GameHarness game(21, GameHarness::ShippedTableWith({GameHarness::Fixed("Hoop Angle", 1)}));
    const std::set<int> steps{0, 15, 30, 45, 60, -10, -20};
    for (int use = 0; use < 40; ++use) {
        H& hoop = H::Get();
        float tilt = hoop.slider->transform().rotationZ();
        EXPECT_TRUE(steps.count(int(std::lround(tilt)))) << "use " << use << ": " << tilt;
        EXPECT_FLOAT_EQ(hoop.hoop->transform().localEulerAngles.z, 0);
        hoop.Disable();
    }
}

TEST(HoopRegressionTest, VerticalHoopsDoNotPileUpTheirTilt) { TiltStaysInTheSteps<VerticalHoop>(); }
TEST(HoopRegressionTest, LateralHoopsDoNotPileUpTheirTilt) { TiltStaysInTheSteps<LateralHoop>(); }

// A ball dropping fast into a ring from above passes; where it was before the
// physics step tells which side it came from.
TEST(HoopRegressionTest, AFastDropFromAboveIsAPassNotAnEntryFromBelow) {
    for (float speed : {20.0f, 30.0f, 45.0f}) {
        GameHarness game(7, GameHarness::FlatWideStaticHoops());
        game.PressPlay();
        game.Tick();
        game.Tap();
        game.Tick();
        ASSERT_EQ(App::GetState(), App::State::Playing);
        engine::Vec3 ring = game.CurrentRing()->transform().position();
        game.PutBall({ring.x, ring.y + 1.6f}, {0, -speed});
        game.TickUntil([&] { return game.Count(E::PassHoop) > 0 || App::GetState() != App::State::Playing; }, 60);
        EXPECT_EQ(game.Count(E::PassHoop), 1) << "falling at " << speed;
        EXPECT_EQ(game.Count(E::GameOver), 0) << "falling at " << speed;
    }
}

}  // namespace
