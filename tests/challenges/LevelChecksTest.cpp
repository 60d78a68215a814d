/*
 * Loads a level text with one deliberate fault or more in most levels and compares the full list
 * of messages from CheckLevels. The check works on the Challenge objects the parser filled and on
 * the language texts, so the load must come first.
 */
#include <gtest/gtest.h>

#include <string>

#include "challenges/ChallengeParser.h"
#include "challenges/LevelChecks.h"
#include "core/Challenge.h"
#include "core/Data.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"

using engine::GameObject;

namespace {

// "Upside down" has no German entry, so only that language can be reported for it.
const char* LANGUAGE = R"(<language>
    <text value="Only swishes!"><french>Que des ficelles !</french><german>Nur Swishes!</german></text>
    <text value="Upside down"><french>La tête en bas</french></text>
</language>)";

TEST(LevelChecksTest, EachFaultNamesItsLevel) {
    engine::Runtime runtime;
    runtime.BeginConstruction();
    GameObject::Create("SYSTEM_OBJECT Data Auto Saver")->AddComponent<Data>();
    // Six objects for seven challenge elements, which leaves the seventh without a button.
    for (int k = 1; k <= 6; ++k) GameObject::Create(std::to_string(k))->AddComponent<Challenge>();
    runtime.EndConstruction();
    ChallengeParser::Unload();
    ChallengeParser::LoadFromText(R"(<levels>
        <challenge><saveID value="1"/><description value="only swishes!"/><hoop value="static"/></challenge>
        <challenge><saveID value="2"/><description value="Only swishes!|Upside down"/><hoop value="spiral"/></challenge>
        <challenge><description value="Only swishes!"/><hoop value="wtf"/></challenge>
        <challenge><saveID value="1"/><description value="Only swishes!"/><hoop value="lateral"/></challenge>
        <challenge><saveID value="5"/><description value="Only swishes!"/></challenge>
        <challenge><saveID value="7"/><description value="Only swishes!"/><hoop value="static"/></challenge>
        <challenge><saveID value="8"/><description value="Only swishes!"/><hoop value="static"/></challenge>
    </levels>)", "test.xml");
    // Level 6 is the file's last with a button; the seventh has none.
    auto texts = LanguageTexts::Read(LANGUAGE);
    EXPECT_EQ(texts.languages, (std::vector<std::string>{"french", "german"}));
    // The whole list must match, order included. Level 1's lower-case "only swishes!" is absent,
    // so case does not matter when a text is looked up. Level 2's description is split at the bar
    // and its parts are checked separately. The kind "wtf" in level 3 counts as known.
    const std::vector<std::string> expected = {
        "level 2: hoop 1 is of the unknown kind \"spiral\"",
        "level 2: the description \"Upside down\" has no german text",
        "level 3: has no saveID",
        "level 4: shares its saveID \"Challenge 1\" with level 1",
        "level 5: has no hoop",
        "level 7: the list has no button for it",
    };
    EXPECT_EQ(CheckLevels(texts), expected);
    // Runs while the local runtime and its levels still exist, and leaves the parser ready for
    // another test's load.
    ChallengeParser::Unload();
}

}  // namespace
