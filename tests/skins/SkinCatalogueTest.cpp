// The skin catalogue file: the shipped one holds every skin the rules name,
// and the reader refuses a faulty file with the line of the fault.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/Translator.h"
#include "engine/Resources.h"
#include "skins/SkinCatalogue.h"

namespace {

std::string Catalogue(const std::string& skins) {
    return "<skins>\n"
           "<skin name=\"normal\" type=\"ball\" state=\"selected\" description=\"d\" pictures=\"ball\"/>\n"
           "<skin name=\"wingWhite\" type=\"wing\" state=\"selected\" description=\"d\" pictures=\"l r\"/>\n"
           "<skin name=\"hoopRedBack\" type=\"hoop\" state=\"selected\" description=\"d\" pictures=\"b f n\"/>\n"
           "<skin name=\"OrangeFever\" type=\"fever\" state=\"selected\" description=\"d\" pictures=\"f\"/>\n" +
           skins + "</skins>\n";
}

}  // namespace

TEST(SkinCatalogueTest, TheShippedCatalogueHoldsSixtySkinsOneSelectedPerType) {
    std::vector<SkinEntry> skins = LoadSkinCatalogue();
    std::map<Skin::SkinType, int> perType, selected;
    int mystery = 0;
    for (const SkinEntry& e : skins) {
        ++perType[e.type];
        // Adding the comparison counts 0 or 1, and it also creates the entry for a type that has
        // no selected skin, so such a type shows up as 0.
        selected[e.type] += e.defaultState == Skin::State::Selected;
        mystery += e.defaultState == Skin::State::Hidden;
        // A fever skin whose colour is Clear keeps the flame's own colours, which only OrangeFever
        // is meant to do.
        if (e.type == Skin::SkinType::Fever && e.name != "OrangeFever")
            EXPECT_FALSE(e.color == engine::Color::Clear()) << e.name << " keeps the flame's colours";
    }
    EXPECT_EQ(skins.size(), 60u);
    // The four counts add up to the whole: 29 + 12 + 12 + 7 = 60.
    EXPECT_EQ(perType[Skin::SkinType::Ball], 29);
    EXPECT_EQ(perType[Skin::SkinType::Wing], 12);
    EXPECT_EQ(perType[Skin::SkinType::Hoop], 12);
    EXPECT_EQ(perType[Skin::SkinType::Fever], 7);
    for (auto type : {Skin::SkinType::Ball, Skin::SkinType::Wing, Skin::SkinType::Hoop, Skin::SkinType::Fever})
        EXPECT_EQ(selected[type], 1) << SkinTypeName(type);
    EXPECT_GE(mystery, 2);
}

TEST(SkinCatalogueTest, EveryDescriptionAndHintIsTranslatedInEveryLanguage) {
    const std::string file = engine::Resources::LoadText("language");
    std::vector<std::string> languages = Translator::LanguagesIn(file);
    // Stops the test when languages are missing, since the loop below would pass without checking
    // anything on an empty list.
    ASSERT_GE(languages.size(), 9u);
    for (const std::string& language : languages) {
        Translator::LoadFrom(file, language);
        for (const SkinEntry& e : LoadSkinCatalogue()) {
            for (std::string text : {e.description, e.hint}) {
                // A skin may come without a hint, and then there is nothing to translate.
                if (text.empty()) continue;
                // Only the part before the bar is looked up. Without a bar, find gives npos and
                // substr keeps the whole text.
                text = text.substr(0, text.find('|'));
                // A missing translation is recognised by the key coming back unchanged. A
                // translation spelled exactly like its key would fail here too.
                EXPECT_NE(Translator::Translate(text), text) << e.name << " in " << language << ": " << text;
            }
        }
    }
    // The translator's table is shared by the whole program, so the last language is replaced here
    // and does not reach later tests.
    Translator::LoadFrom("<language/>", "english");
}

TEST(SkinCatalogueTest, AFaultyFileIsRefusedWithItsLine) {
    struct Case {
        const char* label;
        std::string text;
        const char* message;
    };
    // Each case adds one faulty entry to the valid catalogue, except for the first and last, which
    // are whole texts of their own. The message needs to be only a part of the error text. In the
    // case with two selected balls, the other one is the helper's own "normal".
    const std::vector<Case> cases = {
        {"not a catalogue", "<skin/>", "first node must be <skins>"},
        {"unknown type", Catalogue("<skin name=\"x\" type=\"hat\" description=\"d\" pictures=\"x\"/>\n"),
         "line 6 (x): unknown type \"hat\""},
        {"unknown state", Catalogue("<skin name=\"x\" type=\"ball\" state=\"gone\" description=\"d\" pictures=\"x\"/>\n"),
         "unknown state \"gone\""},
        {"a name twice", Catalogue("<skin name=\"normal\" type=\"ball\" description=\"d\" pictures=\"x\"/>\n"),
         "line 6: the skin \"normal\" is named twice"},
        {"no description", Catalogue("<skin name=\"x\" type=\"ball\" pictures=\"x\"/>\n"), "needs a description"},
        {"a hoop with two pictures", Catalogue("<skin name=\"x\" type=\"hoop\" description=\"d\" pictures=\"a b\"/>\n"),
         "a hoop skin has 3 picture(s), not 2"},
        {"a colour out of range",
         Catalogue("<skin name=\"x\" type=\"fever\" description=\"d\" pictures=\"a\" color=\"1 2 0 1\"/>\n"),
         "needs numbers from 0 to 1"},
        {"a colour on a ball",
         Catalogue("<skin name=\"x\" type=\"ball\" description=\"d\" pictures=\"a\" color=\"1 0 0 1\"/>\n"),
         "only fever skins"},
        {"an unknown fire mode",
         Catalogue("<skin name=\"x\" type=\"fever\" description=\"d\" pictures=\"a\" fireMode=\"Hot\"/>\n"),
         "unknown fire mode \"Hot\""},
        {"two selected balls",
         Catalogue("<skin name=\"x\" type=\"ball\" state=\"selected\" description=\"d\" pictures=\"a\"/>\n"),
         "exactly one ball skin must start selected, not 2"},
        {"broken XML", "<skins><skin name=\"x\"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            ParseSkinCatalogue(c.text, "skins.xml");
            // Reached only if the parser returns instead of throwing. An exception of another type
            // is not caught here, and GoogleTest reports it as a failure.
            ADD_FAILURE() << "accepted";
        } catch (const SkinCatalogueError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // The base entries alone are accepted, so the refusals above come from the entry that was
    // added.
    EXPECT_EQ(ParseSkinCatalogue(Catalogue(""), "skins.xml").size(), 4u);
}
