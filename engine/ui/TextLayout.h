#pragma once
#include <cstdint>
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
};

// One glyph of laid-out text: its pen position on the baseline, in the
// widget's own space (y up), and the run it came from.
struct PlacedGlyph {
    char32_t codePoint;
    Vec2 pen;
    uint32_t run;
};

// Text broken into lines and placed in a rectangle. Lines break at "\n", and
// with wrapping at the last space that keeps the line within the width (a
// word longer than the width is cut between letters). Spaces at a wrap are
// dropped. Lines that do not fit in the height still show (they overflow).
struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  // spaces are left out
    int lineCount = 0;
    float width = 0;    // widest line
    float height = 0;   // from the first line's ascent to the last one's descent
    float lineHeight = 0;

    static TextLayout Build(const std::vector<TextRun>& runs, const TextSettings& settings, const Rect& rect);
    // Width of the text without wrapping, in canvas units.
    static float PreferredWidth(const std::vector<TextRun>& runs, const TextSettings& settings);
};

}  // namespace engine
