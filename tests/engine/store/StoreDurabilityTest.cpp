#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>

#include "tests/engine/store/StoreTestFiles.h"
#include "tests/helpers/ChildProcess.h"

namespace {

using test_process::Clock;

// SKYLOOP_KILL_ROUNDS runs the kill tests longer by hand.
int KillRounds(int normal = 12) {
    const char* text = std::getenv("SKYLOOP_KILL_ROUNDS");
    return text && std::atoi(text) > 0 ? std::atoi(text) : normal;
}

// A store writer running as a child process.
class Writer {
public:
    explicit Writer(const std::string& file) : child_({STORE_WRITER_BINARY, file, "1000000", "300"}) {}
    // Reads what it prints until `deadline`, or until it has reported a
    // frame when `untilFirstReport`.
    void ReadUntil(Clock::time_point deadline, bool untilFirstReport = false) {
        child_.ReadUntil(deadline, [&] { return untilFirstReport && lastReported() >= 0; });
    }
    int KillAndWait() { return child_.KillAndWait(); }
    // The last frame the child said it had written out, or -1.
    int lastReported() const { return child_.lines().empty() ? -1 : std::stoi(child_.lines().back()); }

private:
    test_process::ChildProcess child_;
};

// Kills the writer at random moments (some while it is still opening the
// file left by the last kill, most while writing) and checks that the file
// always holds exactly one whole frame, never older than the last one the
// writer reported as written out.
TEST(StoreDurabilityTest, AKilledWriterLeavesExactlyTheLastWrittenFrame) {
    store_test::TempDir dir;
    const std::string file = dir.File("store.db");
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> killAfterMs(0, 60);
    int storedFrame = 0;
    int roundsThatWrote = 0;

    const int rounds = KillRounds();
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int reported;
        {
            Writer writer(file);
            // A third of the kills land while it opens what the last kill
            // left; the rest while it writes, timed from its first write-out
            // so that a slow start (a loaded machine, a sanitizer build)
            // does not turn them all into kills at start.
            if (round % 3 != 0) writer.ReadUntil(Clock::now() + std::chrono::seconds(20), true);
            writer.ReadUntil(Clock::now() + std::chrono::milliseconds(killAfterMs(random)));
            int status = writer.KillAndWait();
            ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with status " << status;
            reported = writer.lastReported();
        }
        if (reported > storedFrame) ++roundsThatWrote;

        // Killed before its first write-out: a slow start (a loaded machine,
        // a sanitizer build) may not even have made the file or its table.
        const bool wroteBefore = storedFrame > 0 || reported > 0;
        if (!wroteBefore && !std::filesystem::exists(file)) continue;
        store_test::RawDb raw(file);
        ASSERT_EQ(raw.One("PRAGMA integrity_check"), "ok");
        if (!wroteBefore && raw.One("SELECT count(*) FROM sqlite_master WHERE name = 'entries'") == "0") continue;
        auto rows = raw.Query("SELECT key, value FROM entries");
        if (!wroteBefore && rows.empty()) continue;
        ASSERT_EQ(rows.size(), 11u);
        std::set<std::string> values;
        for (auto& row : rows) values.insert(row[1]);
        // All keys from one frame ("as float" reads back as e.g. "17.0").
        ASSERT_EQ(raw.One("SELECT count(DISTINCT CAST(value AS INTEGER)) FROM entries"), "1");
        const int frame = std::stoi(raw.One("SELECT value FROM entries WHERE key = 'frame'"));
        EXPECT_GE(frame, std::max(reported, storedFrame));
        // At most the frame it wrote out but had no time to report.
        EXPECT_LE(frame, std::max(reported, storedFrame) + 1);
        EXPECT_EQ(raw.One("SELECT value FROM entries WHERE key = 'as text'"), std::to_string(frame));
        storedFrame = frame;
    }
    std::printf("store writer killed %d times: every file whole, none older than reported, %d kills after a write\n",
                rounds, roundsThatWrote);
    EXPECT_GE(roundsThatWrote, rounds / 2) << "most kills should land while the writer writes";
}

}  // namespace
