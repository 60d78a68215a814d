/*
 * Checks the camera's conversions between screen, viewport and world, the choice of the main
 * camera, and the image filters attached to it. Each test gets a new Runtime with one camera that
 * shows 20 units in height. On the default screen of 540 x 960 pixels that makes 48 pixels a unit,
 * from which most expected numbers follow. Screen y grows downward and world y upward.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/NegativeFilter.h"
#include "engine/render/PixelateFilter.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class CameraTest : public ::testing::Test {
protected:
    Runtime runtime;
    Camera* camera = nullptr;
    void SetUp() override {
        GameObject* o = GameObject::Create("Main Camera");
        camera = &o->AddComponent<Camera>();
        // This is half the visible height: 2 * 10 units fill 960 pixels.
        camera->orthographicSize = 10;
    }
};

TEST_F(CameraTest, ScreenDefaultsToPortraitAndResetsAtShutdown) {
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    Screen::SetSize(1080, 1920);
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_NEAR(camera->aspect(), 0.5625f, 1e-6f);
}

// The screen size is shared by all tests, so it is right here only if the end of one Runtime or
// the start of the next restores it.
TEST_F(CameraTest, ScreenSizeIsBackToDefaultInTheNextRuntime) {
    // Follows the test above, which changed it.
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCamera) {
    EXPECT_EQ(Camera::main(), camera);
    auto& second = GameObject::Create("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    // A camera on an inactive object does not count, just like a disabled one. With none left the
    // answer is null, not the last camera used.
    second.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

struct ScreenCase { Vec2 screen; Vec2 world; };

TEST_F(CameraTest, ScreenAndWorldPointsConvertBothWays) {
    camera->transform().localPosition = {3, -2, -10};
    // 540 x 960 pixels show 11.25 x 20 units around (3, -2).
    const ScreenCase cases[] = {
        {{270, 480}, {3, -2}},             // centre
        {{0, 0}, {3 - 5.625f, -2 + 10}},   // top-left
        {{540, 960}, {3 + 5.625f, -12}},   // bottom-right
        {{540, 0}, {8.625f, 8}},           // top-right
    };
    for (const auto& c : cases) {
        ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world);
        // The tolerance is wider here because the result is in pixels, and one unit is 48 of them.
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, 1e-2f);
    }
    // Viewport y grows upward, unlike screen y, so (1, 1) is the top-right corner.
    ExpectNear(camera->ViewportToWorldPoint({1, 1}), {8.625f, 8});
}

TEST_F(CameraTest, ShakenViewportShiftsTheWorldOnScreen) {
    Vec2 before = camera->WorldToScreenPoint({1, 1});
    camera->rect = {0.02f, -0.01f, 1, 1};
    Vec2 after = camera->WorldToScreenPoint({1, 1});
    // The offset is a fraction of the screen: 10.8 pixels to the right and -9.6 down, which means
    // up.
    ExpectNear(after - before, {0.02f * 540, -0.01f * 960}, 1e-2f);
    // A pointer on the same pixel now lands on a different world point.
    ExpectNear(camera->ScreenToWorldPoint(after), {1, 1});
}

TEST_F(CameraTest, FlipMultipliedOnTheRightMirrorsAboutTheCameraCentre) {
    camera->transform().localPosition = {4, 0, 0};
    Vec2 left = camera->WorldToScreenPoint({2, 1});
    // The flip works in the camera's own space, where the camera is the origin. The point lies 2
    // units left of it, at pixel 270 - 96 = 174, and moves to 540 - 174 = 366.
    camera->SetProjectionMatrix(camera->projectionMatrix() * Mat4::Scale(-1, 1, 1));
    EXPECT_TRUE(camera->hasCustomProjection());
    Vec2 mirrored = camera->WorldToScreenPoint({2, 1});
    EXPECT_NEAR(mirrored.x, 540 - left.x, 1e-2f);
    EXPECT_NEAR(mirrored.y, left.y, 1e-2f);
    ExpectNear(camera->ScreenToWorldPoint(mirrored), {2, 1});
    // A custom projection ignores size changes until it is reset.
    camera->orthographicSize = 5;
    EXPECT_NEAR(camera->WorldToScreenPoint({2, 1}).x, mirrored.x, 1e-2f);
    camera->ResetProjectionMatrix();
    // With size 5 a unit is 96 pixels and the flip is gone, so the point is at 270 - 192 = 78.
    EXPECT_NEAR(camera->WorldToScreenPoint({2, 1}).x, 270 - 2 * 270 / (5 * 0.5625f), 1e-2f);
}

TEST_F(CameraTest, RotatedCameraTurnsTheView) {
    camera->transform().localEulerAngles = {0, 0, 90};
    // Turned a quarter counter-clockwise, the camera's up is the world's -x,
    // so the world's +x lies below the centre of the screen (48 px per unit).
    Vec2 p = camera->WorldToScreenPoint({5, 0});
    EXPECT_NEAR(p.x, 270, 1e-2f);
    EXPECT_NEAR(p.y, 480 + 5 * 48, 1e-2f);
}

TEST_F(CameraTest, EnabledFiltersAreCollectedInComponentOrder) {
    auto& pixelate = camera->gameObject().AddComponent<PixelateFilter>();
    auto& negative = camera->gameObject().AddComponent<NegativeFilter>();
    std::vector<ImageFilter*> filters;
    camera->CollectFilters(filters);
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0], &pixelate);
    EXPECT_EQ(filters[1], &negative);
    pixelate.SetEnabled(false);
    // Emptied first, so that the count below comes from the second call alone.
    filters.clear();
    camera->CollectFilters(filters);
    ASSERT_EQ(filters.size(), 1u);
    EXPECT_EQ(filters[0]->material().shader(), "Negative");
}

TEST_F(CameraTest, PixelateCellsStaySquareAndAtLeastOnePixel) {
    PixelateFilter filter(54);
    filter.Prepare(540, 960);
    // 540 pixels over 54 cells make 10. The size comes from the width alone and serves both
    // directions, which keeps the cells square.
    EXPECT_FLOAT_EQ(filter.material().GetFloat("_CellSize"), 10);
    // 540 / 10000 is far below a pixel, so the lower limit of 1 applies.
    filter.cellsAcross = 10000;
    EXPECT_FLOAT_EQ(filter.CellSize(540), 1);
    // Zero cells must also give 1 and not a division by zero.
    filter.cellsAcross = 0;
    EXPECT_FLOAT_EQ(filter.CellSize(540), 1);
}

}  // namespace
