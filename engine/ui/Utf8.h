#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// UTF-8 helpers for interface text. Malformed bytes decode as U+FFFD so a bad
// string still shows something instead of stopping the text.
namespace utf8 {

constexpr char32_t REPLACEMENT = 0xFFFD;

// Decodes the code point at `pos` and moves `pos` past it.
char32_t Next(std::string_view text, size_t& pos);
std::u32string Decode(std::string_view text);
void Append(std::string& out, char32_t codePoint);
std::string Encode(std::u32string_view codePoints);
size_t Length(std::string_view text);  // in code points

// Simple (one to one) upper-case mapping for Latin, Latin-1, Latin
// Extended-A, Greek and Cyrillic; other code points are kept. "ß" stays "ß"
// since its upper case is two letters.
char32_t ToUpper(char32_t c);
std::string ToUpper(std::string_view text);

}  // namespace utf8
}  // namespace engine
