#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/art/Rasterizer.h"

using namespace engine;

namespace {

Image Draw(const std::string& text, float scale = 1) { return Rasterize(ArtRecipe::Parse(text), scale); }

int Alpha(const Image& im, int x, int y) { return im.Pixel(x, y)[3]; }

double AlphaSum(const Image& im) {
    double sum = 0;
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) sum += Alpha(im, x, y) / 255.0;
    return sum;
}

TEST(RasterizerTest, FilledCircleHasSolidCentreClearOutsideAndSoftEdge) {
    Image im = Draw("canvas 64 64\ncircle 32 32 20 fill=#ff8000\n");
    ASSERT_EQ(im.width, 64);
    ASSERT_EQ(im.height, 64);
    const uint8_t* centre = im.Pixel(32, 32);
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[1], 128);
    EXPECT_EQ(centre[2], 0);
    EXPECT_EQ(centre[3], 255);
    EXPECT_EQ(Alpha(im, 2, 2), 0);
    EXPECT_EQ(Alpha(im, 32, 5), 0);
    int partial = 0;
    for (int x = 48; x < 56; ++x)
        if (Alpha(im, x, 32) > 0 && Alpha(im, x, 32) < 255) ++partial;
    EXPECT_GE(partial, 1);
    // Along a diagonal the edge is cut at many depths.
    int alpha45 = Alpha(im, 45, 46);  // centre 19.8 px from the circle's
    EXPECT_GT(alpha45, 20);
    EXPECT_LT(alpha45, 235);
    EXPECT_NEAR(AlphaSum(im), PI * 20 * 20, PI * 20 * 20 * 0.005);
}

TEST(RasterizerTest, EdgeCoverageFollowsTheCoveredArea) {
    // A rectangle from x = 10.25 to 20.75 covers a quarter of pixel 20 and
    // three quarters of pixel 10.
    Image im = Draw("canvas 32 8\nrect 10.25 0 10.5 8 fill=#ffffff\n");
    EXPECT_NEAR(Alpha(im, 10, 4), 0.75 * 255, 1.5);
    EXPECT_EQ(Alpha(im, 15, 4), 255);
    EXPECT_NEAR(Alpha(im, 20, 4), 0.75 * 255, 1.5);
    EXPECT_EQ(Alpha(im, 9, 4), 0);
    EXPECT_EQ(Alpha(im, 21, 4), 0);
}

TEST(RasterizerTest, ShapesPastTheCanvasEdgeAreClipped) {
    Image im = Draw("canvas 16 16\nrect -10 -10 18 40 fill=#00ff00\npolygon 12 -5 40 8 12 20 fill=#0000ff\n");
    EXPECT_EQ(Alpha(im, 0, 0), 255);
    EXPECT_EQ(Alpha(im, 7, 15), 255);
    EXPECT_EQ(Alpha(im, 9, 8), 0);
    EXPECT_EQ(im.Pixel(14, 8)[2], 255);
    EXPECT_EQ(Alpha(im, 15, 8), 255);
}

// Shapes reaching past the canvas's left side, whose edges run down the mask's
// side: stepping along such an edge once wrote a hair outside the mask, before
// its first row, and corrupted memory (the fourth came from a beach ball).
TEST(RasterizerTest, EdgesPressedOntoTheMaskSideStayInsideIt) {
    struct Case { const char* shape; int x, y, alpha; };
    for (const Case& c : std::vector<Case>{
             {"circle 108 100 20", 108, 100, 255},
             {"polygon -3 0 40 20 -3 40", 0, 20, 255},
             {"path M 108 100 Q 39.5 114.6 -1.9 203 L -1.9 53 Q 61.2 48 108 100 Z", 0, 100, 255},
             {"path M 108 100 Q 39.5 114.6 -1.9 203 L -1.9 53 Q 61.2 48 108 100 Z", 0, 40, 0}}) {
        for (int round = 0; round < 8; ++round) {
            Image im = Draw(std::string("canvas 256 256\n") + c.shape + " fill=#ffffff\n");
            ASSERT_EQ(Alpha(im, c.x, c.y), c.alpha) << c.shape;
        }
    }
}

