/*
 * Checks what ArtRecipe::Parse builds from recipe text and how it complains. One half feeds it bad
 * or excessive recipes and expects an ArtError carrying the right line number and wording. The
 * other half parses good recipes and inspects the resulting nodes, paints, transforms and paths.
 * Gradient interpolation is tested on a hand-built Gradient, without the parser.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/art/ArtRecipe.h"

using namespace engine;

namespace {

// One malformed recipe, the 1-based line the error must name, and a fragment its message must
// contain. A fragment is enough, so the rest of the wording may change freely.
struct BadRecipe {
    const char* text;
    int line;
    const char* says;
};

class ArtRecipeErrorTest : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(ArtRecipeErrorTest, NamesTheLineAndTheMistake) {
    const BadRecipe& bad = GetParam();
    try {
        ArtRecipe::Parse(bad.text);
        // FAIL records the failure and returns; it does not throw here unless GoogleTest is told
        // to, so the catch below sees only what Parse threw.
        FAIL() << "parsed without complaint: " << bad.text;
    } catch (const ArtError& e) {
        EXPECT_EQ(e.line(), bad.line) << e.what();
        std::string message = e.what();
        // rfind with position 0 can match only at the start, so this demands the "line N: " prefix
        // and not merely its presence somewhere.
        EXPECT_EQ(message.rfind("line " + std::to_string(bad.line) + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(bad.says), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Malformed, ArtRecipeErrorTest, ::testing::Values(
    BadRecipe{"circle 1 2 3 fill=#fff", 1, "first instruction must be 'canvas"},
    BadRecipe{"# nothing here\n", 1, "no canvas"},
    BadRecipe{"canvas 64\n", 1, "canvas needs 2 numbers"},
    BadRecipe{"canvas 64 0\n", 1, "whole number from 1 to 2048"},
    BadRecipe{"canvas 64 64\ncanvas 64 64\n", 2, "canvas given twice"},
    BadRecipe{"canvas 64 64\n\ncircle 10 10 fill=#fff\n", 3, "circle needs 3 numbers (cx cy r), got 2"},
    BadRecipe{"canvas 64 64\ncircle 10 ten 5 fill=#fff\n", 2, "'ten' is not a number"},
    BadRecipe{"canvas 64 64\ncircle 10 10 5 fill=#ggg\n", 2, "'#ggg' is not a colour"},
    BadRecipe{"canvas 64 64\ncircle 10 10 5 fill=#ff00f\n", 2, "is not a colour"},
    BadRecipe{"canvas 64 64\ncircle 10 10 5\n", 2, "draws nothing"},
    BadRecipe{"canvas 64 64\ncircle 10 10 5 fill=sky\n", 2, "unknown paint 'sky'"},
    BadRecipe{"canvas 64 64\ncircle 10 10 5 fill=#fff colour=#000\n", 2, "unknown attribute 'colour'"},
    BadRecipe{"canvas 64 64\ncircle 10 10 5 fill=#fff fill=#000\n", 2, "given twice"},
    BadRecipe{"canvas 64 64\ncircle 10 10 -5 fill=#fff\n", 2, "radius must be positive"},
    BadRecipe{"canvas 64 64\npolygon 0 0 10 0 fill=#fff\n", 2, "at least 3 points"},
    BadRecipe{"canvas 64 64\npolygon 0 0 10 0 5 fill=#fff\n", 2, "odd count"},
    BadRecipe{"canvas 64 64\nline 0 0 10 10 fill=#fff\n", 2, "cannot be filled"},
    BadRecipe{"canvas 64 64\nsquiggle 1 2 fill=#fff\n", 2, "unknown instruction 'squiggle'"},
    BadRecipe{"canvas 64 64\ngroup\ncircle 1 1 1 fill=#fff\n", 2, "never closed"},
    BadRecipe{"canvas 64 64\nend\n", 2, "'end' without a group"},
    BadRecipe{"canvas 64 64\ngroup rotate=1,2\nend\n", 2, "rotate needs"},
    BadRecipe{"canvas 64 64\ncircle 1 1 1 fill=#fff opacity=2\n", 2, "opacity must be between 0 and 1"},
    BadRecipe{"canvas 64 64\nlinear-gradient g 0 0 1 1 0:#fff\n", 2, "at least two stops"},
    BadRecipe{"canvas 64 64\nlinear-gradient g 0 0 1 1 0.5:#fff 0.2:#000\n", 2, "increasing order"},
    BadRecipe{"canvas 64 64\nlinear-gradient g 0 0 1 1 0:#fff 1#000\n", 2, "must be offset:#colour"},
    BadRecipe{"canvas 64 64\npath 10 10 L 5 5 fill=#fff\n", 2, "must start with M"},
    BadRecipe{"canvas 64 64\npath M 10 10 Q 5 fill=#fff\n", 2, "path command Q is missing a number"},
    BadRecipe{"canvas 64 64\npath M 1 1 L 2 2 Z 3 fill=#fff\n", 2, "Z takes no numbers"},
    BadRecipe{"canvas 64 64\nuse\n", 2, "use needs the name"},
    BadRecipe{"canvas 64 64\ngroup shadow=1,#000\nend\n", 2, "shadow needs dx,dy,#colour"},
    BadRecipe{"canvas 64 64\r\narc 0 0 5 5 30 30 stroke=#fff\r\n", 2, "same"}));

// Walks one recipe that combines most features: the outer group and the use become the two
// top-level nodes, while the circle and the inner group hang under the outer group. Gradients are
// kept apart in r.gradients and add no node.
TEST(ArtRecipeTest, ReadsCanvasGradientsGroupsAndShapes) {
    ArtRecipe r = ArtRecipe::Parse(
        "# a comment line\n"
        "canvas 128 64 wrap=x   # trailing comment\n"
        "radial-gradient glow 10 10 5 0:#ffffff 1:#ffffff00\n"
        "group translate=10,20 opacity=0.5\n"
        "  circle 0 0 4 fill=glow\n"
        "  group rotate=90\n"
        "    rect 0 0 2 2 stroke=#f00 width=3\n"
        "  end\n"
        "end\n"
        "use other scale=-1,1\n");
    EXPECT_EQ(r.width, 128);
    EXPECT_EQ(r.height, 64);
    EXPECT_TRUE(r.wrapX);
    ASSERT_EQ(r.gradients.size(), 1u);
    EXPECT_EQ(r.gradients[0]->kind, Gradient::Kind::Radial);
    ASSERT_EQ(r.nodes.size(), 2u);
    const ArtNode& group = r.nodes[0];
    EXPECT_EQ(group.type, ArtNode::Type::Group);
    EXPECT_FLOAT_EQ(group.opacity, 0.5f);
    // The group's origin lands on its translation: (0,0) becomes (10,20).
    EXPECT_EQ(group.transform.Apply({0, 0}), (Vec2{10, 20}));
    ASSERT_EQ(group.children.size(), 2u);
    EXPECT_EQ(group.children[0].fill.kind, Paint::Kind::Gradient);
    // The fill refers to the very gradient held in r.gradients, not to an equal copy.
    EXPECT_EQ(group.children[0].fill.gradient, r.gradients[0]);
    const ArtNode& rect = group.children[1].children.at(0);
    EXPECT_EQ(rect.line, 7);
    EXPECT_FALSE(rect.fill.visible());
    EXPECT_EQ(rect.stroke.color, (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(rect.strokeWidth, 3);
    // With y pointing down, rotate=90 takes (1,0) to (0,1). The tolerance is needed because the
    // cosine of a quarter turn is not exactly zero in floating point.
    Vec2 turned = group.children[1].transform.Apply({1, 0});
    EXPECT_NEAR(turned.x, 0, 1e-5);
    EXPECT_NEAR(turned.y, 1, 1e-5);
    EXPECT_EQ(r.nodes[1].type, ArtNode::Type::Use);
    EXPECT_EQ(r.UsedNames(), std::vector<std::string>{"other"});
}

TEST(ArtRecipeTest, GroupsNestOnlySoDeep) {
    // Taken from ArtLimits, so the test follows the limit when it changes. Exactly this many open
    // groups must parse, and one more must fail.
    const int deepest = int(ArtLimits::MAX_NESTING);
    std::string open = "canvas 8 8\n", close;
    for (int i = 0; i < deepest; ++i) {
        open += "group\n";
        close += "end\n";
    }
    EXPECT_NO_THROW(ArtRecipe::Parse(open + "circle 1 1 1 fill=#fff\n" + close));
    try {
        ArtRecipe::Parse(open + "group\n");
        FAIL() << "one group too many was accepted";
    } catch (const ArtError& e) {
        EXPECT_EQ(e.line(), deepest + 2);
        EXPECT_NE(std::string(e.what()).find("nested deeper than " + std::to_string(deepest)), std::string::npos)
            << e.what();
    }
}

// Recipes that once took the memory or the minutes of the whole machine, or
// overflowed a number, are refused at the line that asks for too much.
TEST(ArtRecipeTest, RecipesAskingForTooMuchAreRefusedAtTheirLine) {
    auto repeat = [](const std::string& text, size_t n) {
        std::string out;
        for (size_t i = 0; i < n; ++i) out += text;
        return out;
    };
    struct Case {
        std::string text;
        int line;
        std::string says;
    };
    // The cases sit just past a limit or far beyond it. 2048 by 2048 passes the check on each side
    // and must fail on the total size. -2147483649 is one below the smallest 32-bit int and 1e30
    // is far above the largest, so the count must be checked before it is converted. In the last
    // case circle n stands on line n + 1, so the first one too many, MAX_NODES + 1, is on line
    // MAX_NODES + 2.
    const Case cases[] = {
        {"canvas 4096 4096\n", 1, "whole number from 1 to 2048"},
        {"canvas 2048 2048\n", 1, "canvas larger than"},
        {"canvas 8 8\nstar 4 4 2000000000 3 1 fill=#fff\n", 2, "whole number of points from 2 to 256"},
        {"canvas 8 8\nstar 4 4 1e30 3 1 fill=#fff\n", 2, "whole number of points"},
        {"canvas 8 8\nstar 4 4 -2147483649 3 1 fill=#fff\n", 2, "whole number of points"},
        {"canvas 8 8\npolygon " + repeat("1 2 ", ArtLimits::MAX_SHAPE_POINTS + 1) + "fill=#fff\n", 2,
         "more than 4096 points"},
        {"canvas 8 8\npath M 0 0" + repeat(" L 1 1", 2 * ArtLimits::MAX_SHAPE_POINTS) + " fill=#fff\n", 2,
         "path has more than"},
        {"canvas 8 8\n# " + std::string(ArtLimits::MAX_LINE_BYTES, 'x') + "\n", 2, "line longer than"},
        {"canvas 8 8\n" + repeat("circle 1 1 1 fill=#fff\n", ArtLimits::MAX_NODES + 1), int(ArtLimits::MAX_NODES) + 2,
         "more than 20000 shapes and groups"},
    };
    for (const Case& c : cases) {
        // Only the start of the text is traced, since the longest case runs to hundreds of
        // kilobytes.
        SCOPED_TRACE(c.text.substr(0, 60));
        try {
            ArtRecipe::Parse(c.text);
            // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave the
            // test.
            ADD_FAILURE() << "parsed without complaint";
        } catch (const ArtError& e) {
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

// In the short forms each digit is doubled: #f80 means ff, 88, 00, so green is 0x88 / 255, about
// 0.533. A fourth digit or pair is the alpha, which is 1 when left out.
TEST(ArtRecipeTest, ColourForms) {
    ArtRecipe r = ArtRecipe::Parse(
        "canvas 8 8\n"
        "circle 1 1 1 fill=#f80\n"
        "circle 1 1 1 fill=#f808\n"
        "circle 1 1 1 fill=#ff8000\n"
        "circle 1 1 1 fill=#ff800080 stroke=none\n");
    EXPECT_EQ(r.nodes[0].fill.color, (Color{1, 0x88 / 255.0f, 0, 1}));
    EXPECT_EQ(r.nodes[1].fill.color, (Color{1, 0x88 / 255.0f, 0, 0x88 / 255.0f}));
    EXPECT_EQ(r.nodes[2].fill.color, (Color{1, 0x80 / 255.0f, 0, 1}));
    EXPECT_EQ(r.nodes[3].fill.color.a, 0x80 / 255.0f);
    EXPECT_FALSE(r.nodes[3].stroke.visible());
}

// Capitals give absolute positions, small letters steps from the current point: from (10,10),
// l20,0 reaches (30,10), v20 reaches (30,30) and h-20 reaches (10,30), the same corners as L, V
// and H name. Commas and spaces separate numbers alike, and a letter may touch its number.
TEST(ArtRecipeTest, PathDataInEitherSpellingGivesTheSameOutline) {
    ArtRecipe a = ArtRecipe::Parse("canvas 64 64\npath M 10 10 L 30 10 V 30 H 10 Z fill=#fff\n");
    ArtRecipe b = ArtRecipe::Parse("canvas 64 64\npath M10,10 l20,0 v20 h-20 z fill=#fff\n");
    const auto& pa = a.nodes[0].path;
    const auto& pb = b.nodes[0].path;
    // Must stop the test on a mismatch, because the loop indexes both paths by the size of the
    // first.
    ASSERT_EQ(pa.size(), pb.size());
    for (size_t i = 0; i < pa.size(); ++i) {
        EXPECT_EQ(pa[i].op, pb[i].op) << i;
        EXPECT_EQ(pa[i].p[0], pb[i].p[0]) << i;
    }
}

TEST(ArtRecipeTest, GradientColourBetweenStops) {
    Gradient g;
    // The stops leave a gap at both ends, so 0 and 1 test that the nearest stop's colour is held.
    // Halfway, (0.5 - 0.25) / (0.75 - 0.25) = 0.5 gives mid grey.
    g.stops = {{0.25f, {0, 0, 0, 1}}, {0.75f, {1, 1, 1, 1}}};
    EXPECT_EQ(g.At(0), (Color{0, 0, 0, 1}));
    EXPECT_EQ(g.At(1), (Color{1, 1, 1, 1}));
    EXPECT_NEAR(g.At(0.5f).r, 0.5f, 1e-6);
}

}  // namespace
