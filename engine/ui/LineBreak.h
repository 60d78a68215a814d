#pragma once

namespace engine::linebreak {

// Whether a line may break between two neighbouring characters of a text
// (the space case included: a break after a space drops it). Breaks fall at
// spaces, after a hyphen between letters, and between the characters of
// scripts written without spaces (Chinese, Japanese kana and kanji), never
// before a closing mark (。、」！ and the like, or a French ":" after its
// space) nor after an opening one (「（). Korean keeps its words whole: it
// breaks at spaces, as Latin text does.
bool CanBreakBetween(char32_t before, char32_t after);

// Ideographs, kana and their punctuation: characters that may stand at
// either side of a break without a space.
bool BreaksAnywhere(char32_t c);

}  // namespace engine::linebreak
