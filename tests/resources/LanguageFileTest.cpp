// Checks the shipped language file: the reader takes its first node as the
// root, so the file's shape matters as much as its words.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/ui/Font.h"
#include "engine/ui/InterfaceFonts.h"
#include "engine/Xml.h"

namespace {

// Spelled as the file names its nodes and as InterfaceFonts::Use takes them. English is absent
// because the base text itself serves for it.
const std::vector<std::string> LANGUAGES = {"french", "german", "spanish",  "italian", "portuguese",        "russian",
                                            "dutch",  "polish", "turkish",  "japanese", "korean", "chinesesimplified"};

// Folds only A to Z; the bytes of multi-byte UTF-8 characters fall outside that range and pass
// unchanged.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

// Decodes UTF-8; a malformed sequence yields 0xFFFD so that the glyph test flags it.
std::vector<uint32_t> CodePoints(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the number of continuation bytes, 0 to 3; a stray
        // continuation byte or an invalid lead gives -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        // The last byte needed is at i + extra, so this also catches a sequence cut off by the end
        // of the text before the loop below reads past it.
        if (extra < 0 || i + extra >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra bytes.
        // For C3 A9 that leaves 3, and (3 << 6) | 0x29 gives 0xE9.
        uint32_t cp = extra == 0 ? b : (b & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a bad sequence only one byte is skipped, so a valid character that starts inside
        // it is still decoded.
        i += ok ? extra + 1 : 1;
    }
    return out;
}

bool IsLowerLetter(uint32_t c) {
    if (c >= 'a' && c <= 'z') return true;
    // 0xF7 is the division sign, which sits among the lower-case Latin-1 letters.
    if (c >= 0xDF && c <= 0xFF && c != 0xF7) return true;
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return true;  // ı ĸ ŉ ſ
        // In this block capitals are mostly even and small letters odd, but in these two stretches
        // it is the reverse: 0x15B is small by the general rule, 0x17A by this one.
        bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddUpper) return c % 2 == 0;
        if (c == 0x130) return false;  // İ
        return c % 2 == 1;
    }
    // The small Cyrillic letters. Scripts without case, such as kana or Hangul, end up false here,
    // so they pass as upper case.
    return c >= 0x430 && c <= 0x45F;
}

bool HasLowerLetter(const std::string& text) {
    for (uint32_t cp : CodePoints(text))
        if (IsLowerLetter(cp)) return true;
    return false;
}

// Separates texts with words from those made only of digits, signs or placeholders. Anything from
// 0xC0 up counts as a letter, which takes in Cyrillic and the East Asian scripts.
bool HasLetter(const std::string& text) {
    for (uint32_t cp : CodePoints(text))
        if ((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || cp >= 0xC0) return true;
    return false;
}

// Every "{n}" in the text, with how often it occurs.
std::map<std::string, int> Placeholders(const std::string& text) {
    std::map<std::string, int> found;
    // The search resumes one character after the opening brace, not after the closing one, so
    // "{{0}" still yields "{0}": the first try finds "{0" inside and rejects it.
    for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        size_t close = text.find('}', open);
        if (close == std::string::npos) break;
        std::string inside = text.substr(open + 1, close - open - 1);
        if (!inside.empty() && inside.find_first_not_of("0123456789") == std::string::npos)
            ++found["{" + inside + "}"];
    }
    return found;
}

// One text node of the file; the line number is kept for failure messages.
struct Entry {
    std::string value;
    int line;
    std::map<std::string, std::string> translations;  // first child of each language
};

class LanguageFile : public ::testing::Test {
protected:
    void SetUp() override {
        text = engine::Resources::LoadText("language");
        doc = engine::XmlDocument::Parse(text, "language");
        root = doc.FirstNode();
        ASSERT_TRUE(root.valid());
        for (const auto& node : root.Children("text")) {
            Entry e{node.Attribute("value"), node.line(), {}};
            for (const auto& child : node.Children())
                if (!e.translations.count(child.name())) e.translations[child.name()] = child.InnerText();
            entries.push_back(e);
        }
    }

    // Ignores ASCII case, so a caller can tell a missing text from one written in another case.
    // The pointer leads into entries; null means no match.
    const Entry* Find(const std::string& base) const {
        for (const auto& e : entries)
            if (Lower(e.value) == Lower(base)) return &e;
        return nullptr;
    }

    std::string text;
    engine::XmlDocument doc;
    engine::XmlNode root;
    std::vector<Entry> entries;
};

TEST_F(LanguageFile, StartsWithTheRootElement) {
    ASSERT_FALSE(text.empty());
    // Not even a byte-order mark or a blank line: the first node must be the root.
    EXPECT_EQ(text[0], '<');
    // Guards the reads of text[1] below.
    ASSERT_GE(text.size(), 2u);
    EXPECT_NE(text[1], '?') << "an XML declaration would be read as the root";
    EXPECT_NE(text[1], '!') << "a comment would be read as the root";
    EXPECT_TRUE(root.isElement());
    EXPECT_NE(root.name(), "xml");
    // A wrong root would leave entries empty, and the loops of the other tests would then pass
    // without checking anything.
    EXPECT_GT(entries.size(), 50u);
}

