#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/PerRun.h"

// Translates the game's English base texts into the device's language,
// from the "language" resource read once at start.
class Translator {
public:
    static void Load();
    // Loads from a given document text instead of the resource (tests, tools).
    static void LoadFrom(const std::string& xmlText, const std::string& language);
    static std::string Translate(const std::string& baseText);
    // The languages a language file has translations for, in the order they
    // first appear; throws when the file does not parse.
    static std::vector<std::string> LanguagesIn(const std::string& xmlText);
    static bool IsLoaded() { return *loaded; }
    static size_t Count() { return traductions->size(); }
    // The language of the table, and every translation in it, one a line.
    static const std::string& Language() { return *language; }
    static std::string AllTranslations();

private:
    static inline engine::PerRun<std::map<std::string, std::string>> traductions;
    static inline engine::PerRun<bool> loaded{false};
    static inline engine::PerRun<std::string> language;
};

// Lower-cases ASCII letters; the base texts are English.
std::string LowerCase(const std::string& text);
// Upper-cases UTF-8 text, including accented Latin and Cyrillic letters.
std::string UpperCase(const std::string& text);
// The same into `out`, reusing its room.
void UpperCaseInto(const std::string& text, std::string& out);
