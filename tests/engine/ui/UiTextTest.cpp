/*
 * Follows a text from its string to the quads on the screen: measuring, mark-up, upper-casing,
 * line breaking, shrinking, alignment, and the font atlas that the quads point into. The widget
 * tests make texts on one canvas, change their fields and read the layout again, or draw the
 * canvas into a queue and look at the quads. Expected widths mostly come from measuring another
 * text, so they do not depend on exact font metrics. The tests with Japanese put a second face
 * behind the first before they measure anything, and are skipped where that face is missing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Textures.h"
#include "engine/ui/Font.h"
#include "engine/ui/LineBreak.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"
#include "engine/ui/UiText.h"
#include "engine/ui/RichText.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace engine;

namespace {

class UiTextTest : public ::testing::Test {
protected:
    // Makes a text of size 50 in the middle of the canvas. Earlier texts stay on the canvas, so a
    // later draw shows them too, in the order they were made.
    UiText& MakeText(const std::string& content, Vec2 size = {600, 300}) {
        GameObject* o = uitest::MakeWidget(&canvas.gameObject(), "Text", {0, 0}, size);
        auto& t = o->AddComponent<UiText>();
        t.text = content;
        t.fontSize = 50;
        return t;
    }
    // This is the pen height of the first glyph, so the first line's baseline. The layout must
    // have at least one glyph.
    static float LineTop(const TextLayout& l) { return l.glyphs.front().pen.y; }

    // The runtime must come before the canvas: fields are built in this order, and the canvas's
    // initialiser already creates a game object.
    Runtime runtime;
    Canvas& canvas = uitest::MakeCanvas("Canvas");
};

TEST_F(UiTextTest, FontsCoverTheGameScripts) {
    for (FontStyle style : {FontStyle::Regular, FontStyle::Bold}) {
        Font& font = Font::Get(style);
        // A font that did not load ends the test here, since the checks per character would just
        // repeat the failure.
        ASSERT_TRUE(font.loaded()) << font.fileName();
        for (char32_t c : std::u32string(U"AzÉéßñçŁżЖжЯяЁё€"))
            EXPECT_TRUE(font.HasGlyph(c)) << font.fileName() << " U+" << std::hex << uint32_t(c);
    }
    UiText& regular = MakeText("Swish x3");
    float w = regular.preferredWidth();
    regular.fontStyle = FontStyle::Bold;
    // The same widget is measured again, so the change of style has to reach the width without a
    // new text.
    EXPECT_GT(regular.preferredWidth(), w);
}

TEST_F(UiTextTest, PreferredWidthCountsWhatIsShown) {
    UiText& t = MakeText("abc");
    float plain = t.preferredWidth();
    EXPECT_GT(plain, 0);
    t.text = "<color=#ff0000>abc</color>";
    EXPECT_NEAR(t.preferredWidth(), plain, 1e-3);
    t.richText = false;
    // With mark-up off the tags are measured as plain letters: 26 characters are shown instead of
    // 3, so three times the width is a low bar.
    EXPECT_GT(t.preferredWidth(), plain * 3);
    t.text = "abc\nabcabc";
    // The width of several lines is that of the widest one, here the second.
    EXPECT_NEAR(t.preferredWidth(), MakeText("abcabc").preferredWidth(), 1e-3);
    // Twice the size, twice the width.
    UiText& big = MakeText("abc");
    big.fontSize = 100;
    EXPECT_NEAR(big.preferredWidth(), 2 * plain, 1e-3);
}

TEST_F(UiTextTest, UpperCasingChangesTheShownTextOnly) {
    UiText& t = MakeText("<color=#ff8800>new best:</color> été я");
    t.upperCase = true;
    // Casing has to work beyond ASCII, on accented Latin and on Cyrillic, and must leave the tags
    // out.
    EXPECT_EQ(t.VisibleText(), "NEW BEST: ÉTÉ Я");
    EXPECT_EQ(t.text, "<color=#ff8800>new best:</color> été я");
    auto runs = t.Runs();
    // One run is the coloured part and the other the rest; the colour surviving shows that the tag
    // was still understood with casing on.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].color.has_value());
    EXPECT_NEAR(t.preferredWidth(), MakeText("NEW BEST: ÉTÉ Я").preferredWidth(), 1e-3);
}

TEST_F(UiTextTest, WrapsAtSpacesWithinTheWidth) {
    // Two words take about half the width of four, three about three quarters.
    const std::string words = "hoop hoop hoop hoop";
    float oneLine = MakeText(words).preferredWidth();
    // At 0.6 of the full width two words fit and a third does not, so four words make two lines.
    UiText& narrow = MakeText(words, {oneLine * 0.6f, 400});
    const TextLayout& l = narrow.Layout();
    EXPECT_EQ(l.lineCount, 2);
    // The space at which the line broke does not count towards its width.
    EXPECT_NEAR(l.width, MakeText("hoop hoop").preferredWidth(), 1e-3);
    ASSERT_EQ(l.glyphs.size(), 16u);  // spaces are not drawn
    // With four letters a word and no glyphs for spaces, glyph 8 is the first letter of the third
    // word.
    EXPECT_EQ(l.glyphs[8].pen.x, l.glyphs[0].pen.x);  // the second line starts at the left again
    EXPECT_NEAR(l.glyphs[0].pen.y - l.glyphs[8].pen.y, l.lineHeight, 1e-3);

    // A box exactly as wide as the text must still hold it on one line, or a box sized from
    // preferredWidth would wrap.
    UiText& exact = MakeText(words, {oneLine, 400});
    EXPECT_EQ(exact.Layout().lineCount, 1);
    exact.wrap = false;
    // With wrapping off, even a box 10 units wide leaves the text on one line.
    exact.gameObject().GetComponent<UiRect>()->sizeDelta.x = 10;
    EXPECT_EQ(exact.Layout().lineCount, 1);

    UiText& lines = MakeText("a\n\nb");
    // The empty line between the two breaks counts as a line.
    EXPECT_EQ(lines.Layout().lineCount, 3);
}

TEST_F(UiTextTest, AWordWiderThanTheRectangleStaysWholeAndOverflows) {
    UiText& probe = MakeText("W");
    float letter = probe.preferredWidth();
    // There is room for three and a half letters, and the ten have no place to break.
    UiText& t = MakeText("WWWWWWWWWW", {letter * 3.5f, 600});
    const TextLayout& l = t.Layout();
    EXPECT_EQ(l.lineCount, 1);
    // Width and height are judged apart: the single line is too wide but well within 600 units of
    // height.
    EXPECT_FALSE(l.fitsWidth);
    EXPECT_TRUE(l.fitsHeight);
    // Its neighbours still wrap around it, each word on a line of its own.
    UiText& words = MakeText("W WWWWWWWWWW W", {letter * 3.5f, 600});
    EXPECT_EQ(words.Layout().lineCount, 3);
    EXPECT_FALSE(words.Layout().fits());
}

// The shrinking order: one line at a smaller size, else wrapped at the
// largest size whose lines fit, else the smallest size, marked as not fitting.
TEST_F(UiTextTest, ATextShrinksBeforeItWrapsAndSaysWhenNothingFits) {
    const std::string words = "flap flap flap";
    float oneLine = MakeText(words).preferredWidth();  // at 50
    float lineBox = 50 * 1.3f;                          // room for one line only
    struct Case {
        const char* what;
        Vec2 box;
        float minSize;
        int lines;
        float sizeAtMost, sizeAtLeast;
        bool fits;
    };
    // The shrunk size follows the width: 0.9 of it gives 50 * 0.9 = 45. At 0.7 one line would need
    // size 35, below the minimum of 40, so the text wraps and goes back to 50. At 0.2 even one
    // word, about a third of the line, is too wide at 40, so each word gets its own line.
    const Case cases[] = {
        {"fits as it is", {oneLine + 1, lineBox}, 30, 1, 50, 50, true},
        {"a little too wide: shrinks", {oneLine * 0.9f, lineBox}, 30, 1, 45.01f, 44.9f, true},
        {"shrinking is not allowed: wraps", {oneLine * 0.9f, 400}, 0, 2, 50, 50, true},
        {"too wide even at the smallest: wraps, large", {oneLine * 0.7f, 400}, 40, 2, 50, 50, true},
        {"no room at all: smallest, overflowing", {oneLine * 0.2f, lineBox}, 40, 3, 40, 40, false},
    };
    for (const Case& c : cases) {
        UiText& t = MakeText(words, c.box);
        // A minimum of 0 turns shrinking off, as the third case needs.
        t.minFontSize = c.minSize;
        const TextLayout& l = t.Layout();
        EXPECT_EQ(l.lineCount, c.lines) << c.what;
        EXPECT_LE(l.fontSize, c.sizeAtMost) << c.what;
        EXPECT_GE(l.fontSize, c.sizeAtLeast) << c.what;
        EXPECT_EQ(l.fits(), c.fits) << c.what;
        // A layout that does not fit may stick out of its box, so the box is checked just for
        // those that claim to fit.
        if (c.fits) {
            EXPECT_LE(l.width, c.box.x + 1e-3f) << c.what;
            EXPECT_LE(l.height, c.box.y + 1e-3f) << c.what;
        }
    }
}

TEST_F(UiTextTest, ShrunkTextIsDrawnAtItsFittedSize) {
    // This box is so wide that the text keeps its size of 50, which gives the height to compare
    // with.
    UiText& wide = MakeText("SWISH", {100000, 200});
    // Half the width means half the size, 25, which is above the minimum of 10 and so can be
    // reached.
    UiText& narrow = MakeText("SWISH", {wide.preferredWidth() / 2, 200});
    narrow.minFontSize = 10;
    RenderQueue queue;
    canvas.Draw(queue);
    ASSERT_EQ(queue.overlay().size(), 10u);
    auto height = [](const Quad& q) { return std::abs(q.corners[0].y - q.corners[2].y); };
    // Five letters each, drawn in the order made, so quads 0 and 5 are the same letter S at the
    // two sizes.
    EXPECT_NEAR(height(queue.overlay()[5]), height(queue.overlay()[0]) / 2, 1.0f);
}

// A text changed again and again is laid out in the room of the last layout:
// each time the same as a first layout of that text would be, whatever came
// before (more runs, more lines, a shrink, missing characters).
TEST_F(UiTextTest, ARelayoutInTheLastOnesRoomEqualsAFreshLayout) {
    UiText& reused = MakeText("", {300, 120});
    reused.minFontSize = 20;
    // The order matters, as each text meets what the one before left behind: several runs before a
    // single one, a shrunk text before an empty one, missing characters before a text without any.
    const char* texts[] = {
        "<color=#ff8800>SWISH!</color>\nX<color=#00ff00>12</color> and <color=#f00>more</color>",
        "SWISH!\nX2",
        "a much longer line that has to wrap and then shrink to fit the small box",
        "",
        "plain \u263a \U0001F600 text",
        "<color=#ff8800>one colour</color>",
    };
    for (const char* text : texts) {
        reused.text = text;
        const TextLayout& again = reused.Layout();
        // The comparison is built from the widget's own settings and rectangle, so the two layouts
        // differ in nothing but the storage they were made in.
        const TextLayout fresh =
            TextLayout::Build(richtext::Parse(text), {reused.fontStyle, reused.fontSize, reused.alignment, reused.wrap,
                                                      reused.lineSpacing, reused.minFontSize},
                              reused.gameObject().GetComponent<UiRect>()->rect());
        std::vector<TextRun> parsedAgain;
        // The vector is filled with other runs first, so that parsing the text into it must clear
        // or overwrite each of them.
        richtext::ParseInto("<color=#123>left over</color> runs <color=#456>x</color>", parsedAgain);
        richtext::ParseInto(text, parsedAgain);
        EXPECT_EQ(parsedAgain, richtext::Parse(text)) << text;
        // The counts must agree before the loop below may index both lists.
        ASSERT_EQ(again.glyphs.size(), fresh.glyphs.size()) << text;
        for (size_t k = 0; k < fresh.glyphs.size(); ++k) {
            EXPECT_EQ(again.glyphs[k].codePoint, fresh.glyphs[k].codePoint) << text;
            // Positions are compared exactly: the same steps on the same input have to give the
            // same floats, so any difference comes from leftovers.
            EXPECT_EQ(again.glyphs[k].pen, fresh.glyphs[k].pen) << text;
            EXPECT_EQ(again.glyphs[k].run, fresh.glyphs[k].run) << text;
        }
        EXPECT_EQ(again.lineCount, fresh.lineCount) << text;
        EXPECT_EQ(again.width, fresh.width) << text;
        EXPECT_EQ(again.height, fresh.height) << text;
        EXPECT_EQ(again.fontSize, fresh.fontSize) << text;
        EXPECT_EQ(again.fits(), fresh.fits()) << text;
        EXPECT_EQ(again.missing, fresh.missing) << text;
    }
}

TEST(LineBreakTest, BreaksAtSpacesHyphensAndBetweenIdeographsButNotAtClosingMarks) {
    struct Case {
        char32_t before, after;
        bool canBreak;
    };
    // A line may end after a space but not before one, so spaces stay at the end of the line they
    // follow. A hyphen allows a break before a letter but not before a digit, which keeps "-5"
    // whole. Closing marks and the long-vowel sign may not begin a line, and an opening bracket
    // may not end one.
    const Case cases[] = {
        {U' ', U'a', true},   {U'a', U'b', false}, {U'a', U' ', false}, {U'-', U'F', true},
        {U'-', U'5', false},  {U' ', U':', false},  // "record :" keeps its colon
        {U' ', U'!', false},  {U'ボ', U'ー', false}, {U'ル', U'を', true}, {U'を', U'。', false},
        {U'す', U'、', false}, {U'」', U'の', true}, {U'「', U'ス', false}, {U'的', U'球', true},
        {U'球', U'！', false}, {U'p', U'で', true}, {U'で', U'S', true},
        {U'공', U'을', false},  // Korean keeps its words whole
        {U' ', U'공', true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(linebreak::CanBreakBetween(c.before, c.after), c.canBreak)
            << "U+" << std::hex << uint32_t(c.before) << " / U+" << uint32_t(c.after);
}

// Japanese from a second face: measured and drawn from it, broken between
// characters but never before a closing mark.
class FallbackFaceTest : public UiTextTest {
protected:
    void SetUp() override {
        // The order of the faces is the order of search, so Latin keeps coming from the first and
        // the second fills in what it lacks.
        Font::UseFaces(FontStyle::Regular, {{Font::directory() + "/DejaVuSans.ttf", 0}, {NOTO_CJK, 0}});
        // The test asks for a character that needs the second face, and a skip in SetUp keeps the
        // test body from running.
        if (!Font::Get(FontStyle::Regular).HasGlyph(U'ボ')) GTEST_SKIP() << NOTO_CJK << " is missing (scripts/deps.sh)";
    }
    static constexpr const char* NOTO_CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
};

TEST_F(FallbackFaceTest, CharactersComeFromTheFirstFaceThatHasThem) {
    Font& font = Font::Get(FontStyle::Regular);
    // The font goes by the name of its first face, even when a glyph comes from another.
    EXPECT_EQ(font.fileName(), "DejaVuSans.ttf");
    // A kana is one em wide in the CJK face; Latin keeps its own widths.
    EXPECT_NEAR(font.Advance(U'ボ') * font.Scale(50), 50, 0.5f);
    // Advance times Scale(50) gives the width at size 50, the size MakeText uses, so it must equal
    // the measured text.
    EXPECT_NEAR(font.Advance(U'W') * font.Scale(50), MakeText("W").preferredWidth(), 1e-3f);
    const AtlasGlyph& g = font.Glyph(U'ボ');
    // A width in pixels shows that the kana was really drawn into the atlas.
    EXPECT_GT(g.pixels.w, 40);
    UiText& t = MakeText("Skyloopボール\uE000");
    t.text = "Skyloop\u30DC\u30FC\u30EB\uE000";
    // U+E000 is for private use and neither face has it; the kana must not be listed, since the
    // second face supplies them.
    EXPECT_EQ(t.Layout().missing, U"\uE000");
}

TEST_F(FallbackFaceTest, JapaneseWrapsBetweenCharactersButNotBeforeClosingMarks) {
    const std::string text = "ボールをリングに落とそう。";  // 13 characters, one em each
    struct Case {
        float ems;
        std::vector<std::string> lines;
    };
    // At 6 em the second line has room for six characters, but the mark after them may not begin a
    // line, so the break moves back by one and the last line is two characters long. At 3.2 em the
    // same happens to the fourth line.
    const Case cases[] = {
        {20, {"ボールをリングに落とそう。"}},
        {7, {"ボールをリング", "に落とそう。"}},
        {6, {"ボールをリン", "グに落とそ", "う。"}},  // "。" takes its character along
        {3.2f, {"ボール", "をリン", "グに落", "とそ", "う。"}},
    };
    for (const Case& c : cases) {
        // At size 50 one em is 50 units, so the width is given in characters; 2000 units of height
        // leave room for all lines.
        UiText& t = MakeText(text, {50 * c.ems, 2000});
        const TextLayout& l = t.Layout();
        std::vector<std::string> lines;
        float y = 1e9f;
        for (const PlacedGlyph& g : l.glyphs) {
            // Glyphs come in reading order and y points up, so a pen more than a unit lower begins
            // a new line. The very high starting value makes the first glyph open the first one.
            if (g.pen.y < y - 1) {
                lines.emplace_back();
                y = g.pen.y;
            }
            utf8::Append(lines.back(), g.codePoint);
        }
        EXPECT_EQ(lines, c.lines) << c.ems << " em";
    }
}

TEST_F(UiTextTest, AlignmentPlacesLinesInTheRectangle) {
    const Vec2 size{600, 300};
    Rect rect{-300, -150, 600, 300};  // own space of a centred widget
    UiText& t = MakeText("Hoop", size);
    float w = t.preferredWidth();
    struct Case { TextAlignment a; float left; };
    const Case horizontal[] = {
        {TextAlignment::TopLeft, rect.x},
        {TextAlignment::TopCenter, rect.x + (rect.w - w) / 2},
        {TextAlignment::TopRight, rect.x + rect.w - w},
    };
    // One widget is used throughout, so each change of alignment must lead to a new layout.
    for (const Case& c : horizontal) {
        t.alignment = c.a;
        EXPECT_NEAR(t.Layout().glyphs.front().pen.x, c.left, 0.5f) << int(c.a);
    }

    Font& font = Font::Get(FontStyle::Regular);
    // Scale turns font units into canvas units at size 50. The descent is negative, as it points
    // below the baseline.
    float ascent = float(font.ascent()) * font.Scale(50), descent = float(font.descent()) * font.Scale(50);
    t.alignment = TextAlignment::TopLeft;
    // The line's ascent touches the top edge, so the baseline lies that far below it.
    EXPECT_NEAR(LineTop(t.Layout()), rect.y + rect.h - ascent, 1e-3);
    t.alignment = TextAlignment::BottomLeft;
    // The line's descent touches the bottom edge; taking away the negative descent puts the
    // baseline above that edge.
    EXPECT_NEAR(LineTop(t.Layout()), rect.y - descent, 1e-3);
    t.alignment = TextAlignment::MiddleLeft;
    // The line's ascent-to-descent box is centred.
    float baseline = LineTop(t.Layout());
    // The middle of the line's top, baseline + ascent, and its bottom, baseline + descent, must be
    // the middle of the rectangle.
    EXPECT_NEAR((baseline + ascent + baseline + descent) / 2, rect.y + rect.h / 2, 1e-3);

    // Two lines in the middle: the block is centred, the lines one line height apart.
    t.text = "Hoop\nHoop";
    const TextLayout& two = t.Layout();
    float first = two.glyphs.front().pen.y, second = two.glyphs.back().pen.y;
    EXPECT_NEAR(first - second, two.lineHeight, 1e-3);
    // The block runs from the first line's ascent to the last line's descent, so both baselines
    // enter into its middle.
    EXPECT_NEAR((first + ascent + second + descent) / 2, rect.y + rect.h / 2, 1e-3);
}

TEST_F(UiTextTest, DrawsOneQuadPerGlyphInItsRunColours) {
    UiText& t = MakeText("<color=#ff8800>ab</color> c");
    t.color = Color{0, 0, 0, 0.5f};
    RenderQueue queue;
    canvas.Draw(queue);
    // The space has no quad, so the three are a, b and c, and the last is the one outside the
    // mark-up.
    ASSERT_EQ(queue.overlay().size(), 3u);
    const Quad& a = queue.overlay()[0];
    const Quad& c = queue.overlay()[2];
    // The green part of #ff8800 is 88 in hexadecimal, which is 136 of 255.
    EXPECT_NEAR(a.color.g, 136 / 255.0f, 1e-6);
    EXPECT_NEAR(a.color.a, 0.5f, 1e-6);  // mark-up keeps the text's opacity
    EXPECT_EQ(c.color, (Color{0, 0, 0, 0.5f}));
    // A search that starts at 0 and finds the text at 0 means that the name begins with it.
    EXPECT_EQ(Textures::Name(a.texture).rfind("UiFont/DejaVuSans.ttf/", 0), 0u);
    // The glyphs sit left to right inside the text's window rectangle.
    Rect box = t.gameObject().GetComponent<UiRect>()->ScreenRect();
    EXPECT_LT(a.corners[0].x, queue.overlay()[1].corners[0].x);
    for (const Quad& q : queue.overlay())
        for (const Vec2& p : q.corners) {
            // One pixel of slack is left at the left and top edges, as a glyph's quad may reach
            // slightly past its pen position.
            EXPECT_GE(p.x, box.x - 1);
            EXPECT_GE(p.y, box.y - 1);
        }
    // The atlas holds the glyph's coverage, one byte a pixel, where its quad
    // points, and the quad is drawn by the shader that reads coverage.
    Font& font = Font::Get(FontStyle::Regular);
    const AtlasGlyph& g = font.Glyph(U'a');
    const Image* page = Textures::GetImage(a.texture);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->channels, 1);
    // With one channel the buffer holds one byte a pixel, although the field is called rgba.
    EXPECT_EQ(page->rgba.size(), size_t(Font::PAGE_SIZE) * Font::PAGE_HEIGHT);
    for (const Quad& q : queue.overlay()) {
        ASSERT_NE(q.material, nullptr);
        EXPECT_EQ(q.material->shader(), "Text");
    }
    int covered = 0;
    for (int y = g.pixels.y; y < g.pixels.y + g.pixels.h; ++y)
        for (int x = g.pixels.x; x < g.pixels.x + g.pixels.w; ++x) covered += page->Alpha(x, y) > 128;
    // More than a fifth of the glyph's box must be at least half covered, which an empty or
    // misplaced box would not be.
    EXPECT_GT(covered, g.pixels.w * g.pixels.h / 5);
    // Texture coordinates are fractions of the page, so times the page size they must give back
    // the glyph's pixels.
    EXPECT_NEAR(a.uv.w * float(Font::PAGE_SIZE), float(g.pixels.w), 1e-3);
    EXPECT_NEAR(a.uv.h * float(Font::PAGE_HEIGHT), float(g.pixels.h), 1e-3);
}

TEST_F(UiTextTest, ManyGlyphsSpillOntoFurtherAtlasPagesWithoutMovingEarlierOnes) {
    Font& font = Font::Get(FontStyle::Bold);
    // A copy, not a reference, so that the comparison below is with the values from before the
    // atlas grew.
    const AtlasGlyph first = font.Glyph(U'A');
    // The three ranges ask for 576 characters, enough to run over the first page.
    for (char32_t c = 0x400; c < 0x530; ++c) font.Glyph(c);
    for (char32_t c = 0x100; c < 0x180; ++c) font.Glyph(c);
    for (char32_t c = 0x370; c < 0x400; ++c) font.Glyph(c);
    EXPECT_GE(font.pageCount(), 2u);
    const AtlasGlyph& again = font.Glyph(U'A');
    // Quads already queued hold texture coordinates into a page, so a glyph must keep its page and
    // its place when others are added.
    EXPECT_EQ(again.page, first.page);
    EXPECT_EQ(again.pixels, first.pixels);
    // Each page is in memory once: the texture registry shows the font's own.
    for (int page = 0; page < int(font.pageCount()); ++page)
        EXPECT_EQ(Textures::GetImage(font.texture(page)), &font.page(page)) << "page " << page << " is copied";
}

}  // namespace
