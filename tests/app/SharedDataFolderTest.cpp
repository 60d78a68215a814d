// The data folder as two copies of the game, or a killed one, leave it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <sys/wait.h>

#include "core/Data.h"
#include "engine/store/OpenStore.h"
#include "tests/engine/store/StoreTestFiles.h"
#include "tests/helpers/ChildProcess.h"

namespace {

using test_process::ChildProcess;
using test_process::Clock;

// The arguments for the copy that plays. It asks for --events because GameStarted and ReadEvents
// work only from event lines in the output; the second copy in the first test is started without
// it, since its output must be a single line.
std::vector<std::string> Skyloop(const std::string& dataDir, long frames, int seed) {
    return {SKYLOOP_BINARY, "--headless", "--autopilot", "--events", "--frames", std::to_string(frames),
            "--seed", std::to_string(seed), "--data-dir", dataDir};
}

// What a finished copy said: the runs it started and the best score of its
// endless runs that ended for good.
struct Played {
    // Stays 0 when no summary line was read, which the first test catches by asserting runs is
    // above 0.
    int runs = 0;
    int bestFailScore = 0;
};

// Scores are folded with max, while the run count is taken from the last summary line. Fail scores
// 12, 30 and 7 followed by a summary of 3 runs give {3, 30}.
Played ReadEvents(const std::vector<std::string>& lines) {
    // The event, its argument and the score must stand in this order on one line, so a GameOver
    // with another argument adds nothing to the best score.
    static const std::regex fail(R"re("event":"GameOver","arg":"Fail".*"score":(\d+))re");
    static const std::regex runs(R"re("summary":true,"runs":(\d+))re");
    Played played;
    std::smatch m;
    for (const std::string& line : lines) {
        if (std::regex_search(line, m, fail)) played.bestFailScore = std::max(played.bestFailScore, std::stoi(m[1]));
        if (std::regex_search(line, m, runs)) played.runs = std::stoi(m[1]);
    }
    return played;
}

// The stored numbers, read straight from the file; also checks it is whole.
std::map<std::string, double> StoredNumbers(const std::string& dataDir) {
    // Opens the database file itself rather than going through the game's store. Call this only
    // once the game process has ended, or the numbers may still be changing.
    store_test::RawDb raw((std::filesystem::path(dataDir) / engine::STORE_FILE_NAME).string());
    EXPECT_EQ(raw.One("PRAGMA integrity_check"), "ok");
    std::map<std::string, double> numbers;
    // Text entries are filtered out here because std::stod throws on a value that is not a number.
    for (auto& row : raw.Query("SELECT key, value FROM entries WHERE typeof(value) IN ('integer', 'real')"))
        numbers[row[0]] = std::stod(row[1]);
    return numbers;
}

// The status is the exit code, or -1 when the pipe could not be opened or the command did not exit
// normally.
struct Shell {
    int status;
    std::string out;
};

// popen captures standard output only, so 2>&1 is added to bring error messages into the same
// text.
Shell RunShell(const std::string& command) {
    Shell r{-1, {}};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
    // Comes after the read loop has reached end of file; closing earlier could cut off a command
    // that is still writing. The result is a wait status, not an exit code: on Linux, exit code 2
    // arrives as 512.
    int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Looks through every line read so far, so it serves both as the stop condition for ReadUntil and
// as the check afterwards.
bool GameStarted(const ChildProcess& p) {
    return std::any_of(p.lines().begin(), p.lines().end(),
                       [](const std::string& l) { return l.find("\"event\":\"StartGame\"") != std::string::npos; });
}

TEST(SharedDataFolderTest, ASecondCopyOnTheSameFolderStopsAndNothingIsLostOrLowered) {
    store_test::TempDir dir;
    const std::string dataDir = dir.File("data");
    int runs = 0, best = 0;
    // The second session reopens the folder the first one left, so the stored totals must carry
    // over. Its seed is 12 instead of 11.
    for (int session = 0; session < 2; ++session) {
        SCOPED_TRACE("session " + std::to_string(session));
        ChildProcess first(Skyloop(dataDir, 40000, 11 + session));
        // The first copy must already be playing, and so using the folder, before the second
        // starts. ReadUntil may also return at its deadline, hence the assertion that follows.
        first.ReadUntil(Clock::now() + std::chrono::seconds(60), [&] { return GameStarted(first); });
        ASSERT_TRUE(GameStarted(first));

        // The second copy is told, in one line, and stops before playing.
        Shell second = RunShell("'" SKYLOOP_BINARY "' --headless --autopilot --frames 40000 --data-dir '" + dataDir + "'");
        EXPECT_EQ(second.status, 2) << second.out;
        EXPECT_EQ(std::count(second.out.begin(), second.out.end(), '\n'), 1) << second.out;
        EXPECT_NE(second.out.find("another copy"), std::string::npos) << second.out;
        EXPECT_NE(second.out.find(dataDir), std::string::npos) << second.out;

        // The first copy has to finish normally before its events are totalled and the file is
        // compared with them.
        int status = first.Wait();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        Played played = ReadEvents(first.lines());
        ASSERT_GT(played.runs, 0);
        // Runs add up over the sessions while the best only rises: 5 runs with best 30, then 7
        // with best 20, must be stored as 12 and 30.
        runs += played.runs;
        best = std::max(best, played.bestFailScore);

        auto stored = StoredNumbers(dataDir);
        EXPECT_EQ(stored["Games Played"], runs);
        EXPECT_EQ(stored["Best Score"], best);
    }
    EXPECT_GT(best, 0) << "no run ended: the check of the best score saw nothing";
}

// Kills the game at random moments of its runs; the store must stay whole
// and no number the game only raises may ever be found lower than before.
TEST(SharedDataFolderTest, AKilledCopyLeavesAWholeStoreWithNoRecordLowered) {
    store_test::TempDir dir;
    const std::string dataDir = dir.File("data");
    const char* roundsText = std::getenv("SKYLOOP_KILL_ROUNDS");
    // Unset, zero, negative or non-numeric text gives 8 rounds, because atoi returns 0 for text
    // without a number.
    const int rounds = roundsText && std::atoi(roundsText) > 0 ? std::atoi(roundsText) : 8;
    std::mt19937 random(777);
    std::uniform_int_distribution<int> killAfterMs(0, 400);
    std::map<std::string, double> before;
    int roundsThatWrote = 0;

    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        {
            // The frame count is far beyond what the game can play before the kill, so that it
            // does not end by itself; the signal check below confirms it.
            ChildProcess game(Skyloop(dataDir, 100000000, round));
            game.ReadUntil(Clock::now() + std::chrono::seconds(60), [&] { return GameStarted(game); });
            ASSERT_TRUE(GameStarted(game)) << "the copy did not start playing (is the folder still held?)";
            // Without a condition this reads on until the random delay, 0 to 400 ms, has passed.
            game.ReadUntil(Clock::now() + std::chrono::milliseconds(killAfterMs(random)));
            int status = game.KillAndWait();
            ASSERT_TRUE(WIFSIGNALED(status)) << "it ended by itself with status " << status;
        }
        auto after = StoredNumbers(dataDir);
        // In the first round the map is empty and the missing key reads as 0, so at least one run
        // must be stored. This also requires a run to be counted by the time it starts, not when
        // it ends.
        ASSERT_GE(after["Games Played"], before["Games Played"] + 1) << "the run it started is counted";
        for (const std::string& key : Data::RaiseOnlyKeys()) {
            // A record not stored before this round has nothing to be compared with.
            if (!before.count(key)) continue;
            // Checked before the lookup below, which would insert a missing key as 0.
            ASSERT_TRUE(after.count(key)) << key << " disappeared";
            EXPECT_GE(after[key], before[key]) << key;
        }
        if (after != before) ++roundsThatWrote;
        // Each round is measured against the one before, so a drop at any point fails in the round
        // where it happened.
        before = after;
    }
    std::printf("game killed %d times: every store whole, no record lowered, %.0f runs counted\n", rounds,
                before["Games Played"]);
    EXPECT_EQ(roundsThatWrote, rounds);
}

}  // namespace
