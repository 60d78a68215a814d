/*
 * Checks a sprite that is shown fully when a game starts and fades out once the menu comes back.
 * NewGame and BackToMenu switch the component off and on, and while it is enabled each tick lowers
 * the sprite's alpha. The tests advance the runtime frame by frame and read the alpha.
 */
#include <gtest/gtest.h>

#include "effects/FadingSprite.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/render/SpriteRenderer.h"

using engine::GameObject;

namespace {

constexpr float FRAME = 1.0f / 60;

class FadingSpriteTest : public ::testing::Test {
protected:
    FadingSpriteTest() {
        GameObject* o = GameObject::Create("Shadow");
        // The renderer goes on first, because FadingSprite picks it up from its own object.
        sprite = &o->AddComponent<engine::SpriteRenderer>();
        fading = &o->AddComponent<FadingSprite>();
    }
    float Alpha() const { return sprite->color.a; }
    void Run(int frames) {
        for (int k = 0; k < frames; ++k) runtime.Tick(FRAME);
    }

    engine::Runtime runtime;
    engine::SpriteRenderer* sprite = nullptr;
    FadingSprite* fading = nullptr;
};

TEST_F(FadingSpriteTest, StaysPutUntilTheMenuComesBack) {
    EXPECT_EQ(fading->Sprite(), sprite);
    EXPECT_FALSE(fading->enabled());
    // A value that is neither 0 nor 1, so a change in either direction would show.
    sprite->color.a = 0.4f;
    Run(30);
    EXPECT_FLOAT_EQ(Alpha(), 0.4f);
    Neuron::NewGame(nullptr);
    EXPECT_FLOAT_EQ(Alpha(), 1);  // fully shown during the run
    Run(30);
    EXPECT_FLOAT_EQ(Alpha(), 1);
}

TEST_F(FadingSpriteTest, FadesOutOverOneSecondOfGameTimeThenStops) {
    Neuron::NewGame(nullptr);
    Neuron::BackToMenu();
    EXPECT_TRUE(fading->enabled());
    // 30 frames of 1/60 second are half a second, hence half the alpha.
    Run(30);
    EXPECT_NEAR(Alpha(), 0.5f, 1e-4f);
    // One frame more than the remaining 30, so rounding in the summed frame times can't leave a
    // trace of alpha.
    Run(31);
    EXPECT_EQ(Alpha(), 0);
    EXPECT_FALSE(fading->enabled());
}

TEST_F(FadingSpriteTest, FollowsGameTimeNotTheWallClock) {
    Neuron::BackToMenu();
    // At double speed 15 frames make 15 / 60 * 2 = 0.5 seconds of game time.
    runtime.clock.timeScale = 2;
    Run(15);
    EXPECT_NEAR(Alpha(), 0.5f, 1e-4f);
}

TEST_F(FadingSpriteTest, AnAlreadyClearSpriteStopsOnTheFirstFrame) {
    sprite->color.a = 0;
    Neuron::BackToMenu();
    Run(1);
    EXPECT_EQ(Alpha(), 0);
    EXPECT_FALSE(fading->enabled());
}

TEST_F(FadingSpriteTest, ANewGameDuringTheFadeShowsItFullyAgain) {
    Neuron::BackToMenu();
    // A third of a second, which leaves the alpha at about two thirds.
    Run(20);
    ASSERT_LT(Alpha(), 1);
    // Has to stop the fade as well as reset the alpha. Otherwise the ten frames below would lower
    // it again.
    Neuron::NewGame(nullptr);
    EXPECT_FALSE(fading->enabled());
    EXPECT_FLOAT_EQ(Alpha(), 1);
    Run(10);
    EXPECT_FLOAT_EQ(Alpha(), 1);
}

}  // namespace
