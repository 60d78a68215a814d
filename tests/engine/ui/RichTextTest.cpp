/*
 * Runs a table of markup strings through richtext::Parse and compares the resulting runs, each a
 * piece of text with an optional colour, and checks Strip on one mixed string. The table fixes the
 * rule that a complete, valid colour tag disappears into the colour of its run, while other markup
 * stays in the text as written.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/RichText.h"

using namespace engine;

namespace {

// Hex 88 is 136, and a channel is its byte divided by 255.
constexpr Color kOrange{1, 136 / 255.0f, 0, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

struct MarkupCase {
    // Becomes the end of the test's name, so it has to be unique and free of spaces and
    // punctuation.
    const char* name;
    std::string markup;
    std::vector<TextRun> runs;
};

class RichTextCases : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(RichTextCases, Parses) {
    const MarkupCase& c = GetParam();
    std::vector<TextRun> runs = richtext::Parse(c.markup);
    // The loop indexes both lists by the same i, so different lengths must stop the case here.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.markup;
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, c.runs[i].text) << c.markup << " run " << i;
        // Also an ASSERT: the colours below are dereferenced on both sides.
        ASSERT_EQ(runs[i].color.has_value(), c.runs[i].color.has_value()) << c.markup << " run " << i;
        if (runs[i].color) {
            EXPECT_NEAR(runs[i].color->r, c.runs[i].color->r, 1e-6);
            EXPECT_NEAR(runs[i].color->g, c.runs[i].color->g, 1e-6);
            EXPECT_NEAR(runs[i].color->b, c.runs[i].color->b, 1e-6);
            EXPECT_NEAR(runs[i].color->a, c.runs[i].color->a, 1e-6);
        }
    }
}

// Open colours behave as a stack: in Nested, closing green brings red back, and closing red leaves
// no colour. Three digits are doubled, so #f80 equals #ff8800, and an eighth-digit form ends in
// alpha, where 80 gives 128/255. A coloured stretch without text yields no run.
INSTANTIATE_TEST_SUITE_P(
    ColourMarkup, RichTextCases,
    ::testing::Values(
        MarkupCase{"Plain", "Best: 87", {{"Best: 87", std::nullopt}}},
        MarkupCase{"Empty", "", {}},
        MarkupCase{"Label", "<color=#ff8800>NEW BEST:</color> 87", {{"NEW BEST:", kOrange}, {" 87", std::nullopt}}},
        MarkupCase{"UpperDigits", "<color=#FF8800>x</color>", {{"x", kOrange}}},
        MarkupCase{"Nested",
                   "<color=#ff0000>a<color=#00ff00>b</color>c</color>d",
                   {{"a", kRed}, {"b", kGreen}, {"c", kRed}, {"d", std::nullopt}}},
        MarkupCase{"NeverClosed", "x <color=#0000ff>blue to the end", {{"x ", std::nullopt}, {"blue to the end", kBlue}}},
        MarkupCase{"UnknownTag", "<b>bold</b>", {{"<b>bold</b>", std::nullopt}}},
        MarkupCase{"BadColour", "<color=#gg0000>x</color>", {{"<color=#gg0000>x</color>", std::nullopt}}},
        MarkupCase{"WrongLength", "<color=#ff00f>x</color>", {{"<color=#ff00f>x</color>", std::nullopt}}},
        MarkupCase{"NoHash", "<color=red>x</color>", {{"<color=red>x</color>", std::nullopt}}},
        MarkupCase{"StrayClose", "a</color>b", {{"a</color>b", std::nullopt}}},
        MarkupCase{"Unterminated", "a<color=#ff0000", {{"a<color=#ff0000", std::nullopt}}},
        MarkupCase{"LessThanBeforeTag", "1 < 2 <color=#00ff00>yes</color>", {{"1 < 2 ", std::nullopt}, {"yes", kGreen}}},
        MarkupCase{"DoubleOpen", "<<color=#ff0000>x</color>", {{"<", std::nullopt}, {"x", kRed}}},
        MarkupCase{"Quoted", "<color=\"#00ff00\">q</color>", {{"q", kGreen}}},
        MarkupCase{"ShortForm", "<color=#f80>s</color>", {{"s", kOrange}}},
        MarkupCase{"WithAlpha", "<color=#0000ff80>t</color>", {{"t", Color{0, 0, 1, 128 / 255.0f}}}},
        MarkupCase{"EmptyInside", "<color=#ff0000></color>z", {{"z", std::nullopt}}}),
    [](const ::testing::TestParamInfo<MarkupCase>& info) { return std::string(info.param.name); });

// Only the colour tags go; the bold tags are not known markup and remain visible.
TEST(RichText, StripLeavesTheVisibleText) {
    EXPECT_EQ(richtext::Strip("<color=#008000>12</color> / <b>20</b>"), "12 / <b>20</b>");
}

}  // namespace
