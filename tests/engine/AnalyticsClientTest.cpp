/*
 * Follows an analytics event from the check of its identifier, through the JSON line kept in
 * memory, to the file it is appended to. Recording only queues a line; WriteOut moves the waiting
 * lines to the file named by SetFile and keeps them if that fails. Each test gets its own
 * temporary folder and a fixed local time, so the expected lines can be written out in full.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "engine/AnalyticsClient.h"
#include "engine/LocalTime.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

using engine::AnalyticsClient;
using engine::Log;
using engine::LogLevel;
namespace fs = std::filesystem;

namespace {

class AnalyticsClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs going on side by side out of each other's
        // folder.
        dir = fs::temp_directory_path() / ("skyloop-analytics-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left, as old lines
        // would upset the counts.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "analytics.jsonl").string();
        engine::LocalTime::Override([] {
            std::tm t{};
            // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 give December 2026, seen
            // as 2026-12-25 in the lines below.
            t.tm_year = 2026 - 1900;
            t.tm_mon = 11;
            t.tm_mday = 25;
            t.tm_hour = 9;
            return t;
        });
        Log::Clear();
    }
    void TearDown() override {
        // The override is set outside the fixture and would otherwise outlive it, handing the
        // fixed date to later tests.
        engine::LocalTime::Override(nullptr);
        fs::remove_all(dir);
    }
    // Gives an empty list when the file does not exist, because the first getline already fails.
    std::vector<std::string> FileLines() const {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    engine::Runtime runtime;
    fs::path dir;
    std::string file;
};

TEST_F(AnalyticsClientTest, IdentifiersAreCheckedByPartsLengthsAndCharacters) {
    // Exactly the longest part allowed. Two of them with a colon make 65 characters and still
    // pass, so the limit holds for each part and not for the whole.
    const std::string part32(32, 'a');
    struct Case {
        std::string id;
        bool accepted;
    } cases[] = {
        {"Game Played:Endless", true},
        {"AB Test:Active Users (1.6.4):Retention:NoXPromo:12", true},  // five parts
        {"Rated", true},
        {"a-b_c.d,e(f)g!h?i 9", true},  // every allowed sign
        {part32 + ":" + part32, true},
        {"a:b:c:d:e:f", false},         // six parts
        {part32 + "a", false},          // 33 characters in one part
        {"", false},
        {"Game Played:", false},        // empty last part
        {":Endless", false},            // empty first part
        {"Game::Endless", false},       // empty middle part
        {"Ad/Shown", false},
        {"Score=3", false},
        {"quote\"d", false},
        {"new\nline", false},
        {"caf\xc3\xa9", false},         // letters outside ASCII
    };
    for (const auto& c : cases) {
        // A warning from an earlier refused case would otherwise still be in the log and fail the
        // next accepted one.
        Log::Clear();
        EXPECT_EQ(AnalyticsClient::IsValidId(c.id), c.accepted) << c.id;
        EXPECT_EQ(AnalyticsClient::Record(c.id), c.accepted) << c.id;
        // A refused identifier is named in a warning, with the reason.
        EXPECT_EQ(Log::Contains(LogLevel::Warning, "refused the event"), !c.accepted) << c.id;
    }
    // Five of the sixteen cases are accepted, so five events and five lines are expected: a
    // refused identifier leaves neither behind.
    size_t accepted = 0;
    for (const auto& c : cases) accepted += c.accepted;
    ASSERT_EQ(AnalyticsClient::Events().size(), accepted);
    EXPECT_EQ(AnalyticsClient::Lines().size(), accepted);
}

TEST_F(AnalyticsClientTest, TheReasonNamesThePartAndTheFault) {
    struct Case {
        std::string id, reason;
    } cases[] = {
        {"a:b:c:d:e:f", "more than 5 parts"},
        {"ok:" + std::string(33, 'x'), "part 2 is longer than 32 characters"},
        {"ok:fine:b/d", "part 3 holds the character '/'"},
        {"a:", "part 2 is empty"},
        {"", "empty"},
    };
    // Looks for the reason anywhere in the text, so the wording around it may change. Parts are
    // counted from 1: in "ok:fine:b/d" the slash is in part 3.
    for (const auto& c : cases) EXPECT_NE(AnalyticsClient::Problem(c.id).find(c.reason), std::string::npos) << c.id;
}

TEST_F(AnalyticsClientTest, LinesAreJsonWithDateDayCohortAndValue) {
    // The quotes in the cohort must come out escaped in the JSON.
    AnalyticsClient::SetCohortSource([] { return std::optional<std::string>("No\"X\"Promo"); });
    AnalyticsClient::Record("Game Played:Endless", 12.5f);
    // The lines are read only after the source is gone, yet the first still has its cohort: it is
    // fixed when the event is recorded.
    AnalyticsClient::SetCohortSource(nullptr);
    AnalyticsClient::Record("First Time:App Launched");
    // A report carries the key "report" in place of "event", then its fields in the order given.
    // The number 3.0 is written as 3, and the single backslash in x is doubled.
    AnalyticsClient::Report("Game Finished", {{"levelComplete", true}, {"score", 3.0f}, {"mode", 1}, {"x", std::string("a\\b")}});
    const auto& lines = AnalyticsClient::Lines();
    ASSERT_EQ(lines.size(), 3u);
    // 25 December 2026 is day 46381 counted from 30 December 1899.
    EXPECT_EQ(lines[0],
              R"({"date":"2026-12-25","day":46381,"cohort":"No\"X\"Promo","event":"Game Played:Endless","value":12.5})");
    // Without a cohort the key stays and holds null, while a missing value leaves its key out
    // altogether.
    EXPECT_EQ(lines[1], R"({"date":"2026-12-25","day":46381,"cohort":null,"event":"First Time:App Launched"})");
    EXPECT_EQ(lines[2], R"({"date":"2026-12-25","day":46381,"cohort":null,"report":"Game Finished","levelComplete":true,"score":3,"mode":1,"x":"a\\b"})");
}

TEST_F(AnalyticsClientTest, LinesWaitForTheWriteOutAndAreAppendedOnce) {
    // No file is set yet; the line has to wait and still reach the file chosen afterwards.
    AnalyticsClient::Record("Before File");
    AnalyticsClient::SetFile(file);
    AnalyticsClient::Record("After File", 1);
    EXPECT_FALSE(fs::exists(file));  // nothing is written when an event happens
    EXPECT_EQ(AnalyticsClient::PendingLines(), 2u);
    ASSERT_TRUE(AnalyticsClient::WriteOut());
    EXPECT_EQ(AnalyticsClient::PendingLines(), 0u);
    ASSERT_TRUE(AnalyticsClient::WriteOut());  // nothing new: nothing appended
    AnalyticsClient::Record("Later");
    ASSERT_TRUE(AnalyticsClient::WriteOut());
    auto lines = FileLines();
    // Appending the first two lines again at the second write-out would make five here.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("\"Before File\""), std::string::npos);
    EXPECT_NE(lines[1].find("\"After File\",\"value\":1}"), std::string::npos);
    EXPECT_NE(lines[2].find("\"Later\""), std::string::npos);
}

TEST_F(AnalyticsClientTest, AFileThatCannotBeWrittenKeepsTheLinesForTheNextTry) {
    // Opening a file for appending does not create its folder, so the first write-out must fail.
    fs::path blocked = dir / "missing-folder" / "analytics.jsonl";
    AnalyticsClient::SetFile(blocked.string());
    AnalyticsClient::Record("Kept");
    EXPECT_FALSE(AnalyticsClient::WriteOut());
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "cannot append"));
    EXPECT_EQ(AnalyticsClient::PendingLines(), 1u);
    // Once the folder is there, the next write-out succeeds without the event being recorded
    // again.
    fs::create_directories(blocked.parent_path());
    EXPECT_TRUE(AnalyticsClient::WriteOut());
    std::ifstream in(blocked);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_NE(line.find("\"Kept\""), std::string::npos);
}

TEST_F(AnalyticsClientTest, WithAnalyticsOffNothingIsRecorded) {
    AnalyticsClient::SetFile(file);
    AnalyticsClient::Record("On");
    AnalyticsClient::SetEnabled(false);
    // The identifier itself is valid, so false here comes from the switch alone.
    EXPECT_FALSE(AnalyticsClient::Record("Off"));
    AnalyticsClient::Report("Game Started", {});
    // The line recorded before the switch is expected in the file. Report returns nothing to
    // check, so the count of one line also shows that it added none.
    AnalyticsClient::WriteOut();
    ASSERT_EQ(FileLines().size(), 1u);
    EXPECT_EQ(AnalyticsClient::Events().size(), 1u);
}

}  // namespace
