#pragma once
// A program run as a child process for tests that kill it or run two at
// once: its stdout comes back line by line, its stderr goes where ours goes.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace test_process {

using Clock = std::chrono::steady_clock;

class ChildProcess {
public:
    explicit ChildProcess(std::vector<std::string> argv) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        int rc = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
        if (rc != 0) throw std::runtime_error("cannot start " + argv[0]);
    }
    ~ChildProcess() {
        if (pid_ > 0) KillAndWait();
        close(out_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Reads what the child prints until `deadline`, the end of its output,
    // or until `done` holds (checked before each wait for more output).
    void ReadUntil(Clock::time_point deadline, const std::function<bool()>& done = {}) {
        for (;;) {
            if (done && done()) return;
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return;
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, int(left)) <= 0) continue;
            if (!ReadSome()) return;
        }
    }
    // Kills it with SIGKILL; returns the wait status.
    int KillAndWait() {
        kill(pid_, SIGKILL);
        return Wait();
    }
    // Waits for it to end by itself; returns the wait status.
    int Wait() {
        while (ReadSome()) {}  // what it printed before it ended
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }
    // Whole lines printed so far; a line cut short by a kill is not among them.
    const std::vector<std::string>& lines() const { return lines_; }

private:
    bool ReadSome() {
        char buffer[4096];
        ssize_t n = read(out_, buffer, sizeof buffer);
        if (n <= 0) return false;
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] != '\n') { line_ += buffer[i]; continue; }
            lines_.push_back(std::move(line_));
            line_.clear();
        }
        return true;
    }
    pid_t pid_ = -1;
    int out_ = -1;
    std::string line_;
    std::vector<std::string> lines_;
};

}  // namespace test_process
