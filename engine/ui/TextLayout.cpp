#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cstdint>

#include "engine/ui/Utf8.h"

namespace engine {
namespace {

struct Char {
    char32_t c;
    uint32_t run;
};

struct Line {
    size_t begin, end;  // chars [begin, end)
    float width;
};

std::vector<Char> Flatten(const std::vector<TextRun>& runs) {
    std::vector<Char> chars;
    for (uint32_t r = 0; r < runs.size(); ++r) {
        const std::string& s = runs[r].text;
        for (size_t pos = 0; pos < s.size();) {
            char32_t c = utf8::Next(s, pos);
            if (c == '\r') continue;
            if (c == '\t') c = ' ';
            chars.push_back({c, r});
        }
    }
    return chars;
}

class Measure {
public:
    Measure(Font& font, float size) : font_(font), scale_(font.Scale(size)) {}
    float Plain(char32_t c) { return float(font_.Advance(c)) * scale_; }
    float Kern(char32_t left, char32_t right) { return float(font_.Kerning(left, right)) * scale_; }
    // The advance of char i, with its kerning against the char before it on the line.
    float Advance(const std::vector<Char>& chars, size_t i, size_t lineBegin) {
        float a = Plain(chars[i].c);
        if (i > lineBegin) a += Kern(chars[i - 1].c, chars[i].c);
        return a;
    }
    // Width of [begin, end) without trailing spaces.
    float Width(const std::vector<Char>& chars, size_t begin, size_t end) {
        while (end > begin && chars[end - 1].c == ' ') --end;
        float w = 0;
        for (size_t i = begin; i < end; ++i) w += Advance(chars, i, begin);
        return w;
    }
    float scale() const { return scale_; }

private:
    Font& font_;
    float scale_;
};

std::vector<Line> BreakLines(const std::vector<Char>& chars, Measure& m, bool wrap, float maxWidth) {
    std::vector<Line> lines;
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
            size_t lastSpace = SIZE_MAX;
            size_t j = begin;
            while (j < paraEnd) {
                float next = width + m.Advance(chars, j, begin);
                if (wrap && j > begin && chars[j].c != ' ' && next > limit) break;
                width = next;
                if (chars[j].c == ' ') lastSpace = j;
                ++j;
            }
            size_t end = j, resume = j;
            if (j < paraEnd && lastSpace != SIZE_MAX && lastSpace > begin) {
                end = lastSpace;
                resume = lastSpace + 1;
            }
            lines.push_back({begin, end, m.Width(chars, begin, end)});
            begin = resume;
            if (begin < paraEnd)
                while (begin < paraEnd && chars[begin].c == ' ') ++begin;  // a wrap swallows its spaces
        } while (begin < paraEnd);
        more = paraEnd < chars.size();
        i = paraEnd + 1;
    }
    return lines;
}

}  // namespace

TextLayout TextLayout::Build(const std::vector<TextRun>& runs, const TextSettings& s, const Rect& rect) {
    TextLayout out;
    Font& font = Font::Get(s.style);
    std::vector<Char> chars = Flatten(runs);
    if (!font.loaded() || chars.empty()) return out;
    Measure m(font, s.fontSize);
    std::vector<Line> lines = BreakLines(chars, m, s.wrap, rect.w);

    float ascent = float(font.ascent()) * m.scale(), descent = float(font.descent()) * m.scale();
    out.lineHeight = (ascent - descent + float(font.lineGap()) * m.scale()) * s.lineSpacing;
    out.lineCount = int(lines.size());
    out.height = (ascent - descent) + float(out.lineCount - 1) * out.lineHeight;
    for (const Line& l : lines) out.width = std::max(out.width, l.width);

    int column = int(s.alignment) % 3, row = int(s.alignment) / 3;
    float top = rect.y + rect.h;                                   // top
    if (row == 1) top = rect.y + rect.h / 2 + out.height / 2;      // middle
    if (row == 2) top = rect.y + out.height;                       // bottom
    float baseline = top - ascent;
    for (const Line& line : lines) {
        float x = rect.x;
        if (column == 1) x = rect.x + (rect.w - line.width) / 2;
        if (column == 2) x = rect.x + rect.w - line.width;
        for (size_t i = line.begin; i < line.end; ++i) {
            if (i > line.begin) x += m.Kern(chars[i - 1].c, chars[i].c);
            if (chars[i].c != ' ') out.glyphs.push_back({chars[i].c, {x, baseline}, chars[i].run});
            x += m.Plain(chars[i].c);
        }
        baseline -= out.lineHeight;
    }
    return out;
}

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
