#include "engine/ui/LineBreak.h"

#include <string_view>

namespace engine::linebreak {
namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// Never at the start of a line.
bool Closing(char32_t c) {
    static constexpr std::u32string_view marks =
        U"、。，．・：；？！‐゠–〜ー〉》」』】〕）］｝〙〗〟’”»›ヽヾゝゞ々ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
        U"!),.:;?]}%";
    return marks.find(c) != std::u32string_view::npos;
}

// Never at the end of a line.
bool Opening(char32_t c) {
    static constexpr std::u32string_view marks = U"〈《「『【〔（［｛〘〖〝‘“«‹([{";
    return marks.find(c) != std::u32string_view::npos;
}

}  // namespace

bool BreaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF) ||   // CJK radicals
           (c >= 0x3000 && c <= 0x30FF) ||   // CJK punctuation, hiragana, katakana
           (c >= 0x3400 && c <= 0x4DBF) ||   // CJK extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||   // CJK unified ideographs
           (c >= 0xF900 && c <= 0xFAFF) ||   // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFF60) ||   // full-width forms
           (c >= 0x20000 && c <= 0x2FA1F);   // supplementary ideographs
}

bool CanBreakBetween(char32_t before, char32_t after) {
    if (IsSpace(after)) return false;  // breaks fall after the spaces, which the wrap drops
    if (IsSpace(before)) return !Closing(after);
    if (Closing(after) || Opening(before)) return false;
    bool letterAfter = (after >= U'A' && after <= U'Z') || (after >= U'a' && after <= U'z') || (after >= 0xC0 && after < 0x2000);
    if (before == U'-' && letterAfter) return true;  // "Wi-Fi", not "-5"
    return BreaksAnywhere(before) || BreaksAnywhere(after);
}

}  // namespace engine::linebreak