TEST_F(LanguageFile, EveryEntryHasABaseTextAndEveryLanguage) {
    for (const auto& e : entries) {
        EXPECT_FALSE(e.value.empty()) << "entry on line " << e.line;
        for (const auto& lang : LANGUAGES) {
            auto it = e.translations.find(lang);
            if (it == e.translations.end()) {
                ADD_FAILURE() << "\"" << e.value << "\" has no " << lang;
                continue;
            }
            const std::string& t = it->second;
            EXPECT_FALSE(t.empty()) << "\"" << e.value << "\" has an empty " << lang;
            // front() and back() below are undefined on an empty string.
            if (t.empty()) continue;
            EXPECT_TRUE(t.front() != ' ' && t.back() != ' ' && t.find('\n') == std::string::npos)
                << "\"" << e.value << "\" in " << lang << " carries stray white space: [" << t << "]";
        }
    }
}

TEST_F(LanguageFile, BaseTextsAreUniqueIgnoringCase) {
    std::map<std::string, int> firstLine;
    for (const auto& e : entries) {
        // On a repeat, emplace leaves the first entry in place, so it->second is the line where
        // the text first stood.
        auto [it, inserted] = firstLine.emplace(Lower(e.value), e.line);
        EXPECT_TRUE(inserted) << "\"" << e.value << "\" on line " << e.line << " repeats line " << it->second;
    }
}

TEST_F(LanguageFile, TranslationsKeepPlaceholdersAndTheGameName) {
    for (const auto& e : entries) {
        auto wanted = Placeholders(e.value);
        bool namesGame = e.value.find("Skyloop") != std::string::npos;
        for (const auto& [lang, t] : e.translations) {
            // Compares numbers and counts but not positions: a translation may turn "{0} of {1}"
            // round, but may not drop one or use it twice.
            EXPECT_EQ(Placeholders(t), wanted) << "\"" << e.value << "\" in " << lang << ": " << t;
            if (namesGame) {
                EXPECT_NE(t.find("Skyloop"), std::string::npos) << "\"" << e.value << "\" in " << lang;
            }
        }
    }
}

TEST_F(LanguageFile, UpperCaseTextsStayUpperCase) {
    for (const auto& e : entries) {
        // Only base texts such as "BEST:" go on; "Best: {0}" has small letters, and a bare "{0}"
        // has no letter at all.
        if (!HasLetter(e.value) || HasLowerLetter(e.value)) continue;
        for (const auto& [lang, t] : e.translations)
            EXPECT_FALSE(HasLowerLetter(t)) << "\"" << e.value << "\" in " << lang << ": " << t;
    }
}

// In the fonts the build cut for these very texts, both styles.
TEST_F(LanguageFile, EveryCharacterHasAGlyphInTheCutFontsOfItsLanguage) {
    std::vector<std::string> languages = LANGUAGES;
    languages.push_back("english");
    for (const std::string& lang : languages) {
        engine::Runtime runtime;  // the fonts return to their defaults after it
        engine::InterfaceFonts::Use(lang);
        ASSERT_TRUE(engine::InterfaceFonts::UsingCutFaces()) << "the build's fonts were not made from these texts";
        for (const auto& e : entries) {
            auto it = e.translations.find(lang);
            // English normally has no node of its own, so the base text is checked against its
            // fonts. A language missing from an entry falls back the same way.
            const std::string& t = it == e.translations.end() ? e.value : it->second;
            for (uint32_t cp : CodePoints(t)) {
                ASSERT_NE(cp, 0xFFFDu) << "broken UTF-8 in \"" << t << "\"";
                // Spaces and line breaks are exempt from the glyph check.
                if (cp == '\n' || cp == ' ') continue;
                for (engine::FontStyle style : {engine::FontStyle::Regular, engine::FontStyle::Bold})
                    EXPECT_TRUE(engine::Font::Get(style).HasGlyph(char32_t(cp)))
                        << lang << ": U+" << std::hex << cp << " in \"" << t << "\"";
            }
        }
    }
}

TEST_F(LanguageFile, HoldsTheTextsTheCodeTranslates) {
    const char* const codeTexts[] = {
        "swish!",
        "New Best:",
        "BEST:",
        "LAST:",
        "challenge",
        "START",
        "RETRY",
        "CHALLENGE COMPLETE!",
        "Best: {0}",
        "Hey! I just scored {0} on Skyloop! Try to beat this!",
        "Hey! I just unlocked this new skin on Skyloop! Try to get it, too!",
    };
    for (const char* base : codeTexts) {
        const Entry* e = Find(base);
        // Stops at the first missing text, since the next check dereferences the pointer.
        ASSERT_NE(e, nullptr) << "missing \"" << base << "\"";
        EXPECT_EQ(e->value, base) << "written with another case";
    }
}

}  // namespace
