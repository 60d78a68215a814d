/*
 * Splits marked-up text into coloured runs in one pass from left to right, keeping the open
 * colours on a stack whose top colours the text being read. ParseInto does the work, Parse gives
 * it a fresh list and Strip joins the text of the runs. Plain text is flushed through AppendRun
 * when a tag is accepted and once at the end, so a rejected tag just stays in the pending text.
 */
#include "engine/ui/RichText.h"

#include <cctype>

namespace engine::richtext {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// Runs [0, used) are this parse's; those after it are old ones whose room is reused.
void AppendRun(std::vector<TextRun>& runs, size_t& used, std::string_view text, const std::optional<Color>& color) {
    if (text.empty()) return;
    // Neighbours of equal colour merge: "a<color=#f00></color>b" gives the single run "ab",
    // because the empty red stretch adds nothing.
    if (used > 0 && runs[used - 1].color == color) {
        runs[used - 1].text.append(text);
    } else if (used < runs.size()) {
        runs[used].text.assign(text);
        runs[used].color = color;
        ++used;
    } else {
        runs.push_back({std::string(text), color});
        ++used;
    }
}

}  // namespace

std::optional<Color> ParseColor(std::string_view v) {
    // Needs two characters, so that a lone quote is not taken for its own partner.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (v.empty() || v[0] != '#') return std::nullopt;
    v.remove_prefix(1);
    int digits[8];
    if (v.size() != 3 && v.size() != 4 && v.size() != 6 && v.size() != 8) return std::nullopt;
    for (size_t i = 0; i < v.size(); ++i)
        if ((digits[i] = HexDigit(v[i])) < 0) return std::nullopt;
    // Alpha keeps this 1 when the value has three or six digits.
    float channel[4] = {1, 1, 1, 1};
    if (v.size() <= 4) {
        // Times 17 doubles the digit: 8 becomes 136, which is 0x88.
        for (size_t i = 0; i < v.size(); ++i) channel[i] = float(digits[i] * 17) / 255.0f;
    } else {
        for (size_t i = 0; i < v.size() / 2; ++i) channel[i] = float(digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f;
    }
    return Color{channel[0], channel[1], channel[2], channel[3]};
}

std::vector<TextRun> Parse(std::string_view s) {
    std::vector<TextRun> runs;
    ParseInto(s, runs);
    return runs;
}

void ParseInto(std::string_view s, std::vector<TextRun>& runs) {
    size_t used = 0;
    thread_local std::vector<Color> open;  // kept between parses
    open.clear();
    auto current = [&]() -> std::optional<Color> {
        if (open.empty()) return std::nullopt;
        return open.back();
    };
    size_t plainStart = 0;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] != '<') { ++i; continue; }
        size_t close = s.find('>', i + 1);
        // The rest, from plainStart on, goes out as text below the loop.
        if (close == std::string_view::npos) break;  // no tag can follow
        std::string_view tag = s.substr(i + 1, close - i - 1);
        bool taken = false;
        if (StartsWithNoCase(tag, "color=")) {
            if (auto color = ParseColor(tag.substr(6))) {
                AppendRun(runs, used, s.substr(plainStart, i - plainStart), current());
                open.push_back(*color);
                taken = true;
            }
        } else if (tag.size() == 6 && StartsWithNoCase(tag, "/color") && !open.empty()) {
            // The text before the closing tag must be flushed before the pop, while its own colour
            // is still on top.
            AppendRun(runs, used, s.substr(plainStart, i - plainStart), current());
            open.pop_back();
            taken = true;
        }
        if (taken) {
            i = close + 1;
            plainStart = i;
        } else {
            ++i;  // shown as text; a '<' inside it may still start a real tag
        }
    }
    AppendRun(runs, used, s.substr(plainStart), current());
    // Drops runs left over from a longer earlier parse.
    runs.resize(used);
}

std::string Strip(std::string_view markup) {
    std::string out;
    for (const TextRun& run : Parse(markup)) out += run.text;
    return out;
}

}  // namespace engine::richtext
