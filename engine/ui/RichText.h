#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

// A stretch of text drawn in one colour; no colour means the widget's own.
struct TextRun {
    std::string text;
    std::optional<Color> color;
    bool operator==(const TextRun&) const = default;
};

// The colour mark-up of interface texts: "<color=#rrggbb>…</color>".
//   - colours are #rgb, #rgba, #rrggbb or #rrggbbaa, optionally in quotes;
//   - tags nest: a closing tag returns to the colour around it;
//   - an opening tag that is never closed colours the rest of the text;
//   - anything that is not a well-formed colour tag (another tag, a bad
//     colour, a closing tag with nothing open) is shown as written.
namespace richtext {

std::vector<TextRun> Parse(std::string_view markup);
// The same into `runs`, reusing its room (a text changed every frame).
void ParseInto(std::string_view markup, std::vector<TextRun>& runs);
// Parses a colour value as written in a tag ("#ff8800", "\"#f80\""); nullopt if malformed.
std::optional<Color> ParseColor(std::string_view value);
// The text without its mark-up.
std::string Strip(std::string_view markup);

}  // namespace richtext
}  // namespace engine
