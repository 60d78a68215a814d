/*
 * Starts the built game as a child process and judges it from outside, by its exit status, its
 * output and the files it leaves. Most tests go through RunSkyloop, which merges both output
 * streams; those that care which stream a line is on write their own redirections for ShellOutput,
 * and one forks by hand to watch a pipe while the game still runs. Two parameterised suites feed
 * in tables of refused inputs and of resources taken away. Across the tests status 2 answers a
 * command line or script that cannot be used, and status 1 a start that fails later on. Scratch
 * folders often carry the process id, so that test processes running side by side keep apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/helpers/ShellOutput.h"

namespace {

using Result = CommandResult;

// The environment text goes in front of the binary unquoted, so it can be assignments, an env
// command or even the left side of a pipe. Standard error is folded into standard output, so the
// out of the result holds log lines and error lines as well as events.
Result RunSkyloop(const std::string& arguments, const std::string& environment = "") {
    std::string command = environment + " " SKYLOOP_BINARY " " + arguments + " 2>&1";
    return RunCommand(command);
}

// Text after the last newline is dropped, so only finished lines count: "a\n\nb" gives "a" and an
// empty line, but not "b".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Each bad entry is a piece of command line that the shell splits, so "--frames -3" arrives as a
// flag and its value, while "--frames" alone has its value missing. The newline count covers both
// streams, so a usage text or log lines beside the error would fail it too.
TEST(ProgramTest, HelpVersionAndBadFlags) {
    auto help = RunSkyloop("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    auto version = RunSkyloop("--version");
    EXPECT_EQ(version.status, 0);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(version.out.rfind("skyloop ", 0), 0u);
    for (const char* bad : {"--nope", "--frames", "--frames -3", "--seed x", "--size 10", "--reset"}) {
        auto r = RunSkyloop(bad);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
}

TEST(ProgramTest, HeadlessRunStartsAndExitsCleanly) {
    auto r = RunSkyloop("--headless --frames 120 --events");
    EXPECT_EQ(r.status, 0) << r.out;
}

TEST(ProgramTest, WithoutADisplayItAsksForOne) {
    // Both display variables are taken away from the child and any inherited video driver is
    // overridden, so the result is the same on a desktop as on a build machine.
    auto r = RunSkyloop("--frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("--headless"), std::string::npos);
}

// A display named but not there: the game stops and says so, rather than
// playing on in a window no one can see.
TEST(ProgramTest, ADisplayThatDoesNotAnswerStopsTheGame) {
    // The Wayland variable and the driver choice are removed so that SDL cannot pass over the dead
    // X display and open a window elsewhere. The data folder keeps this windowed run away from a
    // player's own saves.
    auto r = RunSkyloop("--frames 30 --data-dir " + (std::filesystem::temp_directory_path() / "skyloop-no-display").string(),
                        "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=/nonexistent/skyloop:0");
    // Status 1, not the 2 of the test above: here a display was named, and the failure shows only
    // when the game tries to use it.
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("no display answered at DISPLAY=/nonexistent/skyloop:0"), std::string::npos) << r.out;
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / "skyloop-no-display");
}

// The folder exists but is empty, so it gets past the check that refuses a path that is no folder
// with status 2, and the start fails at the first content that cannot be found, with status 1.
TEST(ProgramTest, MissingContentNamesTheFileAndStops) {
    std::string dir = testing::TempDir() + "skyloop-empty-resources";
    std::string mk = "mkdir -p " + dir;
    ASSERT_EQ(system(mk.c_str()), 0);
    auto r = RunSkyloop("--headless --frames 1", "SKYLOOP_RESOURCES=" + dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("language"), std::string::npos) << r.out;
}

// Each bad input stops the program with status 2 and one short, printable
// line naming what was wrong; nothing is run past it.
struct RefusedInput {
    // Becomes part of the test's name and of its scratch folder's name, so it must be unique in
    // the table and made of letters, digits and underscores, as googletest demands.
    const char* name;
    std::string script;      // written to a file and given with --script, when not empty
    // {dir} is filled in as well, with the case's scratch folder. Only the first of each
    // placeholder is replaced.
    std::string arguments;   // {script} stands for the script's path
    std::string says;        // in the error line
    // Goes in front of the program's name as in RunSkyloop; left out by the cases that need no
    // variable set.
    std::string environment = "";
};

class RefusedInputTest : public ::testing::TestWithParam<RefusedInput> {};

// Prepares a folder and perhaps a script, fills in the placeholders, runs the game once, and then
// picks the error line out of output that may hold log lines too.
TEST_P(RefusedInputTest, ExitsWithTwoAndOneClearLine) {
    const RefusedInput& c = GetParam();
    std::filesystem::path dir = std::filesystem::path(testing::TempDir()) /
                                ("skyloop-refused-" + std::string(c.name) + "-" + std::to_string(getpid()));
    // Made even when the case has no script, because some cases pass the folder itself as the
    // script or name a path below it that must not exist.
    std::filesystem::create_directories(dir);
    std::string arguments = c.arguments;
    std::string script = (dir / "script.txt").string();
    // Binary mode and a std::string carry control characters and NUL bytes into the file
    // unchanged. The stream is a temporary, so the file is closed and complete before the game
    // starts.
    if (!c.script.empty()) std::ofstream(script, std::ios::binary) << c.script;
    // The lengths 8 and 5 are those of "{script}" and "{dir}"; they must change along with the
    // placeholders.
    if (auto at = arguments.find("{script}"); at != std::string::npos) arguments.replace(at, 8, script);
    if (auto at = arguments.find("{dir}"); at != std::string::npos) arguments.replace(at, 5, dir.string());
    auto r = RunSkyloop(arguments, c.environment);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(r.status, 2) << r.out;
    std::string line;
    // The body runs once at most, since the step sets the position to npos. It cuts the line from
    // "skyloop: " up to its newline and looks for a second such prefix behind it. Without a prefix
    // the line stays empty, and the search for the expected words below fails.
    for (size_t at = r.out.find("skyloop: "); at != std::string::npos; at = std::string::npos) {
        size_t end = r.out.find('\n', at);
        line = r.out.substr(at, end - at);
        EXPECT_EQ(r.out.find("skyloop: ", end), std::string::npos) << "one error line: " << r.out;
    }
    EXPECT_NE(line.find(c.says), std::string::npos) << r.out;
    EXPECT_LT(line.size(), 300u) << "a short excerpt, not the whole input";
    // A byte of 0x80 or above fails whether char is signed or not: it is either negative, and so
    // below 0x20, or not below 0x7f.
    for (char ch : line) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << "printable: " << line;
    // The relative name is looked up in the test's own working directory, which the child shares.
    // It matters for the case that asks for never.png at frame 500 of a run of 100: refusal has to
    // come before a picture is written.
    EXPECT_FALSE(std::filesystem::exists("never.png"));
}

// Gets the script past the menu first, so that the faulty line is the second one and the error has
// to count lines correctly.
const std::string PLAY = "3 click MenuPage/MainMenuPage/Play\n";

// The largest signed 64-bit number can still be read and is refused as past the run, while the
// longer row of nines fits no 64-bit type and is refused as no number. The NUL case gives its
// length, 11, because a plain literal would end at the NUL. Control bytes must come back as
// visible escapes such as \x01, and a long token must come back cut, with dots after it.
INSTANTIATE_TEST_SUITE_P(
    BadInput, RefusedInputTest,
    ::testing::Values(
        RefusedInput{"ScreenshotPastTheLastFrame", "", "--headless --frames 100 --screenshot never.png --at-frame 500",
                     "past the last frame"},
        RefusedInput{"AtFrameWithoutAScreenshot", "", "--headless --at-frame 5", "add --screenshot"},
        RefusedInput{"ScreenshotThatCannotBeWritten", "", "--headless --frames 3 --screenshot {dir}/no/such/x.png",
                     "--screenshot"},
        RefusedInput{"UnknownKeyName", "5 key Enter\n", "--headless --script {script}", "line 1: unknown key \"Enter\""},
        RefusedInput{"TypeWithoutText", "5 type\n", "--headless --script {script}", "line 1: type needs the text to type"},
        RefusedInput{"DragWithoutItsWay", "5 drag MenuPage/ChallengesPage/Holder 0\n", "--headless --script {script}",
                     "line 1: drag needs an object path and the way in pixels across and down"},
        RefusedInput{"DragByNoNumber", "5 drag MenuPage/ChallengesPage/Holder 0 up\n", "--headless --script {script}",
                     "line 1: drag needs an object path"},
        RefusedInput{"DragOnNoWidget", "5 drag MenuPage/Nowhere 0 -100\n", "--headless --script {script}",
                     "line 1: no widget \"MenuPage/Nowhere\" to drag at frame 5"},
        RefusedInput{"FramesGoingBack", "50 tap\n30 tap\n", "--headless --script {script}",
                     "line 2: frame 30 comes after frame 50"},
        RefusedInput{"ClickOnNoWidget", PLAY + "8 click MenuPage/Nowhere\n", "--headless --script {script}",
                     "line 2: no widget \"MenuPage/Nowhere\" to click at frame 8"},
        RefusedInput{"FramePastTheRun", "200 tap\n", "--headless --frames 100 --script {script}",
                     "line 1: frame 200 is past the last frame of the run (100)"},
        RefusedInput{"FramePastADay", "9223372036854775807 tap\n", "--headless --script {script}",
                     "line 1: frame 9223372036854775807 is past the last frame of the run (5184000)"},
        RefusedInput{"FrameTooLargeToRead", "99999999999999999999999 tap\n", "--headless --script {script}",
                     "is not a frame number"},
        RefusedInput{"FrameZero", "0 tap\n", "--headless --script {script}", "line 1: frames start at 1"},
        RefusedInput{"ScriptIsAFolder", "", "--headless --script {dir}", "is a folder"},
        RefusedInput{"ScriptMissing", "", "--headless --script {dir}/missing.txt", "cannot read the script"},
        RefusedInput{"EndlessDevice", "", "--headless --script /dev/zero", "larger than 16 MiB"},
        RefusedInput{"OverLongLine", "5 click " + std::string(5000, 'x') + "\n", "--headless --script {script}",
                     "line 1: longer than 1024 characters"},
        RefusedInput{"UnprintableToken", "5 t\x01\x1b[2Jp\n", "--headless --script {script}",
                     "unknown input \"t\\x01\\x1b[2Jp\""},
        RefusedInput{"LongBadToken", "5 " + std::string(1000, 'z') + "\n", "--headless --script {script}",
                     "unknown input \"zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz\"..."},
        RefusedInput{"NulInALine", std::string("5 tap\0 now\n", 11), "--headless --script {script}",
                     "line 1: holds a NUL byte"},
        RefusedInput{"RefreshRateZero", "", "--refresh-rate 0", "--refresh-rate: \"0\" is not a whole number of at least 1"},
        RefusedInput{"RefreshRateOfATypo", "", "--refresh-rate 14400", "--refresh-rate: 14400 is more than 1000"},
        RefusedInput{"RefreshRateHeadless", "", "--headless --refresh-rate 144", "leave out --headless"},
        RefusedInput{"ResourcesNotAFolder", "", "--headless --frames 1 --resources {dir}/nothing-here",
                     "--resources: "},
        RefusedInput{"ResourcesFromTheEnvironmentNotAFolder", "", "--headless --frames 1",
                     "SKYLOOP_RESOURCES: \"/no/such/folder\" is not a folder", "SKYLOOP_RESOURCES=/no/such/folder"}),
    [](const auto& info) { return std::string(info.param.name); });

// The same seeded run is made twice, each time with one of the two streams thrown away, so that a
// line on the wrong stream cannot hide among the others.
TEST(ProgramTest, EventsAndTheSummaryGoToStdoutAndLogLinesToStderr) {
    std::string run = std::string(SKYLOOP_BINARY) + " --headless --autopilot --seed 4 --frames 900 --events";
    std::vector<std::string> out = Lines(ShellOutput(run + " 2>/dev/null"));
    ASSERT_GT(out.size(), 3u);
    for (const std::string& line : out) EXPECT_EQ(line.rfind("{\"", 0), 0u) << "only JSON on stdout: " << line;
    EXPECT_NE(out.back().find("\"summary\":true"), std::string::npos);
    // The order of the redirections matters: standard error is first sent to where standard output
    // goes, then standard output is thrown away. The other way round both would be lost.
    std::vector<std::string> err = Lines(ShellOutput(run + " 2>&1 >/dev/null"));
    // With no lines at all the loop below would pass without having checked anything.
    ASSERT_FALSE(err.empty()) << "the game logs what it does";
    for (const std::string& line : err) EXPECT_EQ(line.find("{\""), std::string::npos) << "no events on stderr: " << line;
}

// A window with the ALSA driver asked for: without a sound card the library's
// own complaints are kept back, and the game says it in one line.
TEST(ProgramTest, WithoutASoundCardOnlyTheGamesOwnLineIsShown) {
    // The offscreen driver gives the game a window without a display, so sound is opened as in
    // normal play, and naming alsa keeps SDL from choosing another sound driver.
    std::string out = ShellOutput("env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa " SKYLOOP_BINARY " --frames 5 2>&1");
    int audioLines = 0;
    for (const std::string& line : Lines(out)) {
        EXPECT_EQ(line.find("ALSA lib"), std::string::npos) << out;
        audioLines += line.find("audio:") != std::string::npos;
    }
    // Exactly one: none would mean the missing sound goes unmentioned, two that it is said again
    // and again.
    EXPECT_EQ(audioLines, 1) << out;
}

// The frame, event and argument of every event line, without the time.
std::vector<std::string> EventsOf(const std::string& out) {
    // Cuts out what stands between the time field and the event field:
    // {"frame":7,"time":0.1,"event":"PassHoop"} becomes {"frame":7,"event":"PassHoop"}. The
    // summary and log lines have no event field and fall away, so callers may merge the streams.
    std::vector<std::string> events;
    for (const std::string& line : Lines(out))
        if (size_t at = line.find(",\"time\""); at != std::string::npos && line.find("\"event\"") != std::string::npos)
            events.push_back(line.substr(0, at) + line.substr(line.find(",\"event\"")));
    return events;
}

// In a window the bot gets the fixed frame time it plans with, so it plays
// exactly the run it plays headless, hoops and all.
TEST(ProgramTest, TheAutopilotPlaysInAWindowAsItDoesHeadless) {
    // A window keeps saves; this one keeps them in a fresh folder of its own (headless keeps none).
    std::string data = testing::TempDir() + "skyloop-autopilot-window-" + std::to_string(getpid());
    // A save left by an earlier run under the same process id could make the window run start from
    // another state than the headless one.
    std::filesystem::remove_all(data);
    // Shared by both runs, so that they differ only in the window and in the data folder it needs.
    std::string run = std::string(SKYLOOP_BINARY) + " --autopilot --seed 3 --frames 480 --events";
    std::vector<std::string> window =
        EventsOf(ShellOutput("env SDL_VIDEODRIVER=offscreen " + run + " --data-dir " + data + " 2>&1"));
    std::vector<std::string> headless = EventsOf(ShellOutput(run + " --headless 2>&1"));
    std::filesystem::remove_all(data);
    int hoops = 0;
    for (const std::string& e : window) hoops += e.find("\"PassHoop\"") != std::string::npos;
    // Two empty or very short event lists would also be equal; asking for two hoops shows that a
    // real run was compared.
    EXPECT_GE(hoops, 2) << "the bot passes hoops in a window";
    EXPECT_EQ(window, headless);
}

// --resources DIR is where every resource is read from: a copy of the
// game's resources with one of them taken away makes the game name it in DIR.
class ResourcesFolderTest : public ::testing::TestWithParam<const char*> {};

// The folder's name does not depend on the parameter, so each case first clears it and copies the
// resources afresh; otherwise what an earlier case took away would still be missing.
TEST_P(ResourcesFolderTest, EveryResourceIsReadFromTheFolderGiven) {
    std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("skyloop-resources-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::copy(std::string(SKYLOOP_SOURCE_DIR) + "/resources", dir, std::filesystem::copy_options::recursive);
    // remove_all takes a single file as well as a whole folder, which lets "art" and "sounds"
    // stand in the same list as the XML files.
    std::filesystem::remove_all(dir / GetParam());
    auto r = RunSkyloop("--headless --frames 5 --resources " + dir.string());
    std::filesystem::remove_all(dir);
    // The stem turns "language.xml" into "language" and leaves "art" as it is, so the message may
    // name a resource with or without its extension.
    std::string name = std::filesystem::path(GetParam()).stem().string();
    EXPECT_NE(r.out.find(dir.string()), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(name), std::string::npos) << r.out;
}

// The test names use the stem too, since googletest allows no dot in them.
INSTANTIATE_TEST_SUITE_P(Resources, ResourcesFolderTest,
                         ::testing::Values("language.xml", "difficulty.xml", "skins.xml", "challenges.xml", "fonts.xml",
                                           "art", "sounds"),
                         [](const auto& info) { return std::filesystem::path(info.param).stem().string(); });

// The run below raises one event (the menu's play at frame 3) and then waits
// for a press for a long time: its line reaches a pipe at once only when
// every line is flushed as it is written.
TEST(ProgramTest, EventLinesReachAPipeAsTheyAreWritten) {
    std::filesystem::path script =
        std::filesystem::path(testing::TempDir()) / ("skyloop-events-pipe-" + std::to_string(getpid()) + ".txt");
    std::ofstream(script) << "3 click MenuPage/MainMenuPage/Play\n";
    int out[2];
    // The game is started by hand because RunSkyloop hands back its output only together with the
    // exit status, and this test has to look while the game is still running.
    ASSERT_EQ(pipe(out), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(out[1], 1);
        close(out[0]);
        // The huge frame count keeps the game busy long after its first event, so a line held in a
        // buffer would not be pushed out by the program ending.
        execl(SKYLOOP_BINARY, "skyloop", "--headless", "--events", "--frames", "50000000", "--script",
              script.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit ends the copy at once, without flushing buffers
        // inherited from the test or running its exit handlers.
        _exit(127);
    }
    // While the parent held the write end open, the pipe would never report its end, and a child
    // that died early would cost the full 60 seconds.
    close(out[1]);
    pollfd ready{out[0], POLLIN, 0};
    int got = poll(&ready, 1, 60000);  // a guard against hanging, not a measure of speed
    std::string first;
    if (got == 1) {
        char buf[512];
        ssize_t n = read(out[0], buf, sizeof buf);
        if (n > 0) first.assign(buf, size_t(n));
    }
    // Has to be asked before the kill: with WNOHANG a result of 0 means the child has not ended
    // yet. The second waitpid then collects the killed child, so no zombie is left.
    bool running = waitpid(child, nullptr, WNOHANG) == 0;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(out[0]);
    EXPECT_NE(first.find("\"event\":\"NewGame\""), std::string::npos) << first;
    EXPECT_TRUE(running) << "the line came while the run was still going";
}

TEST(ProgramTest, AScriptCanComeThroughAPipeAndAScreenshotPastTheDefaultLengthIsTaken) {
    std::filesystem::path shot =
        std::filesystem::path(testing::TempDir()) / ("skyloop-late-shot-" + std::to_string(getpid()) + ".png");
    std::filesystem::remove(shot);
    // The text before the binary ends in a pipe sign, so the shell runs printf into the game,
    // whose standard input then serves as the script. The doubled backslashes leave \n for printf
    // to turn into newlines. No --frames is given, so frame 700 has to stretch the run by itself.
    auto r = RunSkyloop("--headless --script /dev/stdin --screenshot " + shot.string() + " --at-frame 700",
                        "printf '3 click MenuPage/MainMenuPage/Play\\n10 key Space\\n' |");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(std::filesystem::exists(shot)) << "past the 600 frames a headless run lasts by default";
    EXPECT_NE(r.out.find("\"frames\":700"), std::string::npos) << r.out;
    std::filesystem::remove(shot);
}

// A resource folder whose difficulty table lacks a parameter, or holds one
// no run can be played with, stops the game at start naming the file.
TEST(ProgramTest, AnUnplayableDifficultyTableStopsTheGameNamingTheFile) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(testing::TempDir()) / ("skyloop-bad-difficulty-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::copy(fs::path(SKYLOOP_SOURCE_DIR) / "resources", dir, fs::copy_options::recursive);
    // Read once before any case overwrites the file, so each case changes the good table and the
    // faults do not pile up.
    std::ifstream in(dir / "difficulty.xml");
    std::stringstream original;
    original << in.rdbuf();
    struct Case {
        // The first place where from stands is replaced by to; an empty to deletes it. The short
        // pattern min="-40" therefore counts on Gravity being the first parameter with that value.
        std::string from, to, says;
    };
    const Case cases[] = {
        {"<parameter name=\"Gravity\" type=\"Unique\" min=\"-40\"/>", "", "\"Gravity\" is missing"},
        {"min=\"-40\"", "min=\"nan\"", "not a finite number"},
        {"min=\"-40\"", "min=\"9.8\"", "\"Gravity\" min 9.8 is outside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        std::string text = original.str();
        size_t at = text.find(c.from);
        // If the shipped table changes and the text is no longer there, the test stops here
        // instead of running the game with an unchanged table.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        std::ofstream(dir / "difficulty.xml") << text;
        auto r = RunSkyloop("--headless --frames 1", "SKYLOOP_RESOURCES=" + dir.string());
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find("difficulty.xml"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
    fs::remove_all(dir);
}

}  // namespace
