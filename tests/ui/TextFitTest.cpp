// Every text of every page, in every language of the language file, fits
// its box in the font the game draws it with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Translator.h"
#include "engine/Resources.h"
#include "engine/SystemInfo.h"
#include "tests/helpers/GameHarness.h"
#include "tests/helpers/TextFitCheck.h"
#include "ui/MenuPage.h"

namespace {

std::vector<std::string> AllLanguages() {
    std::vector<std::string> languages{"english"};
    for (const std::string& l : Translator::LanguagesIn(engine::Resources::LoadText("language"))) languages.push_back(l);
    return languages;
}

TEST(TextFitTest, EveryTextOfEveryPageFitsInEveryLanguage) {
    std::vector<std::string> languages = AllLanguages();
    ASSERT_GE(languages.size(), 10u);
    std::string report;
    for (const std::string& language : languages) {
        engine::SystemInfo::OverrideLanguage(language);
        GameHarness game;
        game.TickUntil([] { return MenuPage::i && MenuPage::i->IsVisible() && !MenuPage::i->IsSliding(); }, 240);
        for (const std::string& problem : TextFitProblems(game.runtime, language)) report += problem + "\n";
    }
    engine::SystemInfo::OverrideLanguage("");
    EXPECT_TRUE(report.empty()) << report;
}

}  // namespace