TEST(RasterizerTest, OutlineDrawnBackwardsCutsAHole) {
    Image im = Draw("canvas 40 40\n"
                    "path M 5 5 L 35 5 L 35 35 L 5 35 Z M 15 15 L 15 25 L 25 25 L 25 15 Z fill=#ffffff\n");
    EXPECT_EQ(Alpha(im, 8, 8), 255);
    EXPECT_EQ(Alpha(im, 20, 20), 0);
}

TEST(RasterizerTest, StrokeCoversHalfItsWidthEitherSideWithRoundEnds) {
    // 3 wide about y = 10: from 8.5 to 11.5, so rows 8 and 11 are half covered.
    Image im = Draw("canvas 40 20\nline 10 10 30 10 stroke=#ff0000 width=3\n");
    EXPECT_EQ(Alpha(im, 20, 9), 255);
    EXPECT_EQ(Alpha(im, 20, 10), 255);
    EXPECT_NEAR(Alpha(im, 20, 11), 128, 1);
    EXPECT_NEAR(Alpha(im, 20, 8), 128, 1);
    EXPECT_EQ(Alpha(im, 20, 7), 0);
    EXPECT_EQ(Alpha(im, 20, 12), 0);
    EXPECT_GT(Alpha(im, 8, 9), 100);   // the round end reaches past x = 10
    EXPECT_EQ(Alpha(im, 6, 10), 0);
    EXPECT_EQ(im.Pixel(20, 10)[0], 255);
}

TEST(RasterizerTest, FillThenStrokeOnTop) {
    Image im = Draw("canvas 40 40\ncircle 20 20 15 fill=#0000ff stroke=#000000 width=4\n");
    EXPECT_EQ(im.Pixel(20, 20)[2], 255);
    const uint8_t* rim = im.Pixel(35, 20);
    EXPECT_EQ(rim[3], 255);
    EXPECT_LT(rim[2], 10);
}

TEST(RasterizerTest, LinearGradientRunsAlongItsAxisInTheShapesSpace) {
    Image im = Draw("canvas 100 10\nlinear-gradient ramp 0 0 100 0 0:#000000 1:#ffffff\n"
                    "rect 0 0 100 10 fill=ramp\n");
    EXPECT_LT(im.Pixel(0, 5)[0], 5);
    EXPECT_NEAR(im.Pixel(50, 5)[0], 128, 2);
    EXPECT_GT(im.Pixel(99, 5)[0], 250);
    // Mirrored, the ramp turns round with the shape.
    Image turned = Draw("canvas 100 10\nlinear-gradient ramp 0 0 100 0 0:#000000 1:#ffffff\n"
                        "group translate=100,0 scale=-1,1\nrect 0 0 100 10 fill=ramp\nend\n");
    EXPECT_GT(turned.Pixel(0, 5)[0], 250);
    EXPECT_LT(turned.Pixel(99, 5)[0], 5);
}

TEST(RasterizerTest, RadialGradientFadesOutward) {
    Image im = Draw("canvas 64 64\nradial-gradient glow 32 32 30 0:#ffffff 1:#ffffff00\n"
                    "circle 32 32 30 fill=glow\n");
    EXPECT_GT(Alpha(im, 32, 32), 245);
    EXPECT_NEAR(Alpha(im, 47, 32), 128, 8);
    EXPECT_LT(Alpha(im, 61, 32), 12);
}

TEST(RasterizerTest, GroupTransformMovesTurnsAndScalesItsShapes) {
    Image im = Draw("canvas 64 64\ngroup translate=32,32 rotate=90 scale=2\n"
                    "rect 0 -1 10 2 fill=#ffffff\nend\n");
    // The bar from (0,-1)-(10,1) doubled and turned a quarter clockwise
    // (y down) runs from the centre straight down to y = 52.
    EXPECT_EQ(Alpha(im, 32, 45), 255);
    EXPECT_EQ(Alpha(im, 45, 32), 0);
    EXPECT_EQ(Alpha(im, 32, 20), 0);
    EXPECT_EQ(Alpha(im, 32, 55), 0);
}

