// How the program picks its language, as a player starts it: from --language
// or from the system's locale.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/helpers/ShellOutput.h"

namespace {

using Result = CommandResult;

Result RunProgram(const std::string& arguments, const std::string& environment = "") {
    std::string command = "env " + environment + " " SKYLOOP_BINARY " " + arguments + " 2>&1";
    return RunCommand(command);
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct NameCase {
    const char* arguments;
    int status;
    const char* notice;  // a line the program must print, or null for none about the language
};

class LanguageNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(LanguageNames, AreCheckedAgainstTheLanguageFile) {
    const NameCase& c = GetParam();
    Result r = RunProgram(std::string("--headless --frames 2 ") + c.arguments, "LANG=C.UTF-8");
    EXPECT_EQ(r.status, c.status) << r.out;
    if (c.notice) EXPECT_TRUE(Has(r.out, c.notice)) << r.out;
    else EXPECT_FALSE(Has(r.out, "language") || Has(r.out, "English")) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Cases, LanguageNames, ::testing::Values(
    NameCase{"--language french", 0, nullptr},
    NameCase{"--language German", 0, nullptr},     // names are read without case
    NameCase{"--language english", 0, nullptr},    // the base texts need no entries
    NameCase{"--language thai", 0, "there are no texts in thai yet; playing in English"},
    NameCase{"--language klingon", 2, "\"klingon\" is not a language name"},
    NameCase{"--language fr_FR", 2, "\"fr_FR\" is not a language name"}));

TEST(LanguageChoiceTest, AnUnknownNameListsEveryLanguageOfTheFileOnOneLine) {
    Result r = RunProgram("--headless --frames 2 --language klingon");
    ASSERT_EQ(r.status, 2);
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
    for (const char* language : {"english", "french", "german", "spanish", "italian", "portuguese", "russian",
                                 "dutch", "polish", "turkish"})
        EXPECT_TRUE(Has(r.out, language)) << language << " missing from: " << r.out;
}

std::string MenuPicture(const std::string& name, const std::string& arguments, const std::string& environment) {
    std::string path = testing::TempDir() + "skyloop-language-" + name + "-" + std::to_string(getpid()) + ".png";
    std::remove(path.c_str());
    Result r = RunProgram("--headless --frames 61 --screenshot " + path + " " + arguments,
                   "SDL_VIDEODRIVER=offscreen " + environment);
    EXPECT_EQ(r.status, 0) << r.out;
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The menu as drawn: the same in French whether the flag or the locale asks
// for it, and not the English one; a locale the file lacks reads as English.
TEST(LanguageChoiceTest, TheMenuIsDrawnInTheLanguageOfTheFlagOrOfTheLocale) {
    std::string english = MenuPicture("english", "", "LANG=C.UTF-8");
    std::string flag = MenuPicture("flag", "--language french", "LANG=C.UTF-8");
    std::string locale = MenuPicture("locale", "", "LANG=fr_FR.UTF-8");
    std::string unheld = MenuPicture("unheld", "", "LANG=th_TH.UTF-8");
    ASSERT_FALSE(english.empty());
    EXPECT_NE(flag, english);
    EXPECT_EQ(flag, locale);
    EXPECT_EQ(unheld, english);
    // A Japanese system starts in Japanese, drawn from its own font.
    std::string japanese = MenuPicture("japanese", "--language japanese", "LANG=C.UTF-8");
    EXPECT_EQ(MenuPicture("japanese-locale", "", "LANGUAGE= LC_ALL= LC_MESSAGES= LANG=ja_JP.UTF-8"), japanese);
    EXPECT_NE(japanese, english);
    // The first language of the player's list that the game speaks wins.
    std::string listed = MenuPicture("listed", "", "LANG=th_TH.UTF-8 LANGUAGE=th:eo:fr:de");
    EXPECT_EQ(listed, flag);
}

}  // namespace
