/*
 * Converts between UTF-8 and code points and capitalises text one code point at a time. Decode,
 * Length and the string ToUpper all step through their input with Next, while Encode and that
 * ToUpper can write through Append. Bad input never stops the work: it becomes REPLACEMENT, both
 * when read and when written.
 */
#include "engine/ui/Utf8.h"

namespace engine::utf8 {

// pos must be below s.size(), as the first byte is read unchecked. Every path moves pos forward by
// at least one, which is what ends the callers' loops.
char32_t Next(std::string_view s, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(pos);
    if (b0 < 0x80) { ++pos; return b0; }
    int extra;
    char32_t cp;
    char32_t minimum;
    // The lead byte's high bits tell how many bytes follow: E2 82 AC has two, and its payload bits
    // 2, 02 and 2C join to 0x20AC.
    if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; minimum = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; minimum = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; minimum = 0x10000; }
    else { ++pos; return REPLACEMENT; }
    size_t i = pos + 1;
    for (int k = 0; k < extra; ++k, ++i) {
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) {
            // E2 82 41 thus gives REPLACEMENT and then 'A', which is not swallowed.
            pos = i;  // resume at the byte that broke the sequence
            return REPLACEMENT;
        }
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    pos = i;
    // minimum rejects overlong forms: C0 80 decodes to 0, below 0x80.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return REPLACEMENT;
    return cp;
}

std::u32string Decode(std::string_view text) {
    std::u32string out;
    // Each code point uses at least one byte, so this room suffices.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) out.push_back(Next(text, pos));
    return out;
}

void Append(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = REPLACEMENT;
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

std::string Encode(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t c : codePoints) Append(out, c);
    return out;
}

size_t Length(std::string_view text) {
    size_t n = 0;
    for (size_t pos = 0; pos < text.size(); ++n) Next(text, pos);
    return n;
}

namespace {
// In blocks where capitals and small letters alternate, the capital sits on
// the even (or odd) code point and the small letter right after it.
bool Paired(char32_t c, char32_t first, char32_t last, bool capitalEven) {
    // True for the small letter only: with capitalEven, 0x101 matches and goes to 0x100, while
    // 0x100 itself does not.
    return c >= first && c <= last && ((c % 2 == 0) != capitalEven);
}
}  // namespace

char32_t ToUpper(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    // Latin-1 supplement
    if (c == 0xB5) return 0x39C;                              // micro sign -> capital mu
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;   // à..þ, not the division sign
    if (c == 0xFF) return 0x178;                              // ÿ -> Ÿ
    // Latin Extended-A
    if (c == 0x131) return 'I';                               // dotless i
    if (c == 0x17F) return 'S';                               // long s
    // Dotless i had to be handled above: it is odd and would become 0x130 here.
    if (Paired(c, 0x100, 0x137, true)) return c - 1;
    if (Paired(c, 0x139, 0x148, false)) return c - 1;
    if (Paired(c, 0x14A, 0x177, true)) return c - 1;
    if (Paired(c, 0x179, 0x17E, false)) return c - 1;
    // Greek
    if (c == 0x3C2) return 0x3A3;                             // final sigma
    // The final sigma is caught first, as 0x3C2 - 32 would give 0x3A2, which is no letter.
    if (c >= 0x3B1 && c <= 0x3CB) return c - 32;
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 37;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 63;
    // Cyrillic
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    if (Paired(c, 0x460, 0x481, true)) return c - 1;
    if (Paired(c, 0x48A, 0x4BF, true)) return c - 1;
    if (c == 0x4CF) return 0x4C0;
    if (Paired(c, 0x4C1, 0x4CE, false)) return c - 1;
    if (Paired(c, 0x4D0, 0x52F, true)) return c - 1;
    return c;
}

std::string ToUpper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        size_t start = pos;
        char32_t c = Next(text, pos);
        char32_t u = ToUpper(c);
        // Malformed bytes also come back as REPLACEMENT, so copying the source for them would
        // carry the bad bytes into the result.
        if (u == c && c != REPLACEMENT) out.append(text.substr(start, pos - start));
        else Append(out, u);
    }
    return out;
}

}  // namespace engine::utf8
