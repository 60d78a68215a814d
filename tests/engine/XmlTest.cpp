/*
 * Checks how XML text is gathered and which input is refused, from a small mixed document up to
 * extreme nesting and size. The small cases use XmlDocument directly, while the deep one goes
 * through Translator.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Translator.h"
#include "engine/Xml.h"

using namespace engine;

namespace {

TEST(XmlTest, InnerTextGathersTheTextOfEveryDescendantInOrder) {
    auto doc = XmlDocument::Parse("<a>one <b>two <c/>three<d>four</d></b> five<![CDATA[ six]]></a>");
    // The pieces join with no separator, so "three" and "four" run together, and the CDATA text
    // counts like plain text.
    EXPECT_EQ(doc.FirstNode().InnerText(), "one two threefour five six");
    auto empty = XmlDocument::Parse("<a><b/><c></c></a>");
    EXPECT_EQ(empty.FirstNode().InnerText(), "");
    EXPECT_EQ(empty.FirstNode().Child("b").InnerText(), "");
}

// A file nested a hundred thousand deep once overflowed the stack of the
// text collector; it reads now, through the language reader as the game does.
TEST(XmlTest, ATextNestedVeryDeepIsReadWithoutTakingTheStack) {
    const int depth = 100000;
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<b>";
        close += "</b>";
    }
    std::string file = "<language><text value=\"Play\"><english>" + open + "deep" + close +
                       "</english></text></language>";
    Translator::LoadFrom(file, "english");
    EXPECT_EQ(Translator::Translate("Play"), "deep");
}

TEST(XmlTest, AFileLargerThanAnyOfTheGamesIsRefusedByName) {
    // The tags add seven bytes to MAX_BYTES, putting the text just over the limit.
    std::string huge = "<a>" + std::string(XmlDocument::MAX_BYTES, 'x') + "</a>";
    try {
        XmlDocument::Parse(huge, "language");
        FAIL() << "parsed";
    } catch (const XmlError& e) {
        // rfind with position 0 matches at the very start or not at all.
        EXPECT_EQ(std::string(e.what()).rfind("language: larger than", 0), 0u) << e.what();
    }
}

}  // namespace