TEST(RasterizerTest, SeeThroughGroupFadesAsOnePicture) {
    std::string shapes = "rect 0 0 30 20 fill=#ff0000\nrect 10 0 30 20 fill=#ff0000\n";
    Image group = Draw("canvas 40 20\ngroup opacity=0.5\n" + shapes + "end\n");
    EXPECT_NEAR(Alpha(group, 20, 10), 128, 1);  // overlap no darker than the rest
    EXPECT_NEAR(Alpha(group, 5, 10), 128, 1);
    Image each = Draw("canvas 40 20\nrect 0 0 30 20 fill=#ff0000 opacity=0.5\n"
                      "rect 10 0 30 20 fill=#ff0000 opacity=0.5\n");
    EXPECT_NEAR(Alpha(each, 20, 10), 191, 1);
}

TEST(RasterizerTest, GroupShadowIsItsSilhouetteOffsetUnderneath) {
    Image im = Draw("canvas 40 40\ngroup shadow=4,6,#00000080\nrect 10 10 10 10 fill=#ffffff\nend\n");
    EXPECT_EQ(im.Pixel(15, 15)[0], 255);  // the shape itself on top
    EXPECT_EQ(Alpha(im, 15, 15), 255);
    const uint8_t* shade = im.Pixel(22, 24);  // only the shadow reaches here
    EXPECT_EQ(shade[0], 0);
    EXPECT_NEAR(shade[3], 128, 1);
    EXPECT_EQ(Alpha(im, 12, 8), 0);
}

TEST(RasterizerTest, ErasingShapeCutsAHoleInItsGroupOnly) {
    Image top = Draw("canvas 40 20\nrect 0 0 40 20 fill=#0000ff\ncircle 10 10 5 fill=#000 mode=erase\n");
    EXPECT_EQ(Alpha(top, 10, 10), 0);
    EXPECT_EQ(Alpha(top, 30, 10), 255);
    Image grouped = Draw("canvas 40 20\nrect 0 0 40 20 fill=#0000ff\n"
                         "group shadow=3,3,#00000000\nrect 0 0 20 20 fill=#ffffff\n"
                         "circle 10 10 5 fill=#000 mode=erase\nend\n");
    const uint8_t* hole = grouped.Pixel(10, 10);
    EXPECT_EQ(hole[3], 255);
    EXPECT_EQ(hole[2], 255);  // the blue underneath shows through
    EXPECT_EQ(hole[0], 0);
    EXPECT_EQ(grouped.Pixel(2, 2)[0], 255);
}

TEST(RasterizerTest, TranslucentPaintBlendsInStraightAlpha) {
    Image im = Draw("canvas 10 10\nrect 0 0 10 10 fill=#0000ff\nrect 0 0 10 10 fill=#ff000080\n");
    const uint8_t* p = im.Pixel(5, 5);
    EXPECT_NEAR(p[0], 128, 1);
    EXPECT_NEAR(p[2], 127, 1);
    EXPECT_EQ(p[3], 255);
    Image alone = Draw("canvas 10 10\nrect 0 0 10 10 fill=#ff000080\n");
    EXPECT_EQ(alone.Pixel(5, 5)[0], 255);  // colour kept whole, alpha apart
    EXPECT_EQ(alone.Pixel(5, 5)[3], 128);
}

