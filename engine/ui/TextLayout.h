#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Rect.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"

namespace engine {

enum class TextAlignment {
    TopLeft, TopCenter, TopRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    BottomLeft, BottomCenter, BottomRight,
};

struct TextSettings {
    FontStyle style = FontStyle::Regular;
    float fontSize = 48;  // em size in canvas units
    TextAlignment alignment = TextAlignment::TopLeft;
    bool wrap = true;     // break lines to stay within the rectangle's width
    float lineSpacing = 1;
    // A text that does not fit its rectangle shrinks, down to this size,
    // before it wraps. 0 (or anything not below fontSize): it never shrinks.
    float minFontSize = 0;
};

// One glyph of laid-out text: its pen position on the baseline, in the
// widget's own space (y up), and the run it came from.
struct PlacedGlyph {
    char32_t codePoint;
    Vec2 pen;
    uint32_t run;
};

// Text broken into lines and placed in a rectangle. Lines break at "\n",
// and with wrapping where a line may break: at spaces, after a hyphen, and
// between the characters of Japanese and Chinese (never before closing marks
// such as 。、」 nor after opening ones such as 「). A word is never cut: one
// wider than the rectangle overflows it. Spaces at a wrap are dropped.
// A text too big for its rectangle first shrinks (down to minFontSize) to
// fit on its own lines, then wraps at the largest size at which the wrapped
// lines fit; when nothing fits it shows at the smallest size, overflowing,
// and says so in `fits`.
struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  // spaces are left out
    int lineCount = 0;
    float width = 0;    // widest line
    float height = 0;   // from the first line's ascent to the last one's descent
    float lineHeight = 0;
    float fontSize = 0;  // the size it was laid out at: less than asked when it shrank
    bool fitsWidth = true, fitsHeight = true;  // within the rectangle
    std::u32string missing;  // characters none of the font's faces has, each once

    bool fits() const { return fitsWidth && fitsHeight; }

    static TextLayout Build(const std::vector<TextRun>& runs, const TextSettings& settings, const Rect& rect);
    // The same into `out`, reusing its room and the working lists' (a text
    // changed every frame lays out without allocating).
    static void BuildInto(TextLayout& out, const std::vector<TextRun>& runs, const TextSettings& settings,
                          const Rect& rect);
    // Width of the text without wrapping, in canvas units.
    static float PreferredWidth(const std::vector<TextRun>& runs, const TextSettings& settings);
};

}  // namespace engine
