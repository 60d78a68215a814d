#include <gtest/gtest.h>

#include <string>

#include "engine/Runtime.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Textures.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiText.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace engine;

namespace {

class UiTextTest : public ::testing::Test {
protected:
    UiText& MakeText(const std::string& content, Vec2 size = {600, 300}) {
        GameObject* o = uitest::MakeWidget(&canvas.gameObject(), "Text", {0, 0}, size);
        auto& t = o->AddComponent<UiText>();
        t.text = content;
        t.fontSize = 50;
        return t;
    }
    static float LineTop(const TextLayout& l) { return l.glyphs.front().pen.y; }

    Runtime runtime;
    Canvas& canvas = uitest::MakeCanvas("Canvas");
};

TEST_F(UiTextTest, FontsCoverTheGameScripts) {
    for (FontStyle style : {FontStyle::Regular, FontStyle::Bold}) {
        Font& font = Font::Get(style);
        ASSERT_TRUE(font.loaded()) << font.fileName();
        for (char32_t c : std::u32string(U"AzÉéßñçŁżЖжЯяЁё€"))
            EXPECT_TRUE(font.HasGlyph(c)) << font.fileName() << " U+" << std::hex << uint32_t(c);
    }
    UiText& regular = MakeText("Swish x3");
    float w = regular.preferredWidth();
    regular.fontStyle = FontStyle::Bold;
    EXPECT_GT(regular.preferredWidth(), w);
}

TEST_F(UiTextTest, PreferredWidthCountsWhatIsShown) {
    UiText& t = MakeText("abc");
    float plain = t.preferredWidth();
    EXPECT_GT(plain, 0);
    t.text = "<color=#ff0000>abc</color>";
    EXPECT_NEAR(t.preferredWidth(), plain, 1e-3);
    t.richText = false;
    EXPECT_GT(t.preferredWidth(), plain * 3);
    t.text = "abc\nabcabc";
    EXPECT_NEAR(t.preferredWidth(), MakeText("abcabc").preferredWidth(), 1e-3);
    // Twice the size, twice the width.
    UiText& big = MakeText("abc");
    big.fontSize = 100;
    EXPECT_NEAR(big.preferredWidth(), 2 * plain, 1e-3);
}

TEST_F(UiTextTest, UpperCasingChangesTheShownTextOnly) {
    UiText& t = MakeText("<color=#ff8800>new best:</color> été я");
    t.upperCase = true;
    EXPECT_EQ(t.VisibleText(), "NEW BEST: ÉTÉ Я");
    EXPECT_EQ(t.text, "<color=#ff8800>new best:</color> été я");
    auto runs = t.Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].color.has_value());
    EXPECT_NEAR(t.preferredWidth(), MakeText("NEW BEST: ÉTÉ Я").preferredWidth(), 1e-3);
}

TEST_F(UiTextTest, WrapsAtSpacesWithinTheWidth) {
    // Two words take about half the width of four, three about three quarters.
    const std::string words = "hoop hoop hoop hoop";
    float oneLine = MakeText(words).preferredWidth();
    UiText& narrow = MakeText(words, {oneLine * 0.6f, 400});
    const TextLayout& l = narrow.Layout();
    EXPECT_EQ(l.lineCount, 2);
    EXPECT_NEAR(l.width, MakeText("hoop hoop").preferredWidth(), 1e-3);
    ASSERT_EQ(l.glyphs.size(), 16u);  // spaces are not drawn
    EXPECT_EQ(l.glyphs[8].pen.x, l.glyphs[0].pen.x);  // the second line starts at the left again
    EXPECT_NEAR(l.glyphs[0].pen.y - l.glyphs[8].pen.y, l.lineHeight, 1e-3);

    UiText& exact = MakeText(words, {oneLine, 400});
    EXPECT_EQ(exact.Layout().lineCount, 1);
    exact.wrap = false;
    exact.gameObject().GetComponent<UiRect>()->sizeDelta.x = 10;
    EXPECT_EQ(exact.Layout().lineCount, 1);

    UiText& lines = MakeText("a\n\nb");
    EXPECT_EQ(lines.Layout().lineCount, 3);
}