TEST(RasterizerTest, WrappedCanvasTilesSideways) {
    Image im = Draw("canvas 64 32 wrap=x\ncircle 2 16 10 fill=#ffffff\n");
    EXPECT_EQ(Alpha(im, 62, 16), 255);  // the part left of x = 0 comes back on the right
    EXPECT_EQ(Alpha(im, 30, 16), 0);
    for (int y = 0; y < 32; ++y) {
        // Column 63 continues into column 0 of the next tile: the circle's
        // coverage left of its centre grows steadily toward it.
        EXPECT_LE(Alpha(im, 63, y), Alpha(im, 0, y) + 1) << y;
    }
    Image plain = Draw("canvas 64 32\ncircle 2 16 10 fill=#ffffff\n");
    EXPECT_EQ(Alpha(plain, 62, 16), 0);
}

TEST(RasterizerTest, ScaleResizesThePicture) {
    Image im = Draw("canvas 64 32\ncircle 16 16 10 fill=#00ff00\n", 0.5f);
    EXPECT_EQ(im.width, 32);
    EXPECT_EQ(im.height, 16);
    EXPECT_EQ(im.Pixel(8, 8)[1], 255);
    EXPECT_EQ(Alpha(im, 8, 8), 255);
    EXPECT_NEAR(AlphaSum(im), PI * 25, PI * 25 * 0.02);
}

TEST(RasterizerTest, TransparentPixelsNextToArtTakeItsColour) {
    Image im = Draw("canvas 20 20\nrect 5 5 10 10 fill=#ff2000\n");
    const uint8_t* outside = im.Pixel(4, 10);
    EXPECT_EQ(outside[3], 0);
    EXPECT_EQ(outside[0], 255);
    EXPECT_EQ(outside[1], 0x20);
    const uint8_t* far = im.Pixel(0, 0);
    EXPECT_EQ(far[0] | far[1] | far[2] | far[3], 0);
}

TEST(RasterizerTest, ArcStrokesPartOfAnEllipse) {
    // The lower half (0..180 degrees, y down) of a flat ellipse.
    Image im = Draw("canvas 64 32\narc 32 8 28 14 0 180 stroke=#ffffff width=3\n");
    EXPECT_EQ(Alpha(im, 32, 22), 255);
    EXPECT_EQ(Alpha(im, 32, 8), 0);
    EXPECT_GT(Alpha(im, 4, 8), 100);  // the ends sit on the ellipse's sides
    EXPECT_EQ(Alpha(im, 32, 2), 0);   // no upper half
}

TEST(RasterizerTest, UnresolvedUseCannotBeDrawn) {
    EXPECT_THROW(Draw("canvas 8 8\nuse other\n"), std::logic_error);
}

}  // namespace

namespace {

// Shapes whose edges meet the canvas border, or run almost flat across a
// thin canvas: the coverage sums used to step a pixel past the row (found
// by the address sanitizer; a normal build drew on over the damage).
TEST(RasterizerTest, EdgesAlongTheCanvasBorderStayInsideIt) {
    struct Case {
        const char* recipe;
        double area;  // the part of the shapes inside the canvas, in pixels
    };
    const Case cases[] = {
        {"canvas 128 1\ncircle 2.5 9 9 fill=#65f\n", -1},
        {"canvas 1 128\ncircle 9 2.5 9 fill=#65f\n", -1},
        {"canvas 12 1\nrect -0.3 0 12.3 1 fill=#fff\n", 12},
        {"canvas 7 3\npolygon 0 0 7 1e-4 7 3 0 3 fill=#fff\n", 21},
        {"canvas 5 2\npolygon -1e6 0.5 1e6 0.6 1e6 2 -1e6 2 fill=#fff\n", 5 * 1.45},
        {"canvas 9 9\nstar 4.5 4.5 5 4.4 2 fill=#fff stroke=#000 width=1\n", -1},
        {"canvas 3 1\npath M 0 0 L 3 0.000001 L 3 1 L 0 1 Z fill=#fff\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        Image im = Draw(c.recipe);
        double sum = AlphaSum(im);
        EXPECT_TRUE(std::isfinite(sum));
        EXPECT_LE(sum, double(im.width) * im.height + 1e-6);
        if (c.area >= 0) {
            EXPECT_NEAR(sum, c.area, 0.02 * c.area + 0.05);
        }
    }
}

}  // namespace
