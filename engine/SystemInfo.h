#pragma once
#include <string>
#include <vector>

namespace engine {

// Facts about the device the game runs on.
class SystemInfo {
public:
    // The system language as the game's lower-case names ("french",
    // "english", ... or "unknown"), from the locale unless overridden.
    static std::string Language();
    static void OverrideLanguage(std::string name);  // empty clears the override
    // The languages the player reads, most preferred first, as language
    // names: a browser's preferred languages, or on desktop the GNU
    // LANGUAGE list (fr_FR:de) and then the locale. Never empty.
    static std::vector<std::string> PreferredLanguages();
    // Maps a locale such as "fr_FR.UTF-8" or "pt-BR" onto a language name.
    static std::string LanguageFromLocale(const std::string& locale);
    // Every name Language() can give, in the platform's own order.
    static const std::vector<std::string>& LanguageNames();
    static bool IsLanguageName(const std::string& name);
};

}  // namespace engine
