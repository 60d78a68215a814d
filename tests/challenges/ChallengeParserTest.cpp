/*
 * Feeds level XML to ChallengeParser as strings and checks what lands in the Challenge objects, or
 * which error comes out. The fixture builds three level objects named 1 to 3, and the n-th
 * challenge element of a text belongs to the object with number n. The parser's loaded state
 * outlives a fixture, and a loaded parser ignores further reads, so the table tests call Unload
 * before each text. Level objects keep their values across Unload, so those tests also put the
 * fields they check back by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "challenges/ChallengeParser.h"
#include "core/Challenge.h"
#include "core/Data.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"

using engine::GameObject;

namespace {

// Three level objects, as the list builds them: named by their numbers.
class ChallengeParserTest : public ::testing::Test {
protected:
    // The objects are made between BeginConstruction and EndConstruction, with Data ahead of the
    // levels. Unload comes last so that a load left by an earlier test in the same process cannot
    // turn this test's first read into a no-op.
    ChallengeParserTest() {
        runtime.BeginConstruction();
        GameObject::Create("SYSTEM_OBJECT Data Auto Saver")->AddComponent<Data>();
        for (int k = 1; k <= 3; ++k) GameObject::Create(std::to_string(k))->AddComponent<Challenge>();
        runtime.EndConstruction();
        ChallengeParser::Unload();
    }
    // The body runs before the runtime member is destroyed, so the parser is unloaded while the
    // level objects still exist.
    ~ChallengeParserTest() override { ChallengeParser::Unload(); }
    // There is no null check: k must be 1 to 3, since Find returns null for a number without an
    // object.
    static Challenge& Level(int k) { return *Challenge::Find(k); }
    // Adds the root element around the body. The name test.xml has no file behind it; it is the
    // prefix of the parser's error messages.
    static void Read(const std::string& body) { ChallengeParser::LoadFromText("<levels>" + body + "</levels>", "test.xml"); }

    engine::Runtime runtime;
};

TEST_F(ChallengeParserTest, SettingsAndHoopsAreReadAsWritten) {
    Read(R"(<challenge>
        <description value="Upside down"/><saveID value="7"/><gravity value="-35.5"/><flapForce value="+13"/>
        <scrollSpeed value="5"/><timeScale value="1.2e0"/><finishDistance value="6"/><winSwishes value="=2"/>
        <mirror value="both"/><narrow value="true"/><pixel value="True"/><invisible value="true"/>
        <gravityCentered value="true"/><flapCentered value="false"/><continue value="true"/>
        <hoop value="lateral"><distance value="4"/><height value="-2"/><angle value="15"/><width value="1.1"/>
          <speed value="2"/><bound value="1.5"/><startPosition value="0.5"/><startDirection value="left"/>
          <fromRight value="true"/><gravity value="-20"/><timeScale value="0.8"/><gravity value="-30"/></hoop>
        <hoop value="static"/>
    </challenge>)");
    const Challenge& c = Level(1);
    EXPECT_EQ(c.description, "Upside down");
    // The file holds only 7; the parser puts "Challenge " in front to form the key.
    EXPECT_EQ(c.saveID, "Challenge 7");
    EXPECT_FLOAT_EQ(c.defaultGravity, -35.5f);
    // Written as +13, so a leading plus sign has to be accepted; the time scale 1.2e0 does the
    // same for an exponent.
    EXPECT_FLOAT_EQ(c.defaultFlapForce, 13);
    EXPECT_FLOAT_EQ(c.defaultScrollSpeed, 5);
    EXPECT_FLOAT_EQ(c.defaultTimeScale, 1.2f);
    EXPECT_FLOAT_EQ(c.finishDistance, 6);
    // "=2" is split after its first character: = selects Equal and the rest, 2, is the count.
    EXPECT_EQ(c.testCondition, Challenge::Condition::Equal);
    EXPECT_EQ(c.swishAmount, 2);
    EXPECT_EQ(c.mirror, Challenge::MirrorMode::Both);
    EXPECT_TRUE(c.narrow);
    EXPECT_FALSE(c.pixel);  // only "true" is true
    EXPECT_TRUE(c.invisible && c.gravityCentered && c.hasContinue);
    EXPECT_FALSE(c.flapCentered);
    // ASSERT rather than EXPECT, because the lines below index hoops 0 and 1 and must not run on a
    // shorter list.
    ASSERT_EQ(c.GetHoopCount(), 2);
    const AbstractHoop& h = c.hoops()[0];
    EXPECT_EQ(h.type, "lateral");
    EXPECT_FLOAT_EQ(h.distance, 4);
    EXPECT_FLOAT_EQ(h.height, -2);
    EXPECT_FLOAT_EQ(h.angle, 15);
    EXPECT_FLOAT_EQ(h.width, 1.1f);
    EXPECT_FLOAT_EQ(h.speed, 2);
    EXPECT_FLOAT_EQ(h.bound, 1.5f);
    EXPECT_FLOAT_EQ(h.startPosition, 0.5f);
    EXPECT_EQ(h.startDirection, "left");
    EXPECT_TRUE(h.fromRight);
    // The hoop's gravity -20, timeScale 0.8 and gravity -30 become triggers 0, 1 and 2, so index 2
    // is the second gravity, not a replacement of the first.
    ASSERT_EQ(h.GetTriggers().size(), 3u);  // in file order, repeats kept
    EXPECT_EQ(h.GetTriggers()[1].name, "timeScale");
    EXPECT_FLOAT_EQ(h.GetTriggers()[2].value, -30);
    const AbstractHoop& d = c.hoops()[1];  // defaults
    EXPECT_FLOAT_EQ(d.distance, 9);
    EXPECT_FLOAT_EQ(d.width, 0.8f);
    // Only the range is checked: an unset startPosition lies far below a written one such as 0.5.
    EXPECT_LT(d.startPosition, -999);
    EXPECT_EQ(d.startDirection, "random");
    EXPECT_TRUE(ChallengeParser::IsLoaded());
}

TEST_F(ChallengeParserTest, Quirks) {
    // The level field says which object to look at after the read, and hoops is how many this read
    // adds, not the level's total.
    struct Case {
        const char* name;
        std::string file;
        int level;
        Challenge::Condition condition;
        int swishes;
        Challenge::MirrorMode mirror;
        int hoops;
    };
    const auto G = Challenge::Condition::Greater, E = Challenge::Condition::Equal;
    const auto None = Challenge::MirrorMode::None;
    // Greater, 0 and None are also the values set before each read, so a row expecting them shows
    // that nothing else was written. In "34" the 3 is taken as the condition sign and 4 is left as
    // the count. In the row with note and other, only the two challenge elements are numbered, so
    // the mirror setting reaches level 2.
    const Case cases[] = {
        {"a bare count loses its first digit", "<l><challenge><winSwishes value=\"34\"/></challenge></l>", 1, G, 4, None, 0},
        {"any sign but = is at least", "<l><challenge><winSwishes value=\"x4\"/></challenge></l>", 1, G, 4, None, 0},
        {"=0 allows no swish", "<l><challenge><winSwishes value=\"=0\"/></challenge></l>", 1, E, 0, None, 0},
        {"names are case-sensitive", "<l><challenge><WinSwishes value=\"=3\"/><mirror value=\"Horizontal\"/></challenge></l>", 1, G, 0, None, 0},
        {"other elements take no number", "<l><note/><!-- c --><challenge/><other/><challenge><mirror value=\"vertical\"/></challenge></l>", 2, G, 0, Challenge::MirrorMode::Vertical, 0},
        {"unknown hoop kinds are kept and counted", "<l><challenge><hoop value=\"spiral\"/><hoop value=\"static\"/></challenge></l>", 1, G, 0, None, 2},
        {"the later setting wins", "<l><challenge><mirror value=\"both\"/><mirror value=\"horizontal\"/></challenge></l>", 1, G, 0, Challenge::MirrorMode::Horizontal, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int k = 1; k <= 3; ++k) {
            Level(k).testCondition = G;
            Level(k).swishAmount = 0;
            Level(k).mirror = None;
        }
        // Hoops pile up across reads, as neither Unload nor a new load clears them. Level 1 still
        // has the two hoops of the sixth row when the seventh expects 0 more, hence the
        // difference.
        int hoopsBefore = Level(c.level).GetHoopCount();
        // Without this, each row after the first would be ignored, because the previous read
        // completed.
        ChallengeParser::Unload();
        ChallengeParser::LoadFromText(c.file, "test.xml");
        EXPECT_EQ(Level(c.level).testCondition, c.condition);
        EXPECT_EQ(Level(c.level).swishAmount, c.swishes);
        EXPECT_EQ(Level(c.level).mirror, c.mirror);
        EXPECT_EQ(Level(c.level).GetHoopCount() - hoopsBefore, c.hoops);
    }
}

// The read throws nothing, yet level 1 keeps its default key although the text contains a
// challenge element.
TEST_F(ChallengeParserTest, ADeclarationInFrontOfTheRootReadsNoLevel) {
    ChallengeParser::LoadFromText("<?xml version=\"1.0\"?><l><challenge><saveID value=\"9\"/></challenge></l>", "test.xml");
    EXPECT_EQ(Level(1).saveID, "default_save_id");
}

// Five elements meet three objects. The fourth and fifth raise no error, and their keys must not
// spill into level 3, the last object there is.
TEST_F(ChallengeParserTest, ALevelWithoutItsObjectIsSkippedButCounted) {
    Read("<challenge/><challenge/><challenge/><challenge><saveID value=\"4\"/></challenge>"
         "<challenge><saveID value=\"x\"/></challenge>");
    EXPECT_EQ(Level(3).saveID, "default_save_id");
    EXPECT_EQ(Challenge::Find(4), nullptr);
}

TEST_F(ChallengeParserTest, AFaultStopsAtOnceAndSaysWhere) {
    // The message is a part to be found in the error text, so a row may give just its beginning or
    // its end.
    struct Case {
        std::string second;  // level 2's settings
        std::string message;
    };
    const Case cases[] = {
        {"<gravity/>", "test.xml: level 2: line 3: <gravity> needs a value attribute"},
        {"<hoop><height value=\"1\"/></hoop>", "test.xml: level 2: line 3: <hoop> needs a value attribute"},
        {"<hoop value=\"static\">\n<height value=\"high\"/></hoop>", "test.xml: level 2: line 4: <height> \"high\" is not a number"},
        {"<scrollSpeed value=\"4,5\"/>", "test.xml: level 2: line 3: <scrollSpeed> \"4,5\" is not a number"},
        {"<winSwishes value=\"=\"/>", "test.xml: level 2: line 3: <winSwishes>"},
        {"<winSwishes value=\"=two\"/>", "is not a condition followed by a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        // Clears what the previous row wrote; otherwise an old "Challenge 1" or "d" would pass the
        // checks after the catch.
        for (int k = 1; k <= 3; ++k) {
            Level(k).saveID = "default_save_id";
            Level(k).description = "ERROR_CHALLENGE";
        }
        ChallengeParser::Unload();
        std::string file = "<l><challenge><saveID value=\"1\"/></challenge>\n<challenge><description value=\"d\"/>\n" +
                           c.second + "</challenge><challenge><saveID value=\"3\"/></challenge></l>";
        try {
            ChallengeParser::LoadFromText(file, "test.xml");
            // Reached only if no error was thrown; the checks below still run.
            ADD_FAILURE() << "no error";
        } catch (const ChallengeFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_FALSE(ChallengeParser::IsLoaded());
        EXPECT_EQ(Level(1).saveID, "Challenge 1");         // read before the fault
        EXPECT_EQ(Level(2).description, "d");             // kept up to the fault
        EXPECT_EQ(Level(3).saveID, "default_save_id");     // never reached
    }
}

// Read does not unload, so the second text meets a loaded parser. Had it been read, the key would
// no longer be "Challenge 1".
TEST_F(ChallengeParserTest, ASecondReadAfterACompleteOneDoesNothing) {
    Read("<challenge><saveID value=\"1\"/></challenge>");
    Read("<challenge><saveID value=\"other\"/></challenge>");
    EXPECT_EQ(Level(1).saveID, "Challenge 1");
}

}  // namespace
