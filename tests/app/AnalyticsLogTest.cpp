/*
 * Checks the analytics log from both ends: what the game program writes to analytics.jsonl, and
 * what the summary makes of such a log. The fixture's tests run the real binary in a data folder
 * of their own, then read the log file or the program's output. Running it twice on the same
 * folder stands for a restart of the game. The last test starts no program and hands a made-up log
 * straight to AnalyticsSummary.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "app/AnalyticsSummary.h"

namespace fs = std::filesystem;

#include "tests/helpers/ShellOutput.h"

namespace {

using Result = CommandResult;

// Error output is merged into the result, so a test can search it and a failure prints it.
// SKYLOOP_BINARY has to be a string literal, since it is joined to the space by the compiler.
Result RunSkyloop(const std::string& arguments) {
    std::string command = SKYLOOP_BINARY " " + arguments + " 2>&1";
    return RunCommand(command);
}

class AnalyticsLog : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep the folders apart when tests run at the same time, so
        // no test finds another's log.
        dir = fs::temp_directory_path() / ("skyloop-analytics-log-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process that died before TearDown may have left a folder under the same id, and its
        // old log would upset the counts.
        fs::remove_all(dir);
        fs::create_directories(dir);
        script = (dir / "fall.txt").string();
        // Play, let the ball fall, and take no second chance (no video to offer).
        std::ofstream(script) << "5 click MenuPage/MainMenuPage/Play\n10 tap\n";
    }
    void TearDown() override { fs::remove_all(dir); }

    // One failed endless run, as a player starting the game would play it.
    Result PlayOneRun(const std::string& extra = "") {
        // The data folder is the same at each call within a test, so a second call finds the log
        // and state the first one left.
        return RunSkyloop("--headless --no-video --frames 260 --script " + script + " --data-dir " + (dir / "data").string() +
                   " " + extra);
    }
    std::vector<std::string> LogLines() const {
        // A file that doesn't exist reads as no lines, which is what the consent tests expect when
        // nothing was logged.
        std::ifstream in(dir / "data" / "analytics.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static long CountOf(const std::vector<std::string>& lines, const std::string& fragment) {
        long n = 0;
        // Adds one for a line that holds the fragment, however often it occurs there.
        for (const auto& l : lines) n += l.find(fragment) != std::string::npos;
        return n;
    }

    fs::path dir;
    std::string script;
};

TEST_F(AnalyticsLog, RunsAcrossARestartAppendToTheDataFolderLog) {
    ASSERT_EQ(PlayOneRun("--cohort NoXPromo").status, 0);
    auto first = LogLines();
    ASSERT_EQ(PlayOneRun("--cohort NoXPromo").status, 0);
    auto lines = LogLines();
    // Has to stop the test on failure: std::equal below reads first.size() elements from lines,
    // and would run past the end if the log had shrunk.
    ASSERT_GT(lines.size(), first.size());
    // The first session's lines are kept, unchanged, at the head of the file.
    EXPECT_TRUE(std::equal(first.begin(), first.end(), lines.begin()));
    // Installation events stay at 1 over the two sessions, while the events of a run reach 2, one
    // for each.
    EXPECT_EQ(CountOf(lines, "\"event\":\"First Time:App Launched\""), 1);
    EXPECT_EQ(CountOf(lines, "\"event\":\"AB Test:Active Users (1.6.4):Installation:NoXPromo\""), 1);
    // The closing brace in the fragment makes the value exactly 0 and the last field; without it
    // 0.5 would match too.
    EXPECT_EQ(CountOf(lines, "\"event\":\"Game Played:Endless\",\"value\":0}"), 2);
    EXPECT_EQ(CountOf(lines, "\"event\":\"AB Test:Active Users (1.6.4):Game Played:NoXPromo\""), 2);
    EXPECT_EQ(CountOf(lines, "\"report\":\"Game Started\""), 2);
    EXPECT_EQ(CountOf(lines, "\"report\":\"Game Finished\",\"levelComplete\":true,\"score\":0,\"mode\":0,\"rv_used\":0"), 2);
    const std::regex shape(R"(^\{"date":"\d{4}-\d\d-\d\d","day":\d+,"cohort":"NoXPromo",("event"|"report"):.*\}$)");
    for (const auto& line : lines) EXPECT_TRUE(std::regex_match(line, shape)) << line;

    auto summary = RunSkyloop("--analytics-summary --data-dir " + (dir / "data").string());
    EXPECT_EQ(summary.status, 0) << summary.out;
    // The line breaks on both sides tie the match to a whole table row, so a total of 12 or 20
    // cannot pass for 2.
    EXPECT_TRUE(std::regex_search(summary.out, std::regex(R"(\nGame Played:Endless +2\n)"))) << summary.out;
    EXPECT_TRUE(std::regex_search(summary.out, std::regex(R"(\nGame Started +2\n)"))) << summary.out;
    EXPECT_TRUE(std::regex_search(summary.out, std::regex(R"(\n\d{4}-\d\d-\d\d +2\n)"))) << summary.out;
}

TEST_F(AnalyticsLog, WhereConsentAppliesNothingIsLoggedUntilThePlayerAgrees) {
    ASSERT_EQ(PlayOneRun("--consent-applies").status, 0);
    EXPECT_TRUE(LogLines().empty());
    ASSERT_EQ(PlayOneRun().status, 0);  // consent no longer applies: events flow again
    // One, not two: the run played before consent was settled is not added to the log afterwards.
    EXPECT_EQ(CountOf(LogLines(), "\"event\":\"Game Played:Endless\""), 1);
}

TEST_F(AnalyticsLog, WhereConsentAppliesTheBotLeavesTheConsentPageAsItIsAndPlays) {
    auto r = RunSkyloop("--headless --autopilot --seed 2 --frames 400 --events --consent-applies --data-dir " +
                        (dir / "data").string());
    EXPECT_EQ(r.status, 0) << r.out;
    // Shows that a run did start, so the empty log below is not just the result of a bot stuck on
    // the consent page.
    EXPECT_NE(r.out.find("\"event\":\"NewGame\""), std::string::npos) << r.out;
    EXPECT_TRUE(LogLines().empty()) << "closing the page gives no consent";
}

TEST_F(AnalyticsLog, TheSummarySaysWhenThereIsNoLog) {
    // The folder "empty" is never created by the test, so there is no log to find.
    auto r = RunSkyloop("--analytics-summary --data-dir " + (dir / "empty").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("no analytics log"), std::string::npos) << r.out;
}

TEST(AnalyticsSummaryTable, CountsEventsReportsAndRunsByDaySkippingBrokenLines) {
    std::istringstream log(
        R"({"date":"2026-12-24","day":46380,"cohort":null,"event":"Game Played:Endless","value":3})" "\n"
        R"({"date":"2026-12-24","day":46380,"cohort":null,"event":"Game Played:Any Challenge"})" "\n"
        R"({"date":"2026-12-25","day":46381,"cohort":"A","event":"Game Played:Endless","value":1e2})" "\n"
        R"({"date":"2026-12-25","day":46381,"cohort":"A","event":"Rated","value":5})" "\n"
        R"({"date":"2026-12-25","day":46381,"cohort":"A","report":"Game Started"})" "\n"
        "\n"
        R"({"date":"2026-12-25","event":"Game Played:Endl)" "\n"  // cut short by a crash
        "not json\n"
        R"({"date":"2026-12-25","day":46381})" "\n");             // neither an event nor a report
    auto s = AnalyticsSummary::Read(log);
    // Nine lines go in and 8 are counted, as the blank one is left out. The 3 unreadable ones are
    // the line cut short, the one that is not JSON, and the one with neither an event nor a
    // report.
    EXPECT_EQ(s.lines, 8);
    EXPECT_EQ(s.unreadable, 3);
    // Totals count occurrences and ignore the value field: Endless comes with values 3 and 1e2 and
    // still gives 2.
    EXPECT_EQ(s.events, (std::map<std::string, long>{
                            {"Game Played:Endless", 2}, {"Game Played:Any Challenge", 1}, {"Rated", 1}}));
    EXPECT_EQ(s.reports, (std::map<std::string, long>{{"Game Started", 1}}));
    // Any "Game Played:" event counts as a run, so the 24th has 2 (Endless and Any Challenge). The
    // 25th has 1, since Rated, the report and the broken Endless line add nothing.
    EXPECT_EQ(s.runsByDay, (std::map<std::string, long>{{"2026-12-24", 2}, {"2026-12-25", 1}}));
    std::string table = s.Table("log");
    EXPECT_NE(table.find("log: 8 lines, 3 unreadable\n"), std::string::npos) << table;
    EXPECT_NE(table.find("\nGame Played:Endless            2\n"), std::string::npos) << table;
    EXPECT_NE(table.find("\n2026-12-24     2\n"), std::string::npos) << table;
}

}  // namespace
