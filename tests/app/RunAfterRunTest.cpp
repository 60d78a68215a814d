/*
 * Runs the game's session several times inside the test process and checks that none leaves a
 * trace for the next. One run in a separate process gives the reference output; a session with
 * other options then runs here, followed by two with the reference options, and both must print
 * exactly the reference text. After the first and second session the global state is compared with
 * its start values. Output is captured by pointing the process's stdout at a file, so these
 * sessions cannot overlap.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/CommandLine.h"
#include "app/Program.h"
#include "core/App.h"
#include "core/Challenge.h"
#include "core/Device.h"
#include "core/Neuron.h"
#include "core/Translator.h"
#include "core/VibrationSetting.h"
#include "engine/AnalyticsClient.h"
#include "engine/Haptics.h"
#include "engine/PerRun.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Screen.h"
#include "engine/render/Textures.h"
#include "engine/store/Store.h"
#include "publisher/Calyx.h"
#include "records/Analytics.h"
#include "run/Bobble.h"
#include "run/HoopSpawner.h"
#include "run/Stats.h"
#include "run/StaticHoop.h"
#include "tests/helpers/ShellOutput.h"

namespace {


// Runs the program's session in this process, as main() does, and returns
// what it printed.
std::string SessionOutput(const std::string& arguments) {
    // The first word stands in for the program name, as in a real argv. Splitting is on whitespace
    // alone, so quotes do not group words.
    std::vector<std::string> words{"skyloop"};
    std::istringstream in(arguments);
    for (std::string w; in >> w;) words.push_back(w);
    std::vector<char*> argv;
    // These pointers go into the strings of words, so words must not grow once this loop has run.
    for (auto& w : words) argv.push_back(w.data());
    CommandLineError error;
    auto options = ParseCommandLine(int(argv.size()), argv.data(), error);
    if (!options) return "bad command line: " + error.message;

    std::string path = testing::TempDir() + "skyloop-run-after-run-" + std::to_string(getpid()) + ".txt";
    // Text still buffered from before would otherwise be written to the file once the descriptor
    // is switched.
    std::fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    FILE* file = std::fopen(path.c_str(), "w");
    dup2(fileno(file), STDOUT_FILENO);
    int status = RunProgram(*options);
    // The session's last output has to leave the buffer while stdout still means the file, or it
    // would be missing from the returned text.
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::fclose(file);
    std::ifstream back(path);
    std::stringstream text;
    text << back.rdbuf();
    std::remove(path.c_str());
    return status == 0 ? text.str() : "exit status " + std::to_string(status);
}

// Everything a session changes outside its own objects, as a fresh process has it.
void ExpectAsAtStart(const char* after) {
    SCOPED_TRACE(after);
    EXPECT_FALSE(Translator::IsLoaded());
    EXPECT_EQ(Multiton<Challenge>::GetCount(), 0);
    EXPECT_FALSE(*Challenge::playingMirrored);
    EXPECT_TRUE(*VibrationSetting::on);
    EXPECT_TRUE(StaticHoop::Pool().empty());
    for (int e = 0; e < Neuron::EVENT_COUNT; ++e)
        EXPECT_EQ(Neuron::neurons(Neuron::Event(e)), nullptr) << Neuron::EventName(Neuron::Event(e));
    EXPECT_EQ(App::i, nullptr);
    EXPECT_EQ(Stats::i, nullptr);
    EXPECT_EQ(Bobble::i, nullptr);
    EXPECT_EQ(HoopSpawner::i, nullptr);
    EXPECT_FALSE(App::InstantiatedAutomatically());
    EXPECT_EQ(Calyx::GamesStarted(), 0);
    EXPECT_EQ(Calyx::VideosShown(), 0);
    EXPECT_FALSE(Calyx::GetPlayerCohort());
    EXPECT_FALSE(Analytics::GetCohort());
    EXPECT_TRUE(engine::AnalyticsClient::Events().empty());
    EXPECT_EQ(engine::Haptics::Count(), 0u);
    EXPECT_TRUE(engine::AudioSystem::PlayCounts().empty());
    EXPECT_EQ(engine::PhysicsWorld::Find(), nullptr);
    EXPECT_EQ(engine::Textures::Find("ball"), 0u);
    EXPECT_EQ(engine::Screen::width(), engine::Screen::DEFAULT_WIDTH);
    EXPECT_EQ(Device::Ratio(), 0);
}

// A session in this process leaves nothing behind: the next one, with other
// options, plays as a fresh program would.
TEST(RunAfterRunTest, EachSessionInOneProcessPlaysAsAFreshProgram) {
    const std::string plain = "--headless --autopilot --seed 4 --frames 9000 --events";
    std::string fresh = ShellOutput(SKYLOOP_BINARY " " + plain + " 2>/dev/null");
    // Guards the comparisons below: runs that printed nothing, or never passed a hoop, could match
    // and prove little.
    ASSERT_NE(fresh.find("\"event\":\"PassHoop\""), std::string::npos) << fresh;

    // Seed, cohort, language and size all differ from the plain run, so a value left over can show
    // in the next output.
    std::string first = SessionOutput("--headless --autopilot --seed 2 --frames 9000 --events --cohort NoXPromo "
                                      "--language french --size 1080x2400");
    ASSERT_NE(first.find("\"event\":\"PassHoop\""), std::string::npos) << first;
    ExpectAsAtStart("a session with other options");
    size_t slots = engine::PerRunState::LiveCount();

    EXPECT_EQ(SessionOutput(plain), fresh);
    ExpectAsAtStart("the second session");
    EXPECT_EQ(engine::PerRunState::LiveCount(), slots);  // nothing piles up from run to run
    EXPECT_EQ(SessionOutput(plain), fresh);
}

}  // namespace
