/*
 * Checks the replay format in memory and then through the built game. The file tests write a
 * hand-made Replay, parse it back and damage its text in many ways. The program tests let the game
 * record sessions into a fresh data folder, watch the recorded files with --replay, and compare
 * the event lines of both runs. Recording has to end before a replay is read, and a run's place in
 * the session, counted from 1, ties its events to its numbered file.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/Replay.h"
#include "app/ReplayFolder.h"
#include "tests/helpers/ShellOutput.h"

namespace fs = std::filesystem;

namespace {

// mkdtemp replaces the six X in place and creates the folder, so even tests running at the same
// moment get different ones. The slash at the end lets callers append a file name directly.
std::string NewFolder(const std::string& name) {
    std::string pattern = testing::TempDir() + "skyloop-" + name + "-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern + "/";
}

// A file that is missing gives the same empty text as an empty one, so callers that need it to
// exist must check that separately.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary and closes at the end of the statement, so a game started next reads
// the whole file.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The program, its stderr kept apart from the events on stdout.
struct Outcome {
    int status;
    // err holds only what is left after the [info] and [warning] lines are taken out, so a good
    // run can be expected to leave it empty.
    std::string out, err;
};
Outcome Skyloop(const std::string& arguments) {
    // A file of its own: the suite runs tests side by side.
    std::string errFile = NewFolder("replay-stderr") + "stderr.txt";
    CommandResult r = RunCommand(SKYLOOP_BINARY " " + arguments + " 2>" + errFile);
    // Each kept line gets its newline back, also a last one that had none, so counting newlines
    // counts the lines.
    std::string kept, line;
    for (std::istringstream lines(Read(errFile)); std::getline(lines, line);)
        if (line.rfind("[info]", 0) != 0 && line.rfind("[warning]", 0) != 0) kept += line + "\n";
    return {r.status, r.out, kept};
}

// The lines stay whole, time included, so comparing two runs also compares when each event
// happened. The summary line is left out, as it has no event field.
std::vector<std::string> EventLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.find("\"event\":") != std::string::npos) lines.push_back(line);
    return lines;
}

// The events of the k-th run (from 1) of a session: its NewGame to its BackToMenu.
std::vector<std::string> RunEvents(const std::vector<std::string>& events, int k) {
    // Events before the k-th NewGame are skipped and the loop stops after that run's BackToMenu,
    // so menu events between runs belong to none. A run cut off by the end of the session keeps
    // what it has, and asking for more runs than were played gives an empty list.
    std::vector<std::string> run;
    int seen = 0;
    for (const std::string& e : events) {
        // Counted before the comparison below, so that the NewGame line itself is part of its run.
        if (e.find("\"event\":\"NewGame\"") != std::string::npos) ++seen;
        if (seen != k) continue;
        run.push_back(e);
        if (e.find("\"event\":\"BackToMenu\"") != std::string::npos) break;
    }
    return run;
}

// One text can be searched for an event anywhere in the run, and is printed whole when a
// comparison fails.
std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// Every file of a folder and its bytes.
std::map<std::string, std::string> Contents(const std::string& dir) {
    // Keyed by full path, so comparing two of these shows a file added or removed as well as one
    // whose bytes changed.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) files[entry.path().string()] = Read(entry.path().string());
    return files;
}

// Values are picked to be hard to keep: the seed is the largest 64-bit number, and the clock holds
// doubles that a short decimal form would round. The tests below search for exact pieces of the
// text this produces, so changing a value or the order of inputs means changing them too.
Replay Sample() {
    Replay r;
    r.game = SKYLOOP_VERSION;
    r.content = "0123456789abcdef";
    r.width = 540;
    r.height = 960;
    r.seed = 18446744073709551615ull;
    r.challenge = 12;
    r.mirror = true;
    r.look = {"moon", "wingGreen", "hoopRedBack", "BlueFever"};
    r.bestScore = 41;
    r.bestHoopStreak = 7;
    r.videoAvailable = true;
    r.videoDecided = false;
    r.clock = {1234, 20.566666666666663, 20.583333333333329, 20.55, 1.0 / 3e7};
    r.score = 17;
    r.hoops = 9;
    r.frames = 900;
    // The last argument tells whether the press has a place of its own. The taps pass false and
    // sit at 270, 480, the middle of the 540 by 960 view.
    auto pointer = [](long frame, engine::PointerAction a, float x, float y, int id, bool aimed) {
        Replay::Input in;
        in.frame = frame;
        in.pointer = {a, {{x, y}, id, aimed}};
        return in;
    };
    const int TAP = engine::Input::TAP_POINTER;
    // The first two entries share a frame and fold into a tap, the last two fold into a click.
    // Between them are presses that must not be folded: one held from frame 40 to 45, one going
    // down that is not released, and one going up with no press in its frame.
    r.inputs = {pointer(1, engine::PointerAction::Down, 270, 480, TAP, false),
                pointer(1, engine::PointerAction::Up, 270, 480, TAP, false),
                pointer(40, engine::PointerAction::Down, 12.25f, 933.5f, 0, true),
                pointer(45, engine::PointerAction::Up, 12.25f, 1e-3f, 0, true),
                pointer(45, engine::PointerAction::Down, 270, 480, 1001, false),
                pointer(46, engine::PointerAction::Up, 270, 480, TAP, false),
                pointer(46, engine::PointerAction::Move, 200, 300.25f, 0, true),
                pointer(47, engine::PointerAction::Down, 300.5f, 20, 3, true),
                pointer(47, engine::PointerAction::Up, 300.5f, 20, 3, true)};
    Replay::Input key;
    key.frame = 50;
    key.kind = Replay::Input::Kind::Key;
    key.key = "Escape";
    Replay::Input focus;
    focus.frame = 50;
    focus.kind = Replay::Input::Kind::Focus;
    focus.flag = false;
    Replay::Input video;
    video.frame = 899;
    video.kind = Replay::Input::Kind::Video;
    video.flag = true;
    Replay::Input wheel;
    wheel.frame = 50;
    wheel.kind = Replay::Input::Kind::Wheel;
    wheel.wheel = {{100, 200}, -1.5f};
    // Wheel, key and focus all fall on frame 50, and their order in the list is the order in the
    // file: the wheel is written as +3, counted from frame 47, and the key after it as +0.
    r.inputs.push_back(wheel);
    r.inputs.push_back(key);
    r.inputs.push_back(focus);
    r.inputs.push_back(video);
    return r;
}

// Going from the record to text and back must lose nothing, and writing the parsed record again
// must give the same bytes, so a float or double shortened on the way would show in one of the two
// comparisons.
TEST(ReplayFileTest, EveryKindOfInputAndTheExactClockReadBackAsWritten) {
    Replay r = Sample();
    std::string text = r.Write();
    Replay back = Replay::Parse(text, "sample");
    EXPECT_EQ(back, r) << text;
    EXPECT_EQ(back.Write(), text);
    // A tap without a place takes one short line.
    EXPECT_NE(text.find("inputs\n+1 t\n+39 d 12.25 933.5 0\n"), std::string::npos) << text;
    // So does a click, pressed and released in one frame.
    EXPECT_NE(text.find("\n+0 m 200 300.25 0\n+1 c 300.5 20 3\n+3 w 100 200 -1.5\n+0 k Escape\n"), std::string::npos) << text;
    // An endless run without a decided video.
    r.challenge = 0;
    r.mirror = false;
    // Not decided is a third state beside true and false, and has to come back as such.
    r.videoDecided.reset();
    r.videoAvailable = false;
    // A replay without a single input has to be readable as well.
    r.inputs.clear();
    EXPECT_EQ(Replay::Parse(r.Write(), "sample"), r);
}

TEST(ReplayFileTest, DamagedOrForeignFilesAreRefusedNamingTheFault) {
    const std::string good = Sample().Write();
    auto resign = [](std::string body) {
        // A well-made file with a changed field: its checksum made again.
        body = body.substr(0, body.rfind("end "));
        // 64-bit FNV-1a over everything before the end line, the same sum the reader must arrive
        // at. Bytes are taken as unsigned, so that one above 0x7f is not widened with its sign.
        uint64_t h = 0xcbf29ce484222325ull;
        for (unsigned char c : body) h = (h ^ c) * 0x100000001b3ull;
        char check[20];
        std::snprintf(check, sizeof check, "%016llx", static_cast<unsigned long long>(h));
        // The count stays at 13, the number of inputs in the sample, so a case passed through here
        // may change an input or a header field but must not add or remove an input.
        return body + "end 13 " + check + "\n";
    };
    // Works on a copy, so the cases do not affect each other. If the text to replace is not in the
    // sample, replace throws and the test fails, rather than the case quietly testing an undamaged
    // file.
    auto replace = [&](std::string from, std::string to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    std::string flipped = good;
    // Flips the lowest bit of the second character after "seed ", which turns a digit such as 8
    // into 9. The line still looks well formed, and only the checksum can tell.
    flipped[good.find("seed ") + 6] ^= 1;
    // Faults that should be found behind the checksum are signed again; the others are left as
    // they are. The later format is not signed again and must still be reported as a format, so
    // that check comes before the checksum. The end line lies outside the sum, so its changed
    // count is reported as a count. In the input past the run, +949 from frame 50 leads to 999,
    // beyond the 900 frames.
    const std::vector<Case> cases = {
        {"not a replay", "FRAME tap\n", "is not a skyloop replay"},
        {"a later format", replace("skyloop replay 1", "skyloop replay 2"), "format \"2\"; this skyloop reads format 1"},
        {"cut at the end line", good.substr(0, good.rfind("end ")), "is cut short"},
        {"cut in a line", good.substr(0, good.size() / 2), "is cut short"},
        {"one byte changed", flipped, "is damaged: its checksum does not match"},
        {"input count changed", replace("end 13 ", "end 12 "), "counts 12 inputs, but it holds 13"},
        {"a field missing", resign(replace("look moon wingGreen hoopRedBack BlueFever\n", "")), "expected \"look\""},
        {"an input past the run", resign(replace("+849 v 1", "+949 v 1")), "outside the run"},
        {"an unknown input", resign(replace("+849 v 1", "+849 z 1")), "unknown input \"z\""},
        {"a bad view", resign(replace("view 540x960", "view 540x9")), "is not WIDTHxHEIGHT"},
    };
    for (const Case& c : cases) {
        try {
            Replay::Parse(c.text, "f.replay");
            // Reached only when Parse accepted the text. An exception of another type is not
            // caught here and fails the whole test.
            ADD_FAILURE() << c.what << ": read";
        } catch (const ReplayError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.what << ": " << e.what();
            // The message has to begin with the name that was passed to Parse, so the user sees
            // which file is meant.
            EXPECT_EQ(std::string(e.what()).rfind("f.replay", 0), 0u) << c.what << ": " << e.what();
        }
    }
}

TEST(ReplayFileTest, ThisProgramTellsWhichReplaysItCannotPlay) {
    // The two arguments describe the running program: its version and the fingerprint of its
    // content. An empty answer means the replay can be played; otherwise the text gives the
    // reason, and for another version it names the one stored in the replay.
    Replay r = Sample();
    EXPECT_EQ(r.Mismatch(SKYLOOP_VERSION, r.content), "");
    EXPECT_NE(r.Mismatch("0.0.0-other", r.content).find("played by skyloop \"" SKYLOOP_VERSION "\""),
              std::string::npos);
    EXPECT_NE(r.Mismatch(SKYLOOP_VERSION, "ffffffffffffffff").find("other levels or difficulty"), std::string::npos);
}

// --- through the program ---

constexpr const char* TAPS_PAUSES_AND_A_SECOND_CHANCE =
    "3 click MenuPage/MainMenuPage/Play\n"
    "10 tap\n34 tap\n"
    "58 key Escape\n120 tap\n"              // paused by the key, on again by a tap
    "130 click GamePage/PauseButton\n180 tap\n200 tap\n"
    "400 video finish\n400 click ContinuePage/Continue\n"
    "440 tap\n460 tap\n";

TEST(ReplayProgramTest, AScriptedRunWithPausesAndASecondChanceReplaysWithTheSameEvents) {
    std::string data = NewFolder("replay-script");
    std::string script = data + "run.txt";
    WriteFile(script, TAPS_PAUSES_AND_A_SECOND_CHANCE);
    Outcome played = Skyloop("--headless --seed 8 --events --frames 1200 --script " + script + " --data-dir " + data);
    ASSERT_EQ(played.status, 0) << played.err;
    std::vector<std::string> run = RunEvents(EventLines(played.out), 1);
    std::string all = Join(run);
    // Makes sure the script really led to pauses, a second chance and an end. If a change in the
    // game moved them, the comparison below could pass without testing any of that.
    for (const char* e : {"\"Pause\"", "\"Unpause\"", "\"Continue\"", "\"BackToMenu\""})
        ASSERT_NE(all.find(e), std::string::npos) << e << " missing from\n" << all;

    // No seed, script or data folder is given again: what the run needs has to come from the
    // replay itself.
    Outcome watched = Skyloop("--replay " + data + "replays/run-000001.replay --headless --events");
    EXPECT_EQ(watched.status, 0) << watched.err;
    EXPECT_EQ(watched.err, "");
    EXPECT_EQ(Join(EventLines(watched.out)), all);
}

TEST(ReplayProgramTest, EachRunOfASessionReplaysAloneWithTheSameEventsAndWatchingSavesNothing) {
    // Three runs of a player who misses now and then, with second chances:
    // the third one starts from whatever the first two left behind.
    std::string data = NewFolder("replay-session");
    // The skill, the seed and the number of frames together give exactly three finished runs with
    // a second chance among them; the checks below stop the test if a change in the game upsets
    // that.
    Outcome played = Skyloop("--headless --autopilot --skill 0 --seed 3 --frames 19600 --events --data-dir " + data);
    ASSERT_EQ(played.status, 0) << played.err;
    std::vector<std::string> events = EventLines(played.out);
    // The list runs from the oldest to the newest, so entry k - 1 is the file of run k.
    std::vector<std::string> runs = ReplayFolder(data).LastRuns();
    ASSERT_EQ(runs.size(), 3u);
    ASSERT_NE(Join(events).find("\"Continue\""), std::string::npos);

    // Taken after the recording and before the first watching, so any difference found later comes
    // from watching.
    const auto before = Contents(data);
    for (int k = 1; k <= 3; ++k) {
        // Watched on a data folder of its own, and on the one it came from.
        std::string flags = k == 2 ? " --data-dir " + data : "";
        // The second run is watched on the very folder that holds the recordings, where a stray
        // save, log line or new replay would be noticed.
        Outcome watched = Skyloop("--replay " + runs[size_t(k - 1)] + " --headless --events" + flags);
        EXPECT_EQ(watched.status, 0) << "run " << k << ": " << watched.err;
        EXPECT_EQ(Join(EventLines(watched.out)), Join(RunEvents(events, k))) << "run " << k;
    }
    // Nothing reached the save, the analytics log or the replays.
    EXPECT_EQ(Contents(data), before);
}

TEST(ReplayProgramTest, AChallengeReplayPlaysTheSameLevelInTheSameList) {
    std::string data = NewFolder("replay-challenge");
    Outcome played = Skyloop("--headless --autopilot --skill 0.7 --seed 44 --challenge 4 --mirror --frames 1400 --events "
                         "--data-dir " + data);
    ASSERT_EQ(played.status, 0) << played.err;
    std::string file = data + "replays/run-000001.replay";
    // The level and the mirror flag must be in the file, because the watching below passes neither
    // --challenge nor --mirror.
    Replay replay = Replay::Load(file);
    EXPECT_EQ(replay.challenge, 4);
    EXPECT_TRUE(replay.mirror);
    // A challenge is not an endless best.
    EXPECT_FALSE(fs::exists(data + "replays/best.replay"));
    std::vector<std::string> run = RunEvents(EventLines(played.out), 1);
    ASSERT_NE(run.front().find("\"arg\":\"Challenge 4\""), std::string::npos) << run.front();

    Outcome watched = Skyloop("--replay " + file + " --headless --events");
    EXPECT_EQ(watched.status, 0) << watched.err;
    EXPECT_EQ(Join(EventLines(watched.out)), Join(run));
    // Played by other levels, it would go otherwise: it is refused.
    Outcome otherLevels = Skyloop("--replay " + file + " --headless --challenges " SKYLOOP_SOURCE_DIR "/examples/levels.xml");
    // Refused with the status of an unusable argument, not played until it goes astray.
    EXPECT_EQ(otherLevels.status, 2);
    EXPECT_NE(otherLevels.err.find("other levels or difficulty"), std::string::npos) << otherLevels.err;
}

TEST(ReplayProgramTest, TheFolderKeepsTheLastTenRunsAndTheBestEndlessOne) {
    std::string data = NewFolder("replay-folder");
    // Twelve short runs with no points: the first of them stays the best.
    std::string script;
    for (int k = 0; k < 12; ++k) {
        // Each run gets 400 frames to end and come back to the menu before the next click. The
        // first starts at frame 5 and taps at 40; the last starts at 4405 and taps at 4440, within
        // the 4800 frames.
        int at = 5 + 400 * k;
        script += std::to_string(at) + " click MenuPage/MainMenuPage/Play\n" + std::to_string(at + 35) + " tap\n";
    }
    WriteFile(data + "twelve.txt", script);
    Outcome played = Skyloop("--headless --no-video --seed 2 --frames 4800 --events --script " + data + "twelve.txt" +
                         " --data-dir " + data);
    ASSERT_EQ(played.status, 0) << played.err;
    std::vector<std::string> kept;
    for (const std::string& f : ReplayFolder(data).LastRuns()) kept.push_back(fs::path(f).filename().string());
    std::vector<std::string> expected;
    // Of twelve runs the last ten are kept, so 1 and 2 are gone and the names start at
    // run-000003.replay. The comparison covers the order too.
    for (int k = 3; k <= 12; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "run-%06d.replay", k);
        expected.push_back(name);
    }
    EXPECT_EQ(kept, expected);
    Replay best = Replay::Load(data + "replays/best.replay");
    // All twelve runs end with no points, so the best file also shows that an equal score does not
    // replace an earlier one.
    EXPECT_EQ(best.score, 0);
    EXPECT_EQ(best.clock.frame, 4u) << "the first run started at frame 5";
    // No temporary file is left behind.
    for (const auto& entry : fs::directory_iterator(data + "replays"))
        EXPECT_EQ(entry.path().extension(), ".replay") << entry.path();

    // A run with points takes its place.
    Outcome better = Skyloop("--headless --autopilot --skill 0 --seed 3 --frames 4000 --events --data-dir " + data);
    ASSERT_EQ(better.status, 0) << better.err;
    std::vector<std::string> run = RunEvents(EventLines(better.out), 1);
    ASSERT_FALSE(run.empty());
    ASSERT_NE(run.back().find("\"BackToMenu\""), std::string::npos) << "the bot's run did not end";
    best = Replay::Load(data + "replays/best.replay");
    EXPECT_GT(best.score, 0);
    // The closing brace belongs to the search: without it a score of 5 would also be found in 57.
    EXPECT_NE(run.back().find("\"score\":" + std::to_string(best.score) + "}"), std::string::npos) << run.back();
    // A new process goes on numbering where the folder left off, so its first run is number 13.
    // The two files are the same byte for byte, which also needs that no later run in these 4000
    // frames scored more.
    EXPECT_EQ(Read(data + "replays/best.replay"), Read(data + "replays/run-000013.replay"));
}

TEST(ReplayProgramTest, BadReplaysAndOptionsEndWithOneLineAndStatusTwo) {
    std::string dir = NewFolder("replay-bad");
    Replay other = Sample();
    other.challenge = 0;
    other.game = "0.0.0-other";
    WriteFile(dir + "other-game.replay", other.Write());
    // The first 200 characters start as a proper replay but lack the end line.
    WriteFile(dir + "cut.replay", Sample().Write().substr(0, 200));
    WriteFile(dir + "empty.replay", "");
    struct Case {
        std::string arguments;
        const char* says;
    };
    // The cases that add a second source of play use the cut file on purpose: the answer must be
    // about the flag, so the flags are compared before the replay is read. A bare --replay comes
    // last on the command line and has no value to take.
    const std::vector<Case> cases = {
        {"--replay " + dir + "missing.replay", "cannot read the replay"},
        {"--replay " + dir, "is a folder"},
        {"--replay " + dir + "empty.replay", "is empty"},
        {"--replay " + dir + "cut.replay", "is cut short"},
        {"--replay " + dir + "other-game.replay", "played by skyloop \"0.0.0-other\""},
        {"--replay " + dir + "cut.replay --autopilot", "does not go with --autopilot"},
        {"--replay " + dir + "cut.replay --script x", "does not go with --script"},
        {"--replay " + dir + "cut.replay --seed 4", "does not go with --seed"},
        {"--replay", "--replay needs a value"},
    };
    for (const Case& c : cases) {
        Outcome r = Skyloop("--headless " + c.arguments);
        EXPECT_EQ(r.status, 2) << c.arguments;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.arguments << ": " << r.err;
        // Counted after the [info] and [warning] lines are gone, so the game may log something
        // before it gives up.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.arguments << ": " << r.err;
    }
}

TEST(ReplayProgramTest, AReplayThatPlaysOtherwiseThanRecordedSaysSo) {
    std::string data = NewFolder("replay-otherwise");
    std::string script = data + "run.txt";
    WriteFile(script, TAPS_PAUSES_AND_A_SECOND_CHANCE);
    ASSERT_EQ(Skyloop("--headless --seed 8 --frames 1200 --script " + script + " --data-dir " + data).status, 0);
    Replay replay = Replay::Load(data + "replays/run-000001.replay");
    // Without the presses after the second chance the run waits for one, past the recorded end.
    replay.inputs.resize(replay.inputs.size() - 4);
    WriteFile(data + "changed.replay", replay.Write());
    Outcome r = Skyloop("--replay " + data + "changed.replay --headless");
    // Status 1 and not 2: the replay could be read and was played, but it ended otherwise. The 644
    // frames in the message belong to this seed and script, and a change in how the game plays can
    // shift them.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("did not play as recorded: the run did not come back to the menu after 644 frames"), std::string::npos) << r.err;
}

}  // namespace
