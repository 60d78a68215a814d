#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

// Faults of the level file last read that reading it does not catch: a
// level the list has no button for, hoops of a kind
// no table entry names, a save identifier missing or shared, a description
// without its text in a language of the language file. One line per fault,
// naming the level; empty when there is none.
struct LanguageTexts {
    std::vector<std::string> languages;                     // every language of the file
    std::map<std::string, std::set<std::string>> texts;     // lower-case English text -> languages it has
    static LanguageTexts Read(const std::string& languageXml);
};

std::vector<std::string> CheckLevels(const LanguageTexts& language);
