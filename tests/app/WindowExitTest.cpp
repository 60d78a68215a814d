/*
 * Runs the built program as a child process, windowed on SDL's offscreen and dummy drivers, and
 * judges it by its exit status, its output and the data folder it leaves behind. The fixture
 * writes a short input script into a folder of its own, which each test's commands replay. One
 * test holds a windowed run against a headless run of the same script; the other replaces the
 * script with one that fails partway.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/store/OpenStore.h"
#include "tests/helpers/ShellOutput.h"

namespace {
namespace fs = std::filesystem;

// A window's program leaves without tearing down the GL context, the audio
// device or its threads; what it keeps must still all be there.
class WindowExit : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        dir = fs::path(testing::TempDir()) / ("skyloop-window-exit-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The temporary stream closes at the end of this statement, so the script is on disk
        // before the program starts.
        std::ofstream(dir / "script.txt") << "3 click MenuPage/MainMenuPage/Play\n10 tap\n";
    }
    void TearDown() override { fs::remove_all(dir); }

    // `data` goes into the shell command unquoted, so a caller can append options to the path, as
    // " --headless" is below; a path with spaces would split.
    CommandResult Run(const std::string& mode, const std::string& data) const {
        return RunCommand(mode + " " SKYLOOP_BINARY " --script " + (dir / "script.txt").string() +
                          " --frames 100 --events --data-dir " + data + " 2>/dev/null");
    }

    fs::path dir;
};

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(WindowExit, TheRunsEventsSaveAndLogAreAllKeptAndTheFolderIsFreed) {
    const fs::path window = dir / "window", headless = dir / "headless";
    CommandResult shown = Run("env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy", window.string());
    CommandResult reference = Run("env", headless.string() + " --headless");
    ASSERT_EQ(shown.status, 0) << shown.out;
    ASSERT_EQ(reference.status, 0) << reference.out;

    // Every event line reached the pipe, the last one whole.
    ASSERT_NE(shown.out.find("\"GameOver\""), std::string::npos) << shown.out;
    EXPECT_EQ(shown.out.back(), '\n');

    engine::StoreOpening opening;
    auto store = engine::OpenStore(window.string(), &opening);
    EXPECT_FALSE(opening.otherCopy) << "the folder is still held: " << opening.problem;
    EXPECT_EQ(store->GetInt("Games Played", 0), 1);
    auto headlessStore = engine::OpenStore(headless.string());
    EXPECT_EQ(store->GetInt("Games Played", 0), headlessStore->GetInt("Games Played", 0));

    const std::string log = Read(window / "analytics.jsonl");
    // Stops here when empty, since back() on an empty string is undefined.
    ASSERT_FALSE(log.empty()) << "the analytics log was written";
    EXPECT_EQ(log.back(), '\n') << "its last line is whole";
    const std::string headlessLog = Read(headless / "analytics.jsonl");
    // Only the line counts must match; the text may differ.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), std::count(headlessLog.begin(), headlessLog.end(), '\n'))
        << "as many analytics lines as the same run headless";
}

TEST_F(WindowExit, AStatusDecidedDuringTheRunIsTheProgramsStatus) {
    // The script is checked as it plays: a widget that is not there stops the run at that frame.
    std::ofstream(dir / "script.txt") << "3 click MenuPage/MainMenuPage/Play\n8 click MenuPage/Nowhere\n";
    // Stderr is merged in, so the message is found on either stream.
    CommandResult r = RunCommand("env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " SKYLOOP_BINARY " --script " +
                                 (dir / "script.txt").string() + " --data-dir " + (dir / "data").string() + " 2>&1");
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("no widget \"MenuPage/Nowhere\" to click at frame 8"), std::string::npos) << r.out;
}

}  // namespace
