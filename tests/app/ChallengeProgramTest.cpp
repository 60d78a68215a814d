/*
 * Plays challenge levels through the real program, from the command line and from the menu, and
 * judges them by exit status and printed events. The bot or a script of timed clicks and drags
 * supplies the input. Level files written to the temporary folder provide cases such as a level
 * that cannot be won or one with a faulty value.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/helpers/ShellOutput.h"

namespace {

using Outcome = CommandResult;

// Error output is merged in because the tests on faulty input look for the program's messages in
// the same text as its events.
Outcome Skyloop(const std::string& arguments) {
    std::string command = SKYLOOP_BINARY " --headless " + arguments + " 2>&1";
    return RunCommand(command);
}

bool Has(const Outcome& r, const std::string& text) { return r.out.find(text) != std::string::npos; }

TEST(ChallengeProgramTest, AStartedLevelIsPlayedByTheBotAndWonAtTheFinishLine) {
    for (const char* mirror : {"", " --mirror"}) {
        SCOPED_TRACE(mirror);
        Outcome r = Skyloop(std::string("--challenge 2 --autopilot --events --frames 900") + mirror);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_TRUE(Has(r, R"("event":"NewGame","arg":"Challenge 2")")) << r.out;
        EXPECT_TRUE(Has(r, R"("event":"GameOver","arg":"Success")")) << r.out;
    }
}

TEST(ChallengeProgramTest, AScriptScrollsTheListAndStartsALevelThatWasBelowItsWindow) {
    // Level 38 lies just under the list's window until a finger drags the
    // list up: a click on it before opens nothing (else its page would catch
    // the drags and its START would begin level 38 all the same, so the
    // first click is on 36, the level beside it).
    std::string path = ::testing::TempDir() + "skyloop-scroll-" + std::to_string(getpid()) + ".txt";
    // The stream is a temporary, closed at the end of the statement, so the script is complete on
    // disk before the program opens it.
    std::ofstream(path) << "10 click MenuPage/MainMenuPage/Challenges\n"
                           "20 click MenuPage/ChallengesPage/Holder/Levels/36\n"
                           "40 drag MenuPage/ChallengesPage/Holder 0 -250\n"
                           "41 drag MenuPage/ChallengesPage/Holder 0 -250\n"
                           "50 click MenuPage/ChallengesPage/Holder/Levels/38\n"
                           "60 click MenuPage/ChallengeDescriptionPage/Panel/Play\n";
    // The last click comes at frame 60, which leaves ten frames for the level to start.
    Outcome r = Skyloop("--script " + path + " --events --frames 70");
    EXPECT_EQ(r.status, 0) << r.out;
    size_t started = r.out.find(R"("event":"NewGame")");
    ASSERT_NE(started, std::string::npos) << r.out;
    // The first NewGame of any kind has to be the one for level 38. Had the early click on 36
    // opened its page, another level could have started first and the positions would differ.
    EXPECT_EQ(r.out.find(R"("event":"NewGame","arg":"Challenge 38")"), started) << r.out;
    std::filesystem::remove(path);
}

TEST(ChallengeProgramTest, AFailedLevelIsRetriedFromItsDescriptionPage) {
    // A ring above the ceiling cannot be passed: after the failure the menu
    // comes back with the description page, and the bot presses RETRY.
    std::string path = ::testing::TempDir() + "skyloop-unwinnable-" + std::to_string(getpid()) + ".xml";
    std::ofstream(path) << "<levels><challenge><saveID value=\"1\"/><hoop value=\"static\"><height value=\"12\"/>"
                           "</hoop></challenge></levels>";
    // The frames have to cover the failure, the return to the menu and the second start.
    Outcome r = Skyloop("--challenges " + path + " --challenge 1 --autopilot --events --frames 1200");
    EXPECT_EQ(r.status, 0) << r.out;
    size_t first = r.out.find(R"("event":"NewGame","arg":"Challenge 1")");
    // Each search begins where the one before ended, so the three events are found in order:
    // start, failure, start again. If one is missing, its npos makes the later searches fail as
    // well.
    size_t fail = r.out.find(R"("event":"GameOver","arg":"Fail")", first);
    size_t again = r.out.find(R"("event":"NewGame","arg":"Challenge 1")", fail);
    EXPECT_NE(first, std::string::npos) << r.out;
    EXPECT_NE(fail, std::string::npos) << r.out;
    EXPECT_NE(again, std::string::npos) << r.out;
    std::filesystem::remove(path);
}

TEST(ChallengeProgramTest, ALevelFileOfOurOwnAndItsFaults) {
    auto dir = std::filesystem::temp_directory_path() / ("skyloop-levels-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream((dir / name).string()) << text;
        return (dir / name).string();
    };
    std::string good = write("good.xml",
                             "<levels><challenge><saveID value=\"1\"/><hoop value=\"static\"><width value=\"1.2\"/></hoop>"
                             "</challenge></levels>");
    Outcome won = Skyloop("--challenges " + good + " --challenge 1 --autopilot --events --frames 600");
    EXPECT_EQ(won.status, 0) << won.out;
    EXPECT_TRUE(Has(won, R"("event":"GameOver","arg":"Success")")) << won.out;

    std::string bad = write("bad.xml", "<levels><challenge>\n<gravity value=\"heavy\"/></challenge></levels>");
    Outcome fault = Skyloop("--challenges " + bad + " --challenge 1 --frames 60");
    // A fault inside a level file ends with status 1, while a level number that doesn't exist,
    // below, ends with 2.
    EXPECT_EQ(fault.status, 1) << fault.out;
    EXPECT_TRUE(Has(fault, "level 1: line 2: <gravity> \"heavy\" is not a number")) << fault.out;

    // No level file is named here, so the number is looked up in the game's own list.
    Outcome missing = Skyloop("--challenge 61 --frames 60");
    EXPECT_EQ(missing.status, 2) << missing.out;
    EXPECT_TRUE(Has(missing, "--challenge 61: there is no such level")) << missing.out;
    std::filesystem::remove_all(dir);
}

}  // namespace
