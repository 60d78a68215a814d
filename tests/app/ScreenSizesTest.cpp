// The game on every window shape from 9:21 portrait to 21:9 landscape: the
// world fills the screen on the menu and in a run, with no part of the window
// left to the clear colour, and a resize mid-run is covered at once while what
// shapes the run waits for the next one. Pictures go to test-output/sizes/.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "run/GameCamera.h"
#include "tests/helpers/GameHarness.h"
#include "tests/helpers/OffscreenPictures.h"

namespace {

// Nothing in the game's art is this colour: where it shows, nothing was drawn.
const engine::Color UNCOVERED{1, 0, 1, 1};

bool IsUncovered(engine::Color c) { return c.r > 0.9f && c.g < 0.1f && c.b > 0.9f; }

// Pixels of the picture's outer frame (every pixel of the two outermost rows
// and columns) left to the clear colour.
int UncoveredAtTheEdges(const engine::Image& image) {
    int n = 0;
    for (int x = 0; x < image.width; ++x)
        for (int y : {0, 1, image.height - 2, image.height - 1}) n += IsUncovered(image.At(x, y));
    for (int y = 2; y < image.height - 2; ++y)
        for (int x : {0, 1, image.width - 2, image.width - 1}) n += IsUncovered(image.At(x, y));
    return n;
}

struct Shape {
    const char* name;
    int width, height;
};

class ScreenSizes : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        const Shape& s = GetParam();
        engine::Screen::SetSize(s.width, s.height);
        game = std::make_unique<GameHarness>(4);
        try {
            pictures = std::make_unique<OffscreenPictures>(game->runtime, s.width, s.height);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no offscreen OpenGL context: " << e.what();
        }
        game->Tick();
        engine::Camera::main()->backgroundColor = UNCOVERED;
    }
    void TearDown() override {
        pictures.reset();
        game.reset();
    }
    engine::Image Shoot(const std::string& what) {
        game->Tick();
        return OffscreenPictures::Keep("sizes", what + "-" + GetParam().name);
    }
    void PlayAFewHoops() {
        game->PressPlay();
        game->Tap();
        game->Tick();
        for (int k = 0; k < 3; ++k) ASSERT_TRUE(game->Drop()) << "hoop " << k;
        game->Tick(20);
    }

    std::unique_ptr<GameHarness> game;
    std::unique_ptr<OffscreenPictures> pictures;
};

TEST_P(ScreenSizes, TheWorldFillsTheMenuAndARunToEveryEdge) {
    game->Tick(90);  // the menu at rest
    engine::Image menu = Shoot("menu");
    ASSERT_EQ(menu.width, GetParam().width);
    ASSERT_EQ(menu.height, GetParam().height);
    EXPECT_EQ(UncoveredAtTheEdges(menu), 0) << "menu";
    PlayAFewHoops();
    EXPECT_EQ(UncoveredAtTheEdges(Shoot("run")), 0) << "run";
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenSizes,
                         ::testing::Values(Shape{"540x960", 540, 960}, Shape{"1080x2400", 1080, 2400},
                                           Shape{"1920x1080", 1920, 1080}, Shape{"960x540", 960, 540},
                                           Shape{"540x1260", 540, 1260}, Shape{"1260x540", 1260, 540}),
                         [](const auto& info) { return std::string(info.param.name); });

class WindowResize : public ScreenSizes {};

TEST_P(WindowResize, MidRunOnlyThePictureChangesAndTheNextRunTakesTheNewShape) {
    PlayAFewHoops();
    float ahead = GameCamera::i->GetUpperBound() - GameCamera::i->transform().position().x;
    float size = GameCamera::i->GetCamera()->orthographicSize;
    pictures->window().SetSize(1920, 1080);
    EXPECT_EQ(UncoveredAtTheEdges(Shoot("resized-run")), 0) << "the wider window is covered at once";
    game->Tick(30);
    EXPECT_EQ(UncoveredAtTheEdges(Shoot("resized-run")), 0) << "and stays covered while playing";
    EXPECT_FLOAT_EQ(GameCamera::i->GetUpperBound() - GameCamera::i->transform().position().x, ahead)
        << "hoops are laid out as far ahead as when the run started";
    EXPECT_FLOAT_EQ(GameCamera::i->GetCamera()->orthographicSize, size);

    game->PutBall({GameCamera::i->transform().position().x, -8}, {0, -10});
    ASSERT_TRUE(game->TickUntil([] { return App::GetState() == App::State::GameOver; }, 120));
    game->DeclineContinue();
    ASSERT_TRUE(game->TickUntil([] { return App::GetState() == App::State::Menu; }, 300));
    game->PressPlay();
    EXPECT_NEAR(GameCamera::i->GetUpperBound() - GameCamera::i->transform().position().x, 10 * 1920.0f / 1080, 1e-3)
        << "the next run lays hoops out to the new edge";
    EXPECT_FLOAT_EQ(GameCamera::i->GetCamera()->orthographicSize, 10);
}

INSTANTIATE_TEST_SUITE_P(FromATallWindow, WindowResize, ::testing::Values(Shape{"1080x2400", 1080, 2400}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
