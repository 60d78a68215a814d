/*
 * Runs the built program headless and checks the event lines it prints: that a seed and its input
 * fix the stream, that an autopilot session holds several runs and ends with a summary, and that
 * events come from states that allow them. Output hands a test the text of one whole run, and
 * TapScript writes the input file for the scripted runs. The checks are plain text searches, so
 * they rely on one event per line and on keys followed by a colon without a space.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "tests/helpers/ShellOutput.h"

namespace {

// Only standard output is kept; anything the program writes to standard error is dropped and can't
// upset a comparison.
std::string Output(const std::string& arguments) { return ShellOutput(SKYLOOP_BINARY " " + arguments + " 2>/dev/null"); }

// Taps fall on frames 5, 24, 43 and so on up to 1791, the first on the same frame as the click on
// Play. The stream closes on return, so the file is complete before a caller starts the program.
std::string TapScript() {
    std::string path = testing::TempDir() + "skyloop-taps.txt";
    std::ofstream out(path);
    out << "# a clumsy player: plays from the menu, then taps in a steady rhythm\n";
    out << "5 click MenuPage/MainMenuPage/Play\n";
    for (int frame = 5; frame < 1800; frame += 19) out << frame << " tap\n";
    return path;
}

TEST(DeterminismTest, SameSeedAndScriptGiveTheSameEventsByteForByte) {
    std::string script = TapScript();
    std::string a = Output("--headless --seed 9 --events --frames 1800 --script " + script);
    std::string b = Output("--headless --seed 9 --events --frames 1800 --script " + script);
    // Two runs that printed nothing would also compare equal, so the script must first be seen to
    // start a game.
    ASSERT_NE(a.find("\"event\":\"StartGame\""), std::string::npos) << a;
    EXPECT_EQ(a, b);
    // The hoops differ from seed to seed, so a player passing them does too.
    std::string nine = Output("--headless --autopilot --seed 9 --events --frames 3000");
    EXPECT_EQ(nine, Output("--headless --autopilot --seed 9 --events --frames 3000"));
    EXPECT_NE(nine, Output("--headless --autopilot --seed 10 --events --frames 3000"));
}

TEST(DeterminismTest, AutopilotSessionCoversSeveralRunsAndEndsWithTheSummary) {
    std::string out = Output("--headless --autopilot --seed 3 --frames 36000 --events");
    size_t runs = 0;
    for (size_t at = out.find("\"event\":\"NewGame\""); at != std::string::npos;
         at = out.find("\"event\":\"NewGame\"", at + 1))
        ++runs;
    EXPECT_GE(runs, 2u);
    EXPECT_NE(out.find("\"event\":\"PassHoop\""), std::string::npos);
    EXPECT_NE(out.find("\"event\":\"BackToMenu\""), std::string::npos);
    // Starting the search at size - 2 steps over the newline that ends the output, so rfind finds
    // the one before the last line.
    std::string last = out.substr(out.rfind('\n', out.size() - 2) + 1);
    // rfind with position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(last.rfind("{\"summary\":true,\"runs\":", 0), 0u) << last;
    EXPECT_NE(last.find("\"frames\":36000"), std::string::npos) << last;
}

}  // namespace

namespace {

// Every event is raised in a state where it makes sense ("state" is the state
// before the event's receivers ran).
TEST(EventOrderTest, AnAutopilotSessionGoesThroughMenuPagesAndContinueOffersInValidOrders) {
    std::string out = Output("--headless --autopilot --seed 5 --frames 30000 --events");
    const std::map<std::string, std::set<std::string>> allowed = {
        {"NewGame", {"Menu"}},
        {"StartGame", {"WaitForStart"}},
        {"PassHoop", {"Playing"}},
        {"GameOver", {"Playing", "GameOver"}},
        {"Continue", {"GameOver"}},
        {"BackToMenu", {"GameOver"}},
        {"Pause", {"Playing"}},
        {"Unpause", {"Pause"}},
    };
    std::set<std::string> seen;
    std::string previous;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("\"event\":") == std::string::npos) continue;
        // Cuts one value out of the line: name.size() + 3 skips the key, its two quotes and the
        // colon, 8 characters for "event". A quoted value ends at the next quote, a bare one at a
        // comma or brace, and a missing key gives an empty string.
        auto field = [&](const std::string& name) {
            size_t at = line.find("\"" + name + "\":");
            if (at == std::string::npos) return std::string();
            at += name.size() + 3;
            if (line[at] == '"') return line.substr(at + 1, line.find('"', at + 1) - at - 1);
            return line.substr(at, line.find_first_of(",}", at) - at);
        };
        std::string event = field("event"), state = field("state"), arg = field("arg");
        // Must stop the test on an unlisted event, since at() on the next line would throw for it.
        ASSERT_TRUE(allowed.count(event)) << line;
        EXPECT_TRUE(allowed.at(event).count(state)) << line;
        if (event == "GameOver" && state == "GameOver") {
            EXPECT_EQ(arg, "Fail") << "only a declined offer follows a game over: " << line;
        }
        if (event == "Continue") {
            EXPECT_EQ(previous, "GameOver CanContinue") << line;
        }
        // GameOver keeps its argument, as in "GameOver CanContinue", so that an offer and a final
        // end count as different events both here and in the list below.
        previous = event + (event == "GameOver" ? " " + arg : "");
        seen.insert(previous);
    }
    // Without this a session that printed no events would pass the loop above. Pause and Unpause
    // are allowed but not demanded.
    for (const char* kind : {"NewGame", "StartGame", "PassHoop", "GameOver CanContinue", "Continue", "GameOver Fail",
                             "BackToMenu"})
        EXPECT_TRUE(seen.count(kind)) << kind;
}

}  // namespace
