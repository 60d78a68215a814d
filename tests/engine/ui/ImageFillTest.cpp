/*
 * Checks the pieces BuildFill cuts from a rectangle and its texture rectangle, then the quads a
 * Canvas queues for a filled UiImage. The piece tests share one fixed rectangle and compare areas,
 * positions and texture coordinates with values worked out here, apart from BuildFill. The canvas
 * test changes one image between draws and clears the queue each time, so that its counts cover
 * the latest draw alone. The last test checks only the rectangle an image chooses when it keeps
 * its picture's proportions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "engine/Runtime.h"
#include "engine/render/RenderQueue.h"
#include "engine/ui/ImageFill.h"
#include "engine/ui/UiImage.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace engine;

namespace {

const Rect kRect{-100, -50, 200, 100};  // a widget's own space: pivot at the centre
// Only part of the texture, u 0.25 to 0.75 and v 0.5 to 0.75, so a fill that assumed the full 0 to
// 1 range would fail.
const Rect kUv{0.25f, 0.5f, 0.5f, 0.25f};

// Where a point of the rectangle falls in the texture (v runs down from the top row).
Vec2 UvAt(Vec2 p) {
    // The rectangle's y runs up while v runs down, hence the 1 minus: the top left corner (-100,
    // 50) maps to (0.25, 0.5) and the bottom right (100, -50) to (0.75, 0.75).
    return {kUv.x + (p.x - kRect.x) / kRect.w * kUv.w, kUv.y + (1 - (p.y - kRect.y) / kRect.h) * kUv.h};
}

// Every piece must map the picture without distorting it: each corner's texture
// coordinate (as the renderer assigns it from the piece's uv rectangle) is the one
// the whole picture has at that point.
void ExpectUndistorted(const std::vector<FillPiece>& pieces) {
    for (const FillPiece& p : pieces) {
        // Corner order is top left, top right, bottom right, bottom left.
        const Vec2 assigned[4] = {{p.uv.x, p.uv.y}, {p.uv.x + p.uv.w, p.uv.y},
                                  {p.uv.x + p.uv.w, p.uv.y + p.uv.h}, {p.uv.x, p.uv.y + p.uv.h}};
        // A triangle repeats its third corner as the fourth, so the fourth texture coordinate has
        // no point of its own to match.
        int corners = p.triangle ? 3 : 4;
        for (int i = 0; i < corners; ++i) {
            Vec2 expected = UvAt(p.corners[i]);
            EXPECT_NEAR(assigned[i].x, expected.x, 1e-5) << "corner " << i;
            EXPECT_NEAR(assigned[i].y, expected.y, 1e-5) << "corner " << i;
        }
        if (p.triangle) {
            EXPECT_EQ(p.corners[3], p.corners[2]);
        }
    }
}

// Overlapping pieces count twice, so an overlap shows up as too much area.
float TotalArea(const std::vector<FillPiece>& pieces) {
    float a = 0;
    for (const FillPiece& p : pieces) a += p.Area();
    return a;
}

struct FillCase {
    FillMethod method;
    FillOrigin origin;
    bool clockwise;
    float amount;
    float areaFraction;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a case, instead of
// dumping the struct's bytes.
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << "method " << int(c.method) << " origin " << int(c.origin) << (c.clockwise ? " clockwise" : " counter")
        << " amount " << c.amount;
}

class ImageFillCases : public ::testing::TestWithParam<FillCase> {};

TEST_P(ImageFillCases, FilledAreaFollowsTheAmountWithoutDistortingThePicture) {
    const FillCase& c = GetParam();
    std::vector<FillPiece> pieces;
    BuildFill(kRect, kUv, c.method, c.amount, c.origin, c.clockwise, pieces);
    // The whole rectangle is 20000 square units, so a fraction of 0.2 expects 4000.
    EXPECT_NEAR(TotalArea(pieces), c.areaFraction * kRect.w * kRect.h, 1e-2);
    ExpectUndistorted(pieces);
    for (const FillPiece& p : pieces)
        for (const Vec2& v : p.corners) {
            // Area alone would not notice a piece of the right size in the wrong place.
            EXPECT_GE(v.x, kRect.x - 1e-4);
            EXPECT_LE(v.x, kRect.x + kRect.w + 1e-4);
            EXPECT_GE(v.y, kRect.y - 1e-4);
            EXPECT_LE(v.y, kRect.y + kRect.h + 1e-4);
        }
}

// With method None the amount is ignored and the whole picture is expected. Radial amounts follow
// the rectangle's diagonals, not equal angles: at 0.125 the sweep must reach the top right corner,
// a triangle of 100 by 50 halved, 2500 or one eighth of 20000. A true 45 degree ray would cover
// only 1250.
INSTANTIATE_TEST_SUITE_P(
    FillMethods, ImageFillCases,
    ::testing::Values(
        FillCase{FillMethod::None, FillOrigin::Left, true, 0.3f, 1},
        FillCase{FillMethod::Horizontal, FillOrigin::Left, true, 0.5f, 0.5f},
        FillCase{FillMethod::Horizontal, FillOrigin::Right, true, 0.2f, 0.2f},
        FillCase{FillMethod::Horizontal, FillOrigin::Left, true, 1.5f, 1},   // clamped
        FillCase{FillMethod::Horizontal, FillOrigin::Left, true, -1, 0},
        FillCase{FillMethod::Vertical, FillOrigin::Bottom, true, 0.75f, 0.75f},
        FillCase{FillMethod::Vertical, FillOrigin::Top, true, 0.1f, 0.1f},
        // Radial fills cover exactly k/8 of the picture at the diagonals and axes.
        FillCase{FillMethod::Radial360, FillOrigin::Top, true, 0.125f, 0.125f},
        FillCase{FillMethod::Radial360, FillOrigin::Top, true, 0.25f, 0.25f},
        FillCase{FillMethod::Radial360, FillOrigin::Top, false, 0.375f, 0.375f},
        FillCase{FillMethod::Radial360, FillOrigin::Bottom, true, 0.625f, 0.625f},
        FillCase{FillMethod::Radial360, FillOrigin::Left, false, 0.875f, 0.875f},
        FillCase{FillMethod::Radial360, FillOrigin::Right, true, 1, 1},
        FillCase{FillMethod::Radial360, FillOrigin::Top, true, 0, 0}));

TEST(ImageFill, HorizontalFillKeepsTheLeftPartAndItsTexture) {
    std::vector<FillPiece> pieces;
    BuildFill(kRect, kUv, FillMethod::Horizontal, 0.25f, FillOrigin::Left, true, pieces);
    ASSERT_EQ(pieces.size(), 1u);
    // A quarter of the width 200 is 50, so the right edge lies at x -50. The texture width shrinks
    // by the same quarter, from 0.5 to 0.125, while its left edge stays.
    EXPECT_NEAR(pieces[0].corners[1].x, kRect.x + 50, 1e-4);
    EXPECT_NEAR(pieces[0].uv.w, kUv.w * 0.25f, 1e-6);
    EXPECT_NEAR(pieces[0].uv.x, kUv.x, 1e-6);
}

TEST(ImageFill, RadialSweepStartsAtItsOriginAndTurnsTheChosenWay) {
    Vec2 c = kRect.center();
    // sx and sy are the signs of x and y in that quarter, seen from the centre with y up.
    struct Case { FillOrigin origin; bool clockwise; float sx, sy; };  // quarter that a quarter-fill covers
    const Case cases[] = {
        {FillOrigin::Top, true, 1, 1},      // from twelve o'clock towards three
        {FillOrigin::Top, false, -1, 1},
        {FillOrigin::Right, true, 1, -1},
        {FillOrigin::Bottom, true, -1, -1},
        {FillOrigin::Left, false, -1, -1},
    };
    for (const Case& k : cases) {
        std::vector<FillPiece> pieces;
        BuildFill(kRect, kUv, FillMethod::Radial360, 0.25f, k.origin, k.clockwise, pieces);
        // With no pieces the loops below would check nothing and pass.
        ASSERT_FALSE(pieces.empty());
        for (const FillPiece& p : pieces)
            for (const Vec2& v : p.corners) {
                // Multiplying by the sign turns the expected quarter into the positive one. The
                // small tolerance admits points on the axes.
                EXPECT_GE((v.x - c.x) * k.sx, -1e-4);
                EXPECT_GE((v.y - c.y) * k.sy, -1e-4);
            }
    }
}

TEST(ImageFill, RadialAreaGrowsSteadilyWithTheAmount) {
    // Starting below zero lets the empty fill at i = 0 pass the comparison.
    float previous = -1;
    for (int i = 0; i <= 64; ++i) {
        std::vector<FillPiece> pieces;
        // Steps of 1/64 also land between the axes and diagonals, where the cut crosses an edge
        // partway.
        BuildFill(kRect, kUv, FillMethod::Radial360, float(i) / 64, FillOrigin::Top, true, pieces);
        ExpectUndistorted(pieces);
        float area = TotalArea(pieces);
        // The slack absorbs rounding, so this catches an area that shrinks, not one that stands
        // still.
        EXPECT_GT(area, previous - 1e-3) << i;
        previous = area;
    }
    EXPECT_NEAR(previous, kRect.w * kRect.h, 1e-2);
}

TEST(ImageFill, FillAmountClipsTheDrawnQuad) {
    Runtime runtime;
    Canvas& canvas = uitest::MakeCanvas("Canvas");  // 0.5 window pixels per canvas unit
    GameObject* bar = uitest::MakePanel(&canvas.gameObject(), "Bar", {0, 0}, {400, 40});
    auto* image = bar->GetComponent<UiImage>();
    image->fillMethod = FillMethod::Horizontal;
    image->fillAmount = 0.5f;
    RenderQueue queue;
    canvas.Draw(queue);
    ASSERT_EQ(queue.overlay().size(), 1u);
    const Quad& q = queue.overlay()[0];
    // The bar spans x 170..370 in the window; half of it is drawn.
    EXPECT_NEAR(q.corners[0].x, 170, 1e-3);
    // 400 canvas units are 200 window pixels, and half of those end at 170 + 100.
    EXPECT_NEAR(q.corners[1].x, 270, 1e-3);
    EXPECT_NEAR(q.corners[0].y, 470, 1e-3);  // the top edge, window y down
    // The last corner is the bottom left: 40 units high gives 20 pixels below 470.
    EXPECT_NEAR(q.corners[3].y, 490, 1e-3);
    EXPECT_NEAR(q.uv.w, 0.5f, 1e-6);

    image->fillMethod = FillMethod::Radial360;
    image->fillAmount = 0.3f;
    queue.Clear();
    canvas.Draw(queue);
    // A radial fill has a slanted edge, which one quad with an upright uv rectangle cannot draw
    // undistorted.
    EXPECT_GT(queue.overlay().size(), 1u);
    image->fillAmount = 0;
    queue.Clear();
    canvas.Draw(queue);
    // An empty fill must queue nothing, not a quad of zero width.
    EXPECT_TRUE(queue.overlay().empty());
}

TEST(ImageFill, PreservedAspectCentresThePicture) {
    Runtime runtime;
    Canvas& canvas = uitest::MakeCanvas("Canvas");
    auto* image = uitest::MakePanel(&canvas.gameObject(), "Icon", {0, 0}, {400, 100})->GetComponent<UiImage>();
    // The picture is twice as wide as high. In a 400 by 100 space the height is the limit, so it
    // is drawn 200 by 100, leaving 100 free on each side: x starts at -200 + 100.
    Image picture(64, 32);
    image->sprite = Sprite::FromTexture(Textures::Add("Icon", picture));
    image->preserveAspect = true;
    Rect drawn = image->DrawnRect({-200, -50, 400, 100});
    EXPECT_NEAR(drawn.w, 200, 1e-4);
    EXPECT_NEAR(drawn.h, 100, 1e-4);
    EXPECT_NEAR(drawn.x, -100, 1e-4);
}

}  // namespace
