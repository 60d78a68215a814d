#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <set>

#include "tests/engine/store/StoreTestFiles.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A store writer running as a child process, its stdout on a pipe.
class Writer {
public:
    explicit Writer(const std::string& file) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        std::string frames = "1000000", checkpointEvery = "300";
        char* argv[] = {const_cast<char*>(STORE_WRITER_BINARY), const_cast<char*>(file.c_str()),
                        frames.data(), checkpointEvery.data(), nullptr};
        int rc = posix_spawn(&pid_, STORE_WRITER_BINARY, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
        if (rc != 0) throw std::runtime_error("cannot start " + std::string(STORE_WRITER_BINARY));
    }
    ~Writer() {
        if (pid_ > 0) KillAndWait();
        close(out_);
    }

    // Reads what the child prints until `deadline`.
    void ReadUntil(Clock::time_point deadline) {
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return;
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, int(left)) <= 0) continue;
            if (!ReadSome()) return;
        }
    }
    int KillAndWait() {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        while (ReadSome()) {}  // what it printed before it died
        return status;
    }
    // The last frame the child said it had written out, or -1.
    int lastReported() const { return lastReported_; }

private:
    bool ReadSome() {
        char buffer[4096];
        ssize_t n = read(out_, buffer, sizeof buffer);
        if (n <= 0) return false;
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] != '\n') { line_ += buffer[i]; continue; }
            lastReported_ = std::stoi(line_);
            line_.clear();
        }
        return true;
    }
    pid_t pid_ = -1;
    int out_ = -1;
    std::string line_;  // a line cut short by the kill is never counted
    int lastReported_ = -1;
};

// Kills the writer at random moments (some while it is still opening the
// file left by the last kill, most while writing) and checks that the file
// always holds exactly one whole frame, never older than the last one the
// writer reported as written out.
TEST(StoreDurabilityTest, AKilledWriterLeavesExactlyTheLastWrittenFrame) {
    store_test::TempDir dir;
    const std::string file = dir.File("store.db");
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> killAfterMs(2, 60);
    int storedFrame = 0;
    int roundsThatWrote = 0;

    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int reported;
        {
            Writer writer(file);
            writer.ReadUntil(Clock::now() + std::chrono::milliseconds(killAfterMs(random)));
            int status = writer.KillAndWait();
            ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with status " << status;
            reported = writer.lastReported();
        }
        if (reported > storedFrame) ++roundsThatWrote;

        store_test::RawDb raw(file);
        ASSERT_EQ(raw.One("PRAGMA integrity_check"), "ok");
        auto rows = raw.Query("SELECT key, value FROM entries");
        if (storedFrame == 0 && rows.empty()) continue;  // killed before its first write-out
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
    EXPECT_GE(roundsThatWrote, 6) << "most kills should land while the writer writes";
}

}  // namespace
