/*
 * Checks two full-screen picture filters on a small scene: one camera that carries both, one
 * challenge flagged as pixelated and one not. The tests drive Pixelization through Neuron's game
 * events and Negative through its own switch. They then compare what each filter says of itself
 * with the filters the camera really collects, told apart by shader name.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Challenge.h"
#include "effects/Negative.h"
#include "effects/Pixelization.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFilter.h"
#include "engine/render/NegativeFilter.h"
#include "engine/render/PixelateFilter.h"
#include "scenes/BallLooks.h"

using engine::GameObject;

namespace {

class ScreenFilterTest : public ::testing::Test {
protected:
    ScreenFilterTest() {
        runtime.BeginConstruction();
        camera = &GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        // The camera has to exist first, since the filters are built on its object.
        BuildScreenFilters(camera->gameObject());
        pixel = MakeChallenge("Challenge 1", true);
        plain = MakeChallenge("Challenge 2", false);
        runtime.EndConstruction();
    }
    Challenge* MakeChallenge(const char* name, bool pixelated) {
        Challenge& c = GameObject::Create(name)->AddComponent<Challenge>();
        c.completeName = name;
        c.pixel = pixelated;
        return &c;
    }
    // The filters the camera runs over its picture.
    std::vector<engine::ImageFilter*> Running() const {
        std::vector<engine::ImageFilter*> out;
        camera->CollectFilters(out);
        return out;
    }
    // Asks the camera rather than the filter's own flag, so a filter that says it is on but never
    // reaches the picture is caught.
    bool Runs(const std::string& shader) const {
        for (auto* f : Running())
            if (f->material().shader() == shader) return true;
        return false;
    }

    engine::Runtime runtime;
    engine::Camera* camera = nullptr;
    Challenge* pixel = nullptr;
    Challenge* plain = nullptr;
};

TEST_F(ScreenFilterTest, BothFiltersStartOff) {
    ASSERT_NE(Pixelization::i, nullptr);
    ASSERT_NE(Negative::i, nullptr);
    EXPECT_TRUE(Running().empty());
    EXPECT_FALSE(Pixelization::i->IsOn());
    EXPECT_FALSE(Negative::i->IsOn());
}

TEST_F(ScreenFilterTest, PixelationIsOnExactlyForAPixelChallenge) {
    struct Step { Challenge* challenge; bool on; };
    // Decided anew at every new game, whatever came before.
    for (Step s : {Step{pixel, true}, Step{pixel, true}, Step{nullptr, false}, Step{pixel, true},
                   Step{plain, false}, Step{plain, false}}) {
        // All steps share one scene, so their order matters. Pixel twice in a row would catch a
        // toggle, and null (endless) or plain after pixel would catch a state left over.
        Neuron::NewGame(s.challenge);
        EXPECT_EQ(Pixelization::i->IsOn(), s.on) << (s.challenge ? s.challenge->completeName : "endless");
        EXPECT_EQ(Runs("Pixelate"), s.on);
        EXPECT_FALSE(Runs("Negative"));
    }
}

TEST_F(ScreenFilterTest, PixelationKeepsItsStateUntilTheNextNewGame) {
    Neuron::NewGame(pixel);
    Neuron::GameOver(GameOverType::Fail);
    Neuron::BackToMenu();
    for (int k = 0; k < 5; ++k) runtime.Tick(1.0f / 60);
    EXPECT_TRUE(Pixelization::i->IsOn());
}

TEST_F(ScreenFilterTest, NegativeFollowsOnlyItsSwitchAndTakesTheInterfaceAlong) {
    Negative::i->Switch(true);
    EXPECT_TRUE(Runs("Negative"));
    EXPECT_TRUE(camera->filterOverlay);
    // These two games turn pixelation on and off again; Negative has to stay on through both.
    Neuron::NewGame(pixel);
    Neuron::NewGame(nullptr);
    EXPECT_TRUE(Negative::i->IsOn());
    Negative::i->Switch(false);
    EXPECT_FALSE(Runs("Negative"));
    EXPECT_FALSE(camera->filterOverlay);
}

}  // namespace
