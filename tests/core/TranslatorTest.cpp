/*
 * Checks the translation table read from XML text, the upper-casing of UTF-8 strings, and the
 * component that translates a text widget. LoadFrom picks the entries of one language, and
 * Translate then looks a base text up without regard to case, giving the base text back when
 * nothing is found. A load must therefore come before the lookups.
 */
#include <gtest/gtest.h>

#include "core/Translator.h"
#include "engine/Runtime.h"

namespace {
// Holds one example for each rule: a second french entry that must lose to the first, an element
// that isn't <text>, and a text with no french child. The root has to be the very first thing in
// the string.
const char* FILE_TEXT = R"(<language>
  <text value="RETRY"><french>Réessayer</french><german>NOCHMAL</german><french>ignored</french></text>
  <text value="New Best:"><french>Nouveau record :</french></text>
  <other value="START"><french>no</french></other>
  <text value="swish!"><german>swish!</german></text>
</language>)";
}

struct TranslatorCase {
    const char* language;
    const char* base;
    const char* expected;
};

class TranslatorTable : public ::testing::TestWithParam<TranslatorCase> {
protected:
    engine::Runtime runtime;
};

TEST_P(TranslatorTable, Translates) {
    const auto& c = GetParam();
    // The language is chosen here, at load time, and Translate takes only the base text.
    Translator::LoadFrom(FILE_TEXT, c.language);
    EXPECT_EQ(Translator::Translate(c.base), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, TranslatorTable, ::testing::Values(
    TranslatorCase{"french", "RETRY", "Réessayer"},        // the file's own case
    TranslatorCase{"french", "retry", "Réessayer"},        // looked up without case
    TranslatorCase{"french", "new best:", "Nouveau record :"},
    TranslatorCase{"french", "START", "START"},            // only <text> entries count
    TranslatorCase{"french", "swish!", "swish!"},          // no child for the language
    TranslatorCase{"german", "Retry", "NOCHMAL"},
    TranslatorCase{"klingon", "RETRY", "RETRY"},           // unknown language: base texts
    TranslatorCase{"french", "", ""}));

TEST(TranslatorTest, DeclarationBeforeTheRootLeavesTheTableEmpty) {
    engine::Runtime runtime;
    // Anything in front of the root, be it a declaration or a comment, is no error but gives an
    // empty table, so texts stay in the base language.
    Translator::LoadFrom(std::string("<?xml version=\"1.0\"?>\n") + FILE_TEXT, "french");
    EXPECT_EQ(Translator::Count(), 0u);
    EXPECT_EQ(Translator::Translate("RETRY"), "RETRY");
    Translator::LoadFrom(std::string("<!-- notes -->") + FILE_TEXT, "french");
    EXPECT_EQ(Translator::Count(), 0u);
}

TEST(TranslatorTest, BrokenFileIsAnError) {
    engine::Runtime runtime;
    // Neither element is closed. Unlike a misplaced root, malformed XML throws.
    EXPECT_THROW(Translator::LoadFrom("<language><text value='a'>", "french"), std::exception);
}

TEST(TranslatorTest, UpperCaseHandlesAccentsAndCyrillic) {
    EXPECT_EQ(UpperCase("réessayer"), "RÉESSAYER");
    EXPECT_EQ(UpperCase("ещё раз"), "ЕЩЁ РАЗ");
    // One letter becomes two, so the result can hold more characters than the input.
    EXPECT_EQ(UpperCase("straße"), "STRASSE");
    EXPECT_EQ(UpperCase("Best: {0}"), "BEST: {0}");
}

#include "core/TextTraduction.h"
#include "engine/GameObject.h"
#include "engine/ui/UiText.h"

TEST(TextTraductionTest, TranslatesItsWidgetOnceAndCanUpperCase) {
    engine::Runtime runtime;
    Translator::LoadFrom(FILE_TEXT, "french");
    // Text and caps are set after the components are added, so creation has to wait for
    // EndConstruction. Otherwise the translation would run on an empty text.
    runtime.BeginConstruction();
    auto* o = engine::GameObject::Create("Retry");
    o->AddComponent<engine::UiText>().text = "retry";
    o->AddComponent<TextTraduction>().caps = true;
    auto* plain = engine::GameObject::Create("Best");
    plain->AddComponent<engine::UiText>().text = "New Best:";
    plain->AddComponent<TextTraduction>();
    runtime.EndConstruction();
    // "retry" finds "Réessayer" despite its case, and caps is applied to the translation, not to
    // the base text.
    EXPECT_EQ(o->GetComponent<engine::UiText>()->text, "RÉESSAYER");
    EXPECT_EQ(plain->GetComponent<engine::UiText>()->text, "Nouveau record :");
}
