// The autopilot plays long on a real data folder: the skins it earns follow
// the rules from what the save says it did, and they are all still there,
// unchanged and unannounced, after a restart.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/store/OpenStore.h"
#include "skins/SkinCatalogue.h"

namespace fs = std::filesystem;

namespace {

class SkinsAutopilot : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("skyloop-skins-autopilot-" + std::to_string(::getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int Run(const std::string& arguments) const {
        std::string command = std::string(SKYLOOP_BINARY) + " --headless --data-dir " + dir.string() + " " +
                              arguments + " > /dev/null 2>&1";
        return std::system(command.c_str());
    }
    // Every stored value, as the next launch will read it.
    std::map<std::string, int> Stored() const {
        std::map<std::string, int> values;
        auto store = engine::OpenStore(dir.string());
        for (const SkinEntry& e : LoadSkinCatalogue()) values[e.name] = store->GetInt(e.name + " state", -1);
        for (const char* key : {"Best Score", "Highest Hoop Streak", "Highest Swish Streak", "Games Played",
                                "Total Swishes", "Best Score With Second Chance", "Total Hoops In Endless", "Day",
                                "Day Streak"})
            values[key] = store->GetInt(key, 0);
        return values;
    }

    fs::path dir;
};

bool Owned(int state) { return state >= 2 && state <= 4; }

}  // namespace

TEST_F(SkinsAutopilot, ALongRunEarnsSkinsByTheRulesAndTheyOutliveARestart) {
    ASSERT_EQ(Run("--autopilot --seed 3 --frames 40000 --date 2026-06-10"), 0);
    std::map<std::string, int> first = Stored();

    // A skin whose only rule reads one stored record is owned exactly when
    // that record reached the threshold.
    struct Rule {
        const char* key;
        int threshold;
        const char* skin;
    };
    const Rule rules[] = {
        {"Best Score", 25, "green"},          {"Best Score", 50, "football"},
        {"Best Score", 100, "baseball"},      {"Best Score", 150, "bowling"},
        {"Highest Hoop Streak", 3, "yellow"}, {"Highest Hoop Streak", 30, "cd"},
        {"Highest Hoop Streak", 50, "hoopPinkBack"}, {"Highest Swish Streak", 10, "pink"},
        {"Highest Swish Streak", 15, "white"}, {"Games Played", 30, "red"},
        {"Games Played", 100, "black"},       {"Total Swishes", 100, "hoopPurpleBack"},
        {"Total Swishes", 200, "wingBlack"},  {"Total Swishes", 350, "RedFever"},
        {"Best Score With Second Chance", 50, "volley"}, {"Best Score With Second Chance", 100, "BlueFever"},
        {"Total Hoops In Endless", 1000, "poolball"},
    };
    int earned = 0;
    for (const Rule& r : rules) {
        EXPECT_EQ(Owned(first[r.skin]), first[r.key] >= r.threshold)
            << r.skin << " with " << r.key << " = " << first[r.key];
        earned += Owned(first[r.skin]);
    }
    EXPECT_GE(earned, 8) << "the autopilot should earn a good part of the score and streak skins";
    // Earned during play: announced, and still new (the skins page was never opened).
    EXPECT_EQ(first["green"], 3);
    EXPECT_EQ(first["normal"], 4);
    EXPECT_EQ(first["brain"], 0);  // a mystery skin stays hidden

    // A restart: the launch pass finds everything already owned.
    ASSERT_EQ(Run("--frames 60 --date 2026-06-10"), 0);
    EXPECT_EQ(Stored(), first);

    // The next day a finished game makes a streak of two: the yellow wings.
    ASSERT_EQ(first["wingYellow"], 1);
    std::ofstream(dir / "fall.txt") << "10 click MenuPage/MainMenuPage/Play\n20 tap\n";
    ASSERT_EQ(Run("--no-video --script " + (dir / "fall.txt").string() + " --frames 900 --date 2026-06-11"), 0);
    std::map<std::string, int> next = Stored();
    EXPECT_EQ(next["Day Streak"], 2);
    EXPECT_EQ(next["Day"], 162);
    EXPECT_EQ(next["wingYellow"], 3);
    EXPECT_EQ(next["green"], first["green"]);
}