TEST_F(UiTextTest, AWordWiderThanTheRectangleIsCutBetweenLetters) {
    UiText& probe = MakeText("W");
    float letter = probe.preferredWidth();
    UiText& t = MakeText("WWWWWWWWWW", {letter * 3.5f, 600});
    const TextLayout& l = t.Layout();
    EXPECT_EQ(l.lineCount, 4);  // 3 + 3 + 3 + 1
    EXPECT_LE(l.width, letter * 3.5f + 1e-3);
    // Even a rectangle narrower than one letter shows every letter, one a line.
    UiText& thin = MakeText("WWW", {1, 600});
    EXPECT_EQ(thin.Layout().lineCount, 3);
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
    for (const Case& c : horizontal) {
        t.alignment = c.a;
        EXPECT_NEAR(t.Layout().glyphs.front().pen.x, c.left, 0.5f) << int(c.a);
    }

    Font& font = Font::Get(FontStyle::Regular);
    float ascent = float(font.ascent()) * font.Scale(50), descent = float(font.descent()) * font.Scale(50);
    t.alignment = TextAlignment::TopLeft;
    EXPECT_NEAR(LineTop(t.Layout()), rect.y + rect.h - ascent, 1e-3);
    t.alignment = TextAlignment::BottomLeft;
    EXPECT_NEAR(LineTop(t.Layout()), rect.y - descent, 1e-3);
    t.alignment = TextAlignment::MiddleLeft;
    // The line's ascent-to-descent box is centred.
    float baseline = LineTop(t.Layout());
    EXPECT_NEAR((baseline + ascent + baseline + descent) / 2, rect.y + rect.h / 2, 1e-3);

    // Two lines in the middle: the block is centred, the lines one line height apart.
    t.text = "Hoop\nHoop";
    const TextLayout& two = t.Layout();
    float first = two.glyphs.front().pen.y, second = two.glyphs.back().pen.y;
    EXPECT_NEAR(first - second, two.lineHeight, 1e-3);
    EXPECT_NEAR((first + ascent + second + descent) / 2, rect.y + rect.h / 2, 1e-3);
}

TEST_F(UiTextTest, DrawsOneQuadPerGlyphInItsRunColours) {
    UiText& t = MakeText("<color=#ff8800>ab</color> c");
    t.color = Color{0, 0, 0, 0.5f};
    RenderQueue queue;
    canvas.Draw(queue);
    ASSERT_EQ(queue.overlay().size(), 3u);
    const Quad& a = queue.overlay()[0];
    const Quad& c = queue.overlay()[2];
    EXPECT_NEAR(a.color.g, 136 / 255.0f, 1e-6);
    EXPECT_NEAR(a.color.a, 0.5f, 1e-6);  // mark-up keeps the text's opacity
    EXPECT_EQ(c.color, (Color{0, 0, 0, 0.5f}));
    EXPECT_EQ(Textures::Name(a.texture).rfind("UiFont/DejaVuSans.ttf/", 0), 0u);
    // The glyphs sit left to right inside the text's window rectangle.
    Rect box = t.gameObject().GetComponent<UiRect>()->ScreenRect();
    EXPECT_LT(a.corners[0].x, queue.overlay()[1].corners[0].x);
    for (const Quad& q : queue.overlay())
        for (const Vec2& p : q.corners) {
            EXPECT_GE(p.x, box.x - 1);
            EXPECT_GE(p.y, box.y - 1);
        }
    // The atlas holds the glyph's coverage where its quad points.
    Font& font = Font::Get(FontStyle::Regular);
    const AtlasGlyph& g = font.Glyph(U'a');
    const Image* page = Textures::GetImage(a.texture);
    ASSERT_NE(page, nullptr);
    int covered = 0;
    for (int y = g.pixels.y; y < g.pixels.y + g.pixels.h; ++y)
        for (int x = g.pixels.x; x < g.pixels.x + g.pixels.w; ++x) covered += page->Pixel(x, y)[3] > 128;
    EXPECT_GT(covered, g.pixels.w * g.pixels.h / 5);
    EXPECT_NEAR(a.uv.w * float(Font::PAGE_SIZE), float(g.pixels.w), 1e-3);
}

TEST_F(UiTextTest, ManyGlyphsSpillOntoFurtherAtlasPagesWithoutMovingEarlierOnes) {
    Font& font = Font::Get(FontStyle::Bold);
    const AtlasGlyph first = font.Glyph(U'A');
    for (char32_t c = 0x400; c < 0x530; ++c) font.Glyph(c);
    for (char32_t c = 0x100; c < 0x180; ++c) font.Glyph(c);
    for (char32_t c = 0x370; c < 0x400; ++c) font.Glyph(c);
    EXPECT_GE(font.pageCount(), 2u);
    const AtlasGlyph& again = font.Glyph(U'A');
    EXPECT_EQ(again.page, first.page);
    EXPECT_EQ(again.pixels, first.pixels);
}

}  // namespace
