#include <gtest/gtest.h>

#include <ostream>

#include "engine/Runtime.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace engine;

namespace {

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    EXPECT_NEAR(actual.w, expected.w, 1e-3);
    EXPECT_NEAR(actual.h, expected.h, 1e-3);
}

class UiRectTest : public ::testing::Test {
protected:
    Runtime runtime;
};

struct ScreenCase {
    int width, height;
    Rect pinned;     // a 200 x 100 widget pinned to the centre, offset (100, 200)
    Rect stretched;  // anchors (0,0)-(1,0.5), pivot (0,1), offset (20,-10), size delta (-40,-20)
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class UiRectAtScreenSize : public UiRectTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(UiRectAtScreenSize, AnchorsPivotAndSizeGiveTheScreenRectangle) {
    const ScreenCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    Canvas& canvas = uitest::MakeCanvas("Canvas");
    GameObject* pinned = uitest::MakeWidget(&canvas.gameObject(), "Pinned", {100, 200}, {200, 100});
    GameObject* stretched = uitest::MakeWidget(&canvas.gameObject(), "Stretched", {20, -10}, {-40, -20});
    auto* s = stretched->GetComponent<UiRect>();
    s->SetAnchors({0, 0}, {1, 0.5f});
    s->pivot = {0, 1};

    ExpectRect(pinned->GetComponent<UiRect>()->ScreenRect(), c.pinned);
    ExpectRect(s->ScreenRect(), c.stretched);
    Vec2 center = pinned->GetComponent<UiRect>()->ScreenCenter();
    EXPECT_NEAR(center.x, c.pinned.x + c.pinned.w / 2, 1e-3);
    EXPECT_NEAR(center.y, c.pinned.y + c.pinned.h / 2, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    TwoScreens, UiRectAtScreenSize,
    ::testing::Values(
        // Half the reference: 0.5 pixels per canvas unit, canvas 1080 x 1920.
        ScreenCase{540, 960, {270, 355, 100, 50}, {10, 485, 520, 470}},
        // A taller phone: width matches at 1, the canvas is 2400 units tall.
        ScreenCase{1080, 2400, {540, 950, 200, 100}, {20, 1210, 1040, 1180}}));

TEST_F(UiRectTest, ScaleModesFitTheReferenceOrBlendBothSides) {
    Vec2 reference{1080, 1920};
    struct Case { Vec2 window; CanvasScaleMode mode; float match; float scale; };
    const Case cases[] = {
        {{540, 960}, CanvasScaleMode::Fit, 0, 0.5f},
        {{1080, 2400}, CanvasScaleMode::Fit, 0, 1.0f},        // tall: width decides
        {{1920, 1080}, CanvasScaleMode::Fit, 0, 0.5625f},     // wide: height decides
        {{1920, 1080}, CanvasScaleMode::MatchWidthOrHeight, 0, 1920.0f / 1080.0f},
        {{1920, 1080}, CanvasScaleMode::MatchWidthOrHeight, 1, 0.5625f},
        {{1920, 1080}, CanvasScaleMode::MatchWidthOrHeight, 0.5f, 1.0f},  // sqrt(1.778 * 0.5625)
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Canvas::ScaleFor(c.window, reference, c.mode, c.match), c.scale, 1e-4)
            << c.window.x << "x" << c.window.y << " match " << c.match;

    Screen::SetSize(1920, 1080);
    Canvas& canvas = uitest::MakeCanvas("Canvas");
    EXPECT_NEAR(canvas.size().x, 1920 / 0.5625f, 1e-2);
    EXPECT_NEAR(canvas.size().y, 1920, 1e-3);
}

TEST_F(UiRectTest, ChildIsLaidOutInsideItsParent) {
    Canvas& canvas = uitest::MakeCanvas("Canvas");  // 540 x 960 window, canvas 1080 x 1920
    GameObject* parent = uitest::MakeWidget(&canvas.gameObject(), "Parent", {0, 0}, {400, 400});
    parent->GetComponent<UiRect>()->pivot = {0, 0};  // bottom-left at the centre of the window
    GameObject* child = uitest::MakeWidget(parent, "Corner", {-10, -10}, {50, 50});
    auto* r = child->GetComponent<UiRect>();
    r->SetAnchors({1, 1}, {1, 1});
    r->pivot = {1, 1};
    // Canvas x 880..930, y 1300..1350, so pixels x 440..465, y 960-675..960-650.
    ExpectRect(r->ScreenRect(), {440, 285, 25, 25});
    EXPECT_NEAR(r->size().x, 50, 1e-4);

    // Stretching the child with the parent follows the parent's size.
    r->Stretch();
    EXPECT_NEAR(r->rect().w, 400, 1e-4);
    r->SetSize({100, 30});
    EXPECT_NEAR(r->sizeDelta.x, -300, 1e-4);
    EXPECT_NEAR(r->rect().h, 30, 1e-4);
}

TEST_F(UiRectTest, ScaleAndRotationOfTheTransformActAboutThePivot) {
    Canvas& canvas = uitest::MakeCanvas("Canvas");
    GameObject* w = uitest::MakeWidget(&canvas.gameObject(), "Popup", {0, 0}, {200, 100});
    auto* r = w->GetComponent<UiRect>();
    Vec2 before = r->ScreenCenter();

    w->transform().localScale = {2, 2, 1};
    ExpectRect(r->ScreenRect(), {170, 430, 200, 100});
    EXPECT_NEAR(r->ScreenCenter().x, before.x, 1e-3);

    w->transform().localScale = {1, 1, 1};
    w->transform().localEulerAngles.z = 90;
    Rect turned = r->ScreenRect();
    EXPECT_NEAR(turned.w, 50, 1e-3);
    EXPECT_NEAR(turned.h, 100, 1e-3);
    EXPECT_TRUE(r->ContainsScreenPoint({before.x, before.y + 45}));   // along the turned long side
    EXPECT_FALSE(r->ContainsScreenPoint({before.x + 45, before.y}));  // outside the turned short side

    // A negative scale mirrors about the pivot, as the mirrored challenge list does.
    w->transform().localEulerAngles.z = 0;
    r->pivot = {0, 0.5f};
    w->transform().localScale = {-1, 1, 1};
    Rect mirrored = r->ScreenRect();
    EXPECT_NEAR(mirrored.x + mirrored.w, 270, 1e-3);
    EXPECT_NEAR(mirrored.w, 100, 1e-3);
}

TEST_F(UiRectTest, CornersRunFromBottomLeftClockwiseInWindowPixels) {
    Canvas& canvas = uitest::MakeCanvas("Canvas");
    auto* r = uitest::MakeWidget(&canvas.gameObject(), "W", {0, 0}, {200, 100})->GetComponent<UiRect>();
    auto c = r->ScreenCorners();
    // Window y grows downwards: the bottom-left corner has the larger y.
    EXPECT_NEAR(c[0].x, 220, 1e-3); EXPECT_NEAR(c[0].y, 505, 1e-3);
    EXPECT_NEAR(c[1].x, 220, 1e-3); EXPECT_NEAR(c[1].y, 455, 1e-3);
    EXPECT_NEAR(c[2].x, 320, 1e-3); EXPECT_NEAR(c[2].y, 455, 1e-3);
    EXPECT_NEAR(c[3].x, 320, 1e-3); EXPECT_NEAR(c[3].y, 505, 1e-3);
}

}  // namespace

// A phone's notch and rounded corners: widgets anchored to the window's edges
// keep inside the safe area, and without insets nothing moves.
TEST_F(UiRectTest, EdgeAnchoredWidgetsKeepInsideTheSafeArea) {
    Screen::SetSize(1080, 2400);
    Canvas& canvas = uitest::MakeCanvas("Canvas");
    GameObject* corner = uitest::MakeWidget(&canvas.gameObject(), "TopRight", {-10, -10}, {100, 100});
    auto* rect = corner->GetComponent<UiRect>();
    rect->SetAnchors({1, 1}, {1, 1});
    rect->pivot = {1, 1};
    GameObject* fill = uitest::MakeFullPanel(&canvas.gameObject(), "Fill");
    float k = canvas.scaleFactor();

    Rect before = rect->ScreenRect();
    ExpectRect(before, {1080 - 110 * k, 10 * k, 100 * k, 100 * k});

    Screen::SetSafeInsets({30, 120, 40, 90});
    ExpectRect(rect->ScreenRect(), {1080 - 40 - 110 * k, 120 + 10 * k, 100 * k, 100 * k});
    ExpectRect(fill->GetComponent<UiRect>()->ScreenRect(), {30, 120, 1080 - 70, 2400 - 210});

    Screen::SetSafeInsets({-5, 0, 0, 0});  // nonsense from a page reads as none
    ExpectRect(rect->ScreenRect(), before);
}
