// The player's languages in order of preference, as the system gives them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/SystemInfo.h"

using engine::SystemInfo;

namespace {

struct LocaleCase {
    const char* name;
    const char* lang;      // LANG, or null for unset
    const char* language;  // LANGUAGE, or null for unset
    std::vector<std::string> expected;
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

class PreferredLanguages : public ::testing::TestWithParam<LocaleCase> {
protected:
    // The process environment is shared by the tests, so the variables of the machine running them
    // are cleared before a case sets its own. TearDown repeats this so nothing set here reaches a
    // later test.
    void SetUp() override {
        for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) unsetenv(var);
        SystemInfo::OverrideLanguage("");
    }
    void TearDown() override { SetUp(); }
};

TEST_P(PreferredLanguages, FollowTheLanguageListThenTheLocale) {
    const LocaleCase& c = GetParam();
    // A null leaves the variable unset as SetUp left it; setenv must not be handed a null value.
    if (c.lang) setenv("LANG", c.lang, 1);
    if (c.language) setenv("LANGUAGE", c.language, 1);
    EXPECT_EQ(SystemInfo::PreferredLanguages(), c.expected);
}

// In ListBeforeLocale the list gives thai, french, german, and the locale's thai is not added
// again. In ListRepeatsNothing, fr and fr_CA both come out as french, so it appears once.
INSTANTIATE_TEST_SUITE_P(Cases, PreferredLanguages, ::testing::Values(
    LocaleCase{"NothingSet", nullptr, nullptr, {"english"}},
    LocaleCase{"LocaleOnly", "de_DE.UTF-8", nullptr, {"german"}},
    LocaleCase{"ListBeforeLocale", "th_TH.UTF-8", "th:fr_FR:de", {"thai", "french", "german"}},
    LocaleCase{"ListRepeatsNothing", "fr_FR.UTF-8", "fr:fr_CA:en", {"french", "english"}},
    // gettext ignores the list under the plain C locale, and so do we.
    LocaleCase{"ListIgnoredUnderC", "C.UTF-8", "fr", {"english"}},
    LocaleCase{"ChineseWithoutScript", "zh_CN.UTF-8", "zh", {"chinesesimplified"}},
    LocaleCase{"EmptyEntriesSkipped", "it_IT.UTF-8", "::es::", {"spanish", "italian"}}));

// This is a plain TEST without the fixture, so it has to undo its own settings at the end.
TEST(PreferredLanguagesOverride, AnOverrideIsTheOnlyChoice) {
    setenv("LANGUAGE", "fr", 1);
    setenv("LANG", "de_DE.UTF-8", 1);
    SystemInfo::OverrideLanguage("Korean");
    EXPECT_EQ(SystemInfo::PreferredLanguages(), std::vector<std::string>{"korean"});
    SystemInfo::OverrideLanguage("");
    unsetenv("LANGUAGE");
    unsetenv("LANG");
}

}  // namespace
