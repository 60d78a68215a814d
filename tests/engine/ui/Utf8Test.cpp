/*
 * Checks the UTF-8 helpers against exact results: upper-casing through a table of words, decoding
 * and encoding against each other, and malformed bytes against the replacement characters they
 * turn into. The literals hold the expected text directly, so the file must be read as UTF-8.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Utf8.h"

using namespace engine;

namespace {

TEST(Utf8, UpperCaseCoversTheGameLanguages) {
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"best: 87!", "BEST: 87!"},
        {"été", "ÉTÉ"},                          // French
        {"über straße", "ÜBER STRAßE"},          // German; ß has no one-letter capital
        {"año niño", "AÑO NIÑO"},                // Spanish
        {"perché così", "PERCHÉ COSÌ"},          // Italian
        {"ação coração", "AÇÃO CORAÇÃO"},        // Portuguese
        {"рекорд: я ёж", "РЕКОРД: Я ЁЖ"},        // Russian
        {"їжак ґанок", "ЇЖАК ҐАНОК"},            // Ukrainian
        {"zażółć gęślą", "ZAŻÓŁĆ GĘŚLĄ"},        // Polish
        {"çığ ışık", "ÇIĞ IŞIK"},                // Turkish dotless i
        {"ÿ", "Ÿ"},
        {"ωμέγα σς", "ΩΜΈΓΑ ΣΣ"},
        {"ALREADY 123", "ALREADY 123"},
        {"日本", "日本"},                          // no case: unchanged
    };
    for (const Case& c : cases) EXPECT_EQ(utf8::ToUpper(c.in), c.out) << c.in;
}

TEST(Utf8, DecodesAndEncodesRoundTrip) {
    std::string text = "aé€😀я";
    std::u32string cps = utf8::Decode(text);
    EXPECT_EQ(cps, (std::u32string{U'a', U'é', U'€', U'😀', U'я'}));
    EXPECT_EQ(utf8::Encode(cps), text);
    // Length counts code points, not bytes: these five take 1, 2, 3, 4 and 2 bytes, 12 in all.
    EXPECT_EQ(utf8::Length(text), 5u);
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    struct Case { std::string in; std::u32string out; };
    // The first literal is split because a hex escape swallows every hex digit after it, and 'b'
    // is one. A rejected sequence gives one replacement as a whole: the three surrogate bytes
    // become one character, not three.
    const Case cases[] = {
        {"a\xff" "b", {U'a', utf8::REPLACEMENT, U'b'}},
        {"\xc3", {utf8::REPLACEMENT}},                          // cut short
        {"\xc3(", {utf8::REPLACEMENT, U'('}},                   // broken sequence resumes at the next byte
        {"\xc0\xaf", {utf8::REPLACEMENT}},                      // overlong
        {"\xed\xa0\x80", {utf8::REPLACEMENT}},                  // surrogate
        {"\xf4\x90\x80\x80", {utf8::REPLACEMENT}},              // beyond U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(utf8::Decode(c.in), c.out);
    EXPECT_EQ(utf8::ToUpper("a\xff"), "A\xef\xbf\xbd");
}

}  // namespace
