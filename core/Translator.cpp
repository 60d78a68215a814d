/*
 * Reads one language's translations from XML into a map and looks texts up there; it also changes
 * the case of UTF-8 text. LoadFrom stores the base texts in lower case and Translate lowers its
 * argument the same way, so lookups ignore the case of ASCII letters. A text without an entry, or
 * one asked for before loading, comes back unchanged.
 */
#include "core/Translator.h"

#include <algorithm>
#include <cstdint>

#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SystemInfo.h"
#include "engine/Xml.h"

std::string LowerCase(const std::string& text) {
    std::string out = text;
    // Bytes of multi-byte UTF-8 characters are all 0x80 or above, so they pass through untouched.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

namespace {
// The lead byte carries the length and the top bits, each following byte six more: 0x416 becomes
// 0xD0 0x96.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) out += char(cp);
    else if (cp < 0x800) { out += char(0xC0 | (cp >> 6)); out += char(0x80 | (cp & 0x3F)); }
    else if (cp < 0x10000) { out += char(0xE0 | (cp >> 12)); out += char(0x80 | ((cp >> 6) & 0x3F)); out += char(0x80 | (cp & 0x3F)); }
    else { out += char(0xF0 | (cp >> 18)); out += char(0x80 | ((cp >> 12) & 0x3F)); out += char(0x80 | ((cp >> 6) & 0x3F)); out += char(0x80 | (cp & 0x3F)); }
}
uint32_t UpperCodePoint(uint32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;        // Latin-1
    if (c == 0xFF) return 0x178;
    // Capital and small letters alternate here, and the three excluded code points have no partner
    // beside them. Mostly the capital is even, so 0x105 gives 0x104; in the two odd blocks it is
    // odd, so 0x13A gives 0x139.
    if (c >= 0x100 && c <= 0x17F && c != 0x131 && c != 0x138 && c != 0x149) {  // Latin Extended-A pairs
        bool oddUpperBlock = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddUpperBlock) return (c % 2 == 0) ? c - 1 : c;
        return (c % 2 == 1) ? c - 1 : c;
    }
    if (c >= 0x430 && c <= 0x44F) return c - 32;   // Cyrillic а-я
    if (c >= 0x450 && c <= 0x45F) return c - 80;   // ѐ-џ
    return c;
}
}  // namespace

std::string UpperCase(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    UpperCaseInto(text, out);
    return out;
}

void UpperCaseInto(const std::string& text, std::string& out) {
    // Clearing out would empty the source when both are the same string, so this case works from a
    // copy.
    if (&text == &out) {
        out = UpperCase(std::string(text));
        return;
    }
    out.clear();
    for (size_t i = 0; i < text.size();) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        uint32_t cp;
        size_t len;
        // The lead byte's high bits give the length: 0xD0 0xB6 decodes to 0x436. A sequence cut
        // short by the end of the text falls through to the last branch, which keeps its bytes and
        // never reads past the end.
        if (b < 0x80) { cp = b; len = 1; }
        else if ((b >> 5) == 0x6 && i + 1 < text.size()) { cp = ((b & 0x1F) << 6) | (text[i + 1] & 0x3F); len = 2; }
        else if ((b >> 4) == 0xE && i + 2 < text.size()) { cp = ((b & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F); len = 3; }
        else if ((b >> 3) == 0x1E && i + 3 < text.size()) { cp = ((b & 0x07) << 18) | ((text[i + 1] & 0x3F) << 12) | ((text[i + 2] & 0x3F) << 6) | (text[i + 3] & 0x3F); len = 4; }
        else { out += char(b); ++i; continue; }  // stray byte: keep it
        // The German sharp s becomes two letters, which a one-to-one mapping cannot express.
        if (cp == 0xDF) out += "SS";
        else AppendUtf8(out, UpperCodePoint(cp));
        i += len;
    }
}

void Translator::Load() {
    // Only Load has this guard; LoadFrom replaces the translations on every call.
    if (*loaded) return;
    LoadFrom(engine::Resources::LoadText("language"), engine::SystemInfo::Language());
}

std::string Translator::AllTranslations() {
    std::string all;
    for (const auto& [base, translation] : *traductions) all += translation + "\n";
    return all;
}

void Translator::LoadFrom(const std::string& xmlText, const std::string& language) {
    // Without this, texts missing in the new language would keep the previous one's translation.
    traductions->clear();
    engine::XmlDocument doc = engine::XmlDocument::Parse(xmlText, "language");
    engine::XmlNode root = doc.FirstNode();
    // If two entries differ only in ASCII case, they share a key and the later one wins; within an
    // entry the first child of the language counts.
    for (const auto& entry : root.Children("text")) {
        for (const auto& child : entry.Children()) {
            if (child.name() != language) continue;
            (*traductions)[LowerCase(entry.Attribute("value"))] = child.InnerText();
            break;
        }
    }
    // Qualified because the parameter hides the member of the same name.
    Translator::language = language;
    loaded = true;
}

std::vector<std::string> Translator::LanguagesIn(const std::string& xmlText) {
    engine::XmlDocument doc = engine::XmlDocument::Parse(xmlText, "language");
    std::vector<std::string> languages;
    for (const auto& entry : doc.FirstNode().Children("text"))
        for (const auto& child : entry.Children()) {
            std::string name = child.name();
            // Keeps each name once, in order of first appearance.
            if (!name.empty() && std::find(languages.begin(), languages.end(), name) == languages.end())
                languages.push_back(name);
        }
    return languages;
}

std::string Translator::Translate(const std::string& baseText) {
    if (baseText.empty()) return baseText;
    auto it = traductions->find(LowerCase(baseText));
    return it == traductions->end() ? baseText : it->second;
}
