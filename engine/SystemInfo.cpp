/*
 * Works out the player's language as a lower-case name from a stored override, the locale
 * environment variables or the browser's list. LanguageFromLocale turns one locale string into a
 * name, and both Language and PreferredLanguages pass what they read through it. The override is
 * the only shared state that changes; while set it replaces both lookups, so it has to be stored
 * before they are asked.
 */
#include "engine/SystemInfo.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace {
// Built at first use, so it can be reached during static initialisation elsewhere. Empty means no
// override.
std::string& Override() { static std::string o; return o; }
}

std::string SystemInfo::LanguageFromLocale(const std::string& locale) {
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return "english";
    std::string lower = locale;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // Browser tags use a hyphen and POSIX locales an underscore; with one separator, pt-BR becomes
    // pt_br, is cut to pt and gives portuguese.
    std::replace(lower.begin(), lower.end(), '-', '_');
    std::string code = lower.substr(0, lower.find_first_of("_.@"));
    if (code == "zh") {
        // Chinese is split by script or region: zh_TW.UTF-8 contains _tw and gives the traditional
        // name, while a bare zh falls through to simplified.
        if (lower.find("hant") != std::string::npos || lower.find("_tw") != std::string::npos ||
            lower.find("_hk") != std::string::npos || lower.find("_mo") != std::string::npos)
            return "chinesetraditional";
        return "chinesesimplified";
    }
    // Several codes share a name: iw and in are the older codes for he and id.
    static const std::map<std::string, std::string> names = {
        {"af", "afrikaans"}, {"ar", "arabic"}, {"eu", "basque"}, {"be", "belarusian"}, {"bg", "bulgarian"},
        {"ca", "catalan"}, {"cs", "czech"}, {"da", "danish"}, {"nl", "dutch"}, {"en", "english"},
        {"et", "estonian"}, {"fo", "faroese"}, {"fi", "finnish"}, {"fr", "french"}, {"de", "german"},
        {"el", "greek"}, {"he", "hebrew"}, {"iw", "hebrew"}, {"hu", "hungarian"}, {"is", "icelandic"},
        {"id", "indonesian"}, {"in", "indonesian"}, {"it", "italian"}, {"ja", "japanese"}, {"ko", "korean"},
        {"lv", "latvian"}, {"lt", "lithuanian"}, {"no", "norwegian"}, {"nb", "norwegian"}, {"nn", "norwegian"},
        {"pl", "polish"}, {"pt", "portuguese"}, {"ro", "romanian"}, {"ru", "russian"}, {"sh", "serbocroatian"},
        {"sr", "serbocroatian"}, {"hr", "serbocroatian"}, {"bs", "serbocroatian"}, {"sk", "slovak"},
        {"sl", "slovenian"}, {"es", "spanish"}, {"sv", "swedish"}, {"th", "thai"}, {"tr", "turkish"},
        {"uk", "ukrainian"}, {"vi", "vietnamese"}};
    auto it = names.find(code);
    return it == names.end() ? "unknown" : it->second;
}

std::string SystemInfo::Language() {
    if (!Override().empty()) return Override();
    // POSIX precedence: LC_ALL beats LC_MESSAGES, which beats LANG. A variable set to nothing is
    // skipped, and the first one with text decides even if its code maps to unknown.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return LanguageFromLocale(v);
    }
    return "english";
}

#ifdef __EMSCRIPTEN__
// The browser's preferred languages (navigator.languages), one a line.
EM_JS(char*, BrowserLanguages, (), {
    var list = (navigator.languages && navigator.languages.length) ? navigator.languages : [navigator.language || ''];
    return stringToNewUTF8(Array.prototype.join.call(list, '\n'));
});
#endif

std::vector<std::string> SystemInfo::PreferredLanguages() {
    if (!Override().empty()) return {Override()};
    std::vector<std::string> names;
    // Keeps the first position of a repeated name, so en-US followed by en-GB yields english once.
    auto add = [&](const std::string& name) {
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    };
#ifdef __EMSCRIPTEN__
    char* list = BrowserLanguages();
    std::istringstream lines(list ? list : "");
    // stringToNewUTF8 allocates with malloc, so the text is released here; the stream already
    // holds its own copy.
    std::free(list);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) add(LanguageFromLocale(line));
#else
    // gettext's priority list, which it ignores under the plain C locale.
    const char* priority = std::getenv("LANGUAGE");
    std::string locale;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) {
            locale = v;
            break;
        }
    bool plainC = locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0;
    if (priority && *priority && !plainC) {
        // Empty parts are dropped because LanguageFromLocale would turn them into english.
        std::istringstream parts(priority);
        for (std::string part; std::getline(parts, part, ':');)
            if (!part.empty()) add(LanguageFromLocale(part));
    }
#endif
    // Comes last as the least preferred, and keeps the list from being empty when nothing was
    // added above.
    add(Language());
    return names;
}

const std::vector<std::string>& SystemInfo::LanguageNames() {
    static const std::vector<std::string> names = {
        "afrikaans", "arabic", "basque", "belarusian", "bulgarian", "catalan", "chinese", "czech", "danish",
        "dutch", "english", "estonian", "faroese", "finnish", "french", "german", "greek", "hebrew", "hungarian",
        "icelandic", "indonesian", "italian", "japanese", "korean", "latvian", "lithuanian", "norwegian",
        "polish", "portuguese", "romanian", "russian", "serbocroatian", "slovak", "slovenian", "spanish",
        "swedish", "thai", "turkish", "ukrainian", "vietnamese", "chinesesimplified", "chinesetraditional",
        "unknown"};
    return names;
}

bool SystemInfo::IsLanguageName(const std::string& name) {
    const auto& names = LanguageNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

void SystemInfo::OverrideLanguage(std::string name) {
    // Lower case matches the spelling in LanguageNames, which IsLanguageName compares exactly. The
    // cast is needed because tolower is undefined for negative values other than EOF.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    Override() = std::move(name);
}

}  // namespace engine
