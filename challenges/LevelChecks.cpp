/*
 * Turns the language XML into a lookup table and checks the level list against it, collecting
 * faults instead of stopping at the first. Read lists the languages and, for each English text,
 * those that have it; CheckLevels looks up each part of a level's description there. Both sides
 * pass through Lower, so changing the key on one side alone would make lookups miss. The levels
 * come from Challenge and must have been filled from the level file before.
 */
#include "challenges/LevelChecks.h"

#include <algorithm>
#include <cctype>

#include "challenges/ChallengeDescriptionPage.h"
#include "challenges/ChallengeParser.h"
#include "core/Challenge.h"
#include "engine/Xml.h"
#include "run/HoopKinds.h"

namespace {
std::string Lower(std::string s) {
    // tolower needs a value that fits an unsigned char, and bytes of non-ASCII letters are
    // negative where char is signed.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

LanguageTexts LanguageTexts::Read(const std::string& languageXml) {
    LanguageTexts out;
    engine::XmlDocument doc = engine::XmlDocument::Parse(languageXml, "language");
    std::set<std::string> all;
    for (const engine::XmlNode& text : doc.FirstNode().Children("text")) {
        // Entries whose texts differ only in case share one set.
        auto& held = out.texts[Lower(text.Attribute("value"))];
        for (const engine::XmlNode& translation : text.Children()) {
            held.insert(translation.name());
            if (all.insert(translation.name()).second) out.languages.push_back(translation.name());
        }
    }
    return out;
}

std::vector<std::string> CheckLevels(const LanguageTexts& language) {
    std::vector<std::string> faults;
    std::map<std::string, std::string> saveIDs;  // saveID -> the level that has it
    // The levels the file fills; the list's other buttons keep their defaults.
    for (int n = 1; n <= ChallengeParser::LevelsInFile(); ++n) {
        Challenge* c = Challenge::Find(n);
        if (!c) {
            faults.push_back("level " + std::to_string(n) + ": the list has no button for it");
            continue;
        }
        const std::string level = "level " + std::to_string(n);
        if (c->GetHoopCount() == 0) faults.push_back(level + ": has no hoop");
        for (size_t k = 0; k < c->hoops().size(); ++k)
            if (!HoopKind::Find(c->hoops()[k].type))
                faults.push_back(level + ": hoop " + std::to_string(k + 1) + " is of the unknown kind \"" +
                                 c->hoops()[k].type + "\"");
        // Tested first, so that levels left with the default are not also reported as sharing it.
        if (c->saveID == "default_save_id") faults.push_back(level + ": has no saveID");
        else if (auto [it, fresh] = saveIDs.emplace(c->saveID, level); !fresh)
            faults.push_back(level + ": shares its saveID \"" + c->saveID + "\" with " + it->second);
        for (const std::string& part : ChallengeDescriptionPage::DescriptionParts(c->description)) {
            auto it = language.texts.find(Lower(part));
            // A part missing from the table gives one fault for each language.
            for (const std::string& lang : language.languages)
                if (it == language.texts.end() || !it->second.count(lang))
                    faults.push_back(level + ": the description \"" + part + "\" has no " + lang + " text");
        }
    }
    return faults;
}
