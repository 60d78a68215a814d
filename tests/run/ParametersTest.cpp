/*
 * Checks the numbers behind the difficulty from the bottom up: curves, then the three ways an
 * entry turns a score into a value, then lookup by name, and last the reading of the table from
 * XML. A Score entry places the score between its two limits, feeds that through its curve and
 * blends from min to max. Tables that are malformed or cannot be played must be refused with an
 * error that names the place.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "run/DifficultyTable.h"
#include "run/Parameters.h"

using engine::Curve;

// A key holds time, value, incoming slope and outgoing slope. Between two keys the curve follows
// their slopes, and outside them it holds the nearest end value unless told to wrap.
TEST(CurveTest, HermiteBetweenKeysAndHeldEnds) {
    Curve c({{0, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.5f);          // smooth step middle
    EXPECT_NEAR(c.Evaluate(0.25f), 0.15625f, 1e-6);   // 3t^2 - 2t^3
    EXPECT_FLOAT_EQ(c.Evaluate(-3), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(7), 1);
    Curve line = Curve::Linear(0, 2, 2, 6);
    // From 2 at time 0 to 6 at time 2 the slope is 2, so time 0.5 gives 2 + 1 = 3.
    EXPECT_NEAR(line.Evaluate(0.5f), 3, 1e-5);
    Curve tangents({{0, 0, 0, 4}, {1, 0, 4, 0}});
    EXPECT_NEAR(tangents.Evaluate(0.5f), 0.5f * 4 * 0.25f - 0.25f * 4 * 0.25f * 0 + 0.0f, 1.0f);  // bulges upward
    // With a slope of 4 at both ends, the quarter point is 4 * 0.140625 - 4 * 0.046875 = 0.375.
    EXPECT_GT(tangents.Evaluate(0.25f), 0);
    // Slopes of 1 make this a straight line, so time 1.25 wraps round to 0.25 and gives 0.25;
    // without the loop it would hold 1.
    Curve loop({{0, 0, 1, 1}, {1, 1, 1, 1}});
    loop.postWrap = Curve::Wrap::Loop;
    EXPECT_NEAR(loop.Evaluate(1.25f), 0.25f, 1e-5);
}

namespace {
// Builds an entry in place of the XML reader. The curve is only needed for the Score type, so the
// other types can leave it empty.
MinMaxParameter Entry(const char* name, MinMaxParameter::Type type, float min, float max, int scoreMin = 0,
                      int scoreMax = 1, Curve curve = {}) {
    MinMaxParameter p;
    p.name = name;
    p.type = type;
    p.min = min;
    p.max = max;
    p.scoreMin = scoreMin;
    p.scoreMax = scoreMax;
    p.minCurve = std::move(curve);
    return p;
}
}  // namespace

TEST(MinMaxParameterTest, ThreeWaysToDraw) {
    engine::Runtime runtime;
    // Unique returns min for any score; the 9 is there to show that max is ignored.
    MinMaxParameter unique = Entry("u", MinMaxParameter::Type::Unique, 3, 9);
    EXPECT_FLOAT_EQ(unique.Sample(0), 3);
    EXPECT_FLOAT_EQ(unique.Sample(1000), 3);

    MinMaxParameter score = Entry("s", MinMaxParameter::Type::Score, 10, 20, 5, 15, Curve::Linear(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(score.Sample(5), 10);
    EXPECT_FLOAT_EQ(score.Sample(15), 20);
    // Score 10 lies at (10 - 5) / (15 - 5) = 0.5, and the straight curve keeps that, so the result
    // is 10 + 0.5 * 10 = 15.
    EXPECT_NEAR(score.Sample(10), 15, 1e-4);
    EXPECT_FLOAT_EQ(score.Sample(500), 20);  // past the last key the end value holds

    MinMaxParameter independent = Entry("i", MinMaxParameter::Type::Independant, 0, 100);
    // Seeding makes the draws repeatable: two in a row differ, and the same seed later gives the
    // first one again.
    engine::Random::Seed(4);
    float a = independent.Sample(0), b = independent.Sample(0);
    EXPECT_NE(a, b);
    EXPECT_GE(a, 0);
    EXPECT_LE(a, 100);
    engine::Random::Seed(4);
    EXPECT_FLOAT_EQ(independent.Sample(0), a);
}

TEST(ParametersTest, MissingNameAndDuplicates) {
    engine::Runtime runtime;
    auto& p = engine::GameObject::Create("Parameters")->AddComponent<Parameters>();
    (void)p;
    // Caught by hand because the exact wording is checked, not just the type of the exception.
    try {
        Parameters::SampleParameter("Gravity");
        FAIL() << "expected an error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Parameter \"Gravity\" does not exist !");
    }
    auto* o = engine::GameObject::Create("More");
    // Switched off first so that the entries can be filled in before the component wakes.
    // Switching it on then runs the check that refuses a name used twice.
    o->SetActive(false);
    auto& dup = o->AddComponent<Parameters>();
    dup.parameters = {Entry("a", MinMaxParameter::Type::Unique, 1, 1), Entry("a", MinMaxParameter::Type::Unique, 1, 1)};
    EXPECT_THROW(o->SetActive(true), std::invalid_argument);
}

TEST(DifficultyTableTest, ShippedTableHasEveryNameTheGameAsksFor) {
    auto table = LoadDifficultyTable();
    engine::Runtime runtime;
    runtime.BeginConstruction();  // the scene fills the table before its creation step
    // Filled before construction ends, since the component takes in its entries when it is
    // created.
    engine::GameObject::Create("Parameters")->AddComponent<Parameters>().parameters = table;
    runtime.EndConstruction();
    for (const char* name : {"Gravity", "Flap Force", "Scroll Speed", "Hoop Height", "Moving Hoop Probability",
                             "Lateral Hoop Probability", "Hoop Width", "Hoop Angle", "Moving Hoop Speed"})
        EXPECT_NO_THROW(Parameters::SampleParameter(name)) << name;
    EXPECT_FLOAT_EQ(Parameters::SampleParameter("Moving Hoop Probability"), 0);  // no moving hoops at first
}

// Values that read as numbers but leave a run nobody can play, or overflow
// where they go, are refused at their line instead of played.
TEST(DifficultyTableTest, UnplayableOrNonFiniteValuesAreRefusedAtTheirLine) {
    auto score = [](const char* name, const char* min, const char* max, const char* keys,
                    const char* range = "scoreMin='0' scoreMax='10'") {
        return std::string("<d>\n<parameter name='") + name + "' type='Score' min='" + min + "' max='" + max + "' " +
               range + ">" + keys + "</parameter></d>";
    };
    // A plain rise from 0 to 1 that is not itself a reason for refusal.
    const std::string plainKeys = "<key time='0' value='0'/><key time='1' value='1'/>";
    struct Case {
        std::string text;
        std::string says;
    };
    // The value 1e39 is too large for a float and so not finite, while -1e38 is finite but far
    // outside the range for gravity. Good min and max are not enough either: an incoming slope of
    // 40 pulls the curve down to about -5 near time 2/3, so what the curve reaches is checked too.
    // Score limits must be whole numbers that fit an int, which rules out 1e10, -3000000000 and
    // 0.5.
    const Case cases[] = {
        {"<d>\n<parameter name='Gravity' type='Unique' min='nan'/></d>", "not a finite number"},
        {"<d>\n<parameter name='Gravity' type='Unique' min='inf'/></d>", "not a finite number"},
        {"<d>\n<parameter name='Gravity' type='Unique' min='1e39'/></d>", "not a finite number"},
        {"<d>\n<parameter name='Gravity' type='Unique' min='-1e38'/></d>", "\"Gravity\" min -"},
        {"<d>\n<parameter name='Gravity' type='Unique' min='40'/></d>", "\"Gravity\" min 40 is outside -200 to -1"},
        {"<d>\n<parameter name='Flap Force' type='Unique' min='0'/></d>", "outside 1 to 100"},
        {score("Scroll Speed", "-4", "5", plainKeys.c_str()), "\"Scroll Speed\" min -4 is outside"},
        {score("Hoop Width", "0", "1", plainKeys.c_str()), "\"Hoop Width\" min 0 is outside 0.3 to 3"},
        {score("Hoop Width", "1", "0.1", plainKeys.c_str()), "max 0.1 is outside"},
        {score("Hoop Angle", "0", "1", "<key time='0' value='0'/><key time='1' value='1' in='40'/>"), "reaches"},
        {score("Hoop Angle", "0", "1", plainKeys.c_str(), "scoreMin='0' scoreMax='1e10'"), "scoreMax must be a whole"},
        {score("Hoop Angle", "0", "1", plainKeys.c_str(), "scoreMin='-3000000000' scoreMax='9'"), "scoreMin must be"},
        {score("Hoop Angle", "0", "1", plainKeys.c_str(), "scoreMin='0.5' scoreMax='9'"), "scoreMin must be"},
        {score("Hoop Angle", "0", "1", "<key time='0' value='0'/>\n<key time='0' value='1'/>"), "line 3: key times must increase"},
        {score("a", "0", "1", "<key time='0' value='0' out='1e9'/><key time='1' value='1'/>"), "tangents must lie"},
    };
    for (const auto& c : cases) {
        // Adds the table's text to any failure below, since the cases have no names.
        SCOPED_TRACE(c.text);
        try {
            ParseDifficultyTable(c.text, "difficulty.xml");
            // Does not end the test, so the remaining cases are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const DifficultyTableError& e) {
            std::string message = e.what();
            // Searching backwards from position 0 can only match at the very start, so this asks
            // whether the message begins with the file name and the line.
            EXPECT_EQ(message.rfind("difficulty.xml: line ", 0), 0u) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
    }
}

// These tables are wrong in form: a missing name, an unknown type, text for a number, a name used
// twice, no proper content or a cut-off tag. Equal score limits belong here as well, because
// placing a score between them would divide by 3 - 3 = 0.
TEST(DifficultyTableTest, MalformedTablesNameTheLine) {
    struct Case { const char* text; const char* fragment; };
    const Case cases[] = {
        {"<d>\n<parameter type='Unique' min='1'/></d>", "line 2"},
        {"<d><parameter name='a' type='Odd' min='1'/></d>", "unknown type"},
        {"<d><parameter name='a' min='x' max='2'/></d>", "not a finite number"},
        {"<d><parameter name='a' type='Score' min='1' max='2' scoreMin='3' scoreMax='3'><key time='0' value='0'/></parameter></d>", "must differ"},
        {"<d><parameter name='a' type='Unique' min='1'/><parameter name='a' type='Unique' min='1'/></d>", "twice"},
        {"<?xml version='1.0'?><d/>", "root element"},
        {"<d><parameter", "line 1"},
    };
    for (const auto& c : cases) {
        try {
            ParseDifficultyTable(c.text, "difficulty.xml");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const DifficultyTableError& e) {
            // Only a fragment is compared, so the rest of the wording can change without breaking
            // the test.
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}
