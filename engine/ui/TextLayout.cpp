/*
 * Turns coloured runs into glyphs placed in a rectangle. The runs are flattened to one character
 * list with break flags, BreakLinesInto cuts that list into lines, and ShapeAt measures them at a
 * given font size. BuildInto repeats ShapeAt with different sizes until the text fits or the
 * smallest size is reached, then places glyphs from the last shape. Measure supplies the advances
 * and kerning for both steps, so placed lines agree with measured ones.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cstdint>

#include "engine/ui/LineBreak.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

struct Char {
    char32_t c;
    // Index into the runs given by the caller, handed on to PlacedGlyph.
    uint32_t run;
    bool breakBefore;  // a wrap may start a new line here
};

struct Line {
    size_t begin, end;  // chars [begin, end)
    float width;
};

// Dropping '\r' makes "\r\n" a single line feed. Break flags are set over the joined list, so a
// colour change inside a word does not let the word break there.
void FlattenInto(const std::vector<TextRun>& runs, std::vector<Char>& chars) {
    chars.clear();
    for (uint32_t r = 0; r < runs.size(); ++r) {
        const std::string& s = runs[r].text;
        for (size_t pos = 0; pos < s.size();) {
            char32_t c = utf8::Next(s, pos);
            if (c == '\r') continue;
            if (c == '\t') c = ' ';
            chars.push_back({c, r, false});
        }
    }
    for (size_t i = 1; i < chars.size(); ++i)
        chars[i].breakBefore = chars[i - 1].c != '\n' && linebreak::CanBreakBetween(chars[i - 1].c, chars[i].c);
}

std::vector<Char> Flatten(const std::vector<TextRun>& runs) {
    std::vector<Char> chars;
    FlattenInto(runs, chars);
    return chars;
}

class Measure {
public:
    Measure(Font& font, float size) : font_(font), scale_(font.Scale(size)) {}
    float Plain(char32_t c) { return font_.Advance(c) * scale_; }
    float Kern(char32_t left, char32_t right) { return font_.Kerning(left, right) * scale_; }
    // The advance of char i, with its kerning against the char before it on the line.
    float Advance(const std::vector<Char>& chars, size_t i, size_t lineBegin) {
        float a = Plain(chars[i].c);
        if (i > lineBegin) a += Kern(chars[i - 1].c, chars[i].c);
        return a;
    }
    // Width of [begin, end) without trailing spaces.
    float Width(const std::vector<Char>& chars, size_t begin, size_t end) {
        while (end > begin && chars[end - 1].c == ' ') --end;
        // Kerning starts afresh at begin: the first character of a line has no left neighbour.
        float w = 0;
        for (size_t i = begin; i < end; ++i) w += Advance(chars, i, begin);
        return w;
    }
    float scale() const { return scale_; }

private:
    Font& font_;
    float scale_;
};

// Gives at least one line, even for an empty paragraph: "a\n" yields two, the second empty.
// ShapeAt counts on this when it subtracts one from the line count.
void BreakLinesInto(std::vector<Line>& lines, const std::vector<Char>& chars, Measure& m, bool wrap, float maxWidth) {
    lines.clear();
    // The small slack keeps rounding from wrapping a line that exactly fills the width.
    const float limit = maxWidth + 1e-3f;
    size_t i = 0;
    bool more = true;
    while (more) {
        // One paragraph: up to the next line feed.
        size_t paraEnd = i;
        while (paraEnd < chars.size() && chars[paraEnd].c != '\n') ++paraEnd;
        size_t begin = i;
        do {
            float width = 0;
            size_t lastBreak = SIZE_MAX;  // the latest place on this line where it may end
            size_t j = begin;
            while (j < paraEnd) {
                if (j > begin && chars[j].breakBefore) lastBreak = j;
                float next = width + m.Advance(chars, j, begin);
                // Without a break place the line runs on, so an overlong word overflows. Spaces
                // never trigger a wrap, as trailing ones do not count in the width.
                if (wrap && lastBreak != SIZE_MAX && chars[j].c != ' ' && next > limit) break;
                width = next;
                ++j;
            }
            // Goes back to the last break, which lies after begin, so the loop advances. With
            // characters 10 wide and a limit of 35, "ab cd" stops at 'c' (40) and ends the line at
            // 3; its width is 20 without the space.
            size_t end = j == paraEnd ? paraEnd : lastBreak;
            lines.push_back({begin, end, m.Width(chars, begin, end)});
            begin = end;
            while (begin < paraEnd && chars[begin].c == ' ') ++begin;  // a wrap swallows its spaces
        } while (begin < paraEnd);
        more = paraEnd < chars.size();
        // Steps over the line feed.
        i = paraEnd + 1;
    }
}

std::vector<Line> BreakLines(const std::vector<Char>& chars, Measure& m, bool wrap, float maxWidth) {
    std::vector<Line> lines;
    BreakLinesInto(lines, chars, m, wrap, maxWidth);
    return lines;
}

struct Shape {
    std::vector<Line> lines;
    float width = 0, height = 0, lineHeight = 0, ascent = 0;
};

void ShapeAt(Shape& out, const std::vector<Char>& chars, Font& font, const TextSettings& s, float size, bool wrap,
             float maxWidth) {
    Measure m(font, size);
    // The shape is reused between calls, and the loop below only ever raises the width.
    out.width = 0;
    BreakLinesInto(out.lines, chars, m, wrap, maxWidth);
    out.ascent = float(font.ascent()) * m.scale();
    float descent = float(font.descent()) * m.scale();
    out.lineHeight = (out.ascent - descent + float(font.lineGap()) * m.scale()) * s.lineSpacing;
    // The first line takes ascent to descent, the others one line height: ascent 40, descent -10,
    // no gap and spacing 1.2 give a line height of 60, and three lines are 170 high.
    out.height = (out.ascent - descent) + float(out.lines.size() - 1) * out.lineHeight;
    for (const Line& l : out.lines) out.width = std::max(out.width, l.width);
}

}  // namespace

TextLayout TextLayout::Build(const std::vector<TextRun>& runs, const TextSettings& s, const Rect& rect) {
    TextLayout out;
    BuildInto(out, runs, s, rect);
    return out;
}

void TextLayout::BuildInto(TextLayout& out, const std::vector<TextRun>& runs, const TextSettings& s, const Rect& rect) {
    out.glyphs.clear();
    out.missing.clear();
    out.lineCount = 0;
    out.width = out.height = out.lineHeight = out.fontSize = 0;
    out.fitsWidth = out.fitsHeight = true;
    Font& font = Font::Get(s.style);
    // Working lists kept between layouts; layout runs on the main thread only.
    thread_local std::vector<Char> chars;
    thread_local Shape shape;
    FlattenInto(runs, chars);
    // The layout then stays empty, with both fit flags true.
    if (!font.loaded() || chars.empty()) return;
    for (const Char& c : chars)
        if (c.c != ' ' && c.c != '\n' && !font.HasGlyph(c.c) && out.missing.find(c.c) == std::u32string::npos)
            out.missing += c.c;

    // A rectangle without an area sets no bounds (a text measured on its own).
    const bool bounded = rect.w > 0 && rect.h > 0;
    const float tolerance = 1e-3f;
    auto fits = [&](const Shape& shape) {
        return !bounded || (shape.width <= rect.w + tolerance && shape.height <= rect.h + tolerance);
    };
    const float largest = s.fontSize;
    // Equal to the largest size when no shrinking is asked for, which turns the loops below into a
    // single try.
    const float smallest = s.minFontSize > 0 && s.minFontSize < largest ? s.minFontSize : largest;
    float size = largest;
    ShapeAt(shape, chars, font, s, size, false, rect.w);
    bool fitted = fits(shape);
    if (!fitted && smallest < largest && shape.width > 0 && shape.height > 0) {
        // On its own lines, the text grows and shrinks in proportion to its size.
        float k = std::min(rect.w / shape.width, rect.h / shape.height) * 0.9999f;
        // A text 400 wide in a rectangle 200 wide, with height to spare, gets k near 0.5, so size
        // 48 becomes about 24. With a minimum of 30 this step is skipped and wrapping starts again
        // from 48.
        if (largest * k >= smallest) {
            size = largest * k;
            ShapeAt(shape, chars, font, s, size, false, rect.w);
            fitted = fits(shape);
        }
    }
    if (!fitted && s.wrap && bounded) {
        // Steps down by 4 percent, clamped so that the smallest size itself is tried last: from 48
        // to 45 the sizes are 48, 46.08 and 45.
        for (size = largest;; size = std::max(smallest, size * 0.96f)) {
            ShapeAt(shape, chars, font, s, size, true, rect.w);
            fitted = fits(shape);
            if (fitted || size <= smallest) break;
        }
    }
    // Without wrapping nothing more can be done, so the text overflows at its smallest size.
    if (!fitted && !s.wrap && bounded) {
        size = smallest;
        ShapeAt(shape, chars, font, s, size, false, rect.w);
    }

    // Must use the size of the last ShapeAt call, since the lines in shape were measured at it.
    Measure m(font, size);
    out.fontSize = size;
    out.lineHeight = shape.lineHeight;
    out.lineCount = int(shape.lines.size());
    out.height = shape.height;
    out.width = shape.width;
    out.fitsWidth = !bounded || shape.width <= rect.w + tolerance;
    out.fitsHeight = !bounded || shape.height <= rect.h + tolerance;

    // Relies on the order of TextAlignment, three columns to a row: BottomCenter is 7, so column 1
    // and row 2.
    int column = int(s.alignment) % 3, row = int(s.alignment) / 3;
    float top = rect.y + rect.h;                                   // top
    if (row == 1) top = rect.y + rect.h / 2 + out.height / 2;      // middle
    if (row == 2) top = rect.y + out.height;                       // bottom
    // y points up, so the baseline lies below the top and later lines subtract from it.
    float baseline = top - shape.ascent;
    for (const Line& line : shape.lines) {
        float x = rect.x;
        if (column == 1) x = rect.x + (rect.w - line.width) / 2;
        if (column == 2) x = rect.x + rect.w - line.width;
        for (size_t i = line.begin; i < line.end; ++i) {
            if (i > line.begin) x += m.Kern(chars[i - 1].c, chars[i].c);
            // A space leaves no glyph but still moves the pen.
            if (chars[i].c != ' ') out.glyphs.push_back({chars[i].c, {x, baseline}, chars[i].run});
            x += m.Plain(chars[i].c);
        }
        baseline -= out.lineHeight;
    }
}

// Measures at the full fontSize and ignores minFontSize; the zero width passed on has no effect
// with wrap off.
float TextLayout::PreferredWidth(const std::vector<TextRun>& runs, const TextSettings& s) {
    Font& font = Font::Get(s.style);
    if (!font.loaded()) return 0;
    std::vector<Char> chars = Flatten(runs);
    Measure m(font, s.fontSize);
    float widest = 0;
    for (const Line& l : BreakLines(chars, m, false, 0)) widest = std::max(widest, l.width);
    return widest;
}

}  // namespace engine
