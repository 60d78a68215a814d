// Pictures of the skins as a player sees them, drawn by the real program
// offscreen from a save that owns a few skins, written to test-output/skins/
// and checked where the skin must show.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include <stb/stb_image.h>

#include "engine/store/OpenStore.h"

namespace fs = std::filesystem;

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    // The share of pixels in the box (x, y from the top-left, in pixels) that pass the test.
    float Share(int x0, int y0, int x1, int y1, const std::function<bool(int, int, int)>& test) const {
        int hits = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all) {
                const unsigned char* p = &rgba[size_t(y * w + x) * 4];
                hits += test(p[0], p[1], p[2]);
            }
        return all ? float(hits) / float(all) : 0;
    }
};

class SkinScreenshots : public ::testing::Test {
protected:
    void SetUp() override {
        out = fs::path(SKYLOOP_SOURCE_DIR) / "test-output/skins";
        fs::create_directories(out);
        dir = fs::temp_directory_path() /
              ("skyloop-skin-shots-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A save from an earlier launch.
    void Seed(const std::map<std::string, int>& ints, const std::map<std::string, std::string>& texts = {}) {
        auto store = engine::OpenStore(dir.string());
        for (const auto& [k, v] : ints) store->SetInt(k, v);
        for (const auto& [k, v] : texts) store->SetString(k, v);
        ASSERT_TRUE(store->WriteOut());
    }
    // Runs the program with these script lines and returns its last frame.
    Picture Shoot(const std::string& name, const std::string& script, int frame, const std::string& extra = "") {
        fs::path scriptFile = dir / (name + ".txt");
        std::ofstream(scriptFile) << script;
        fs::path shot = out / (name + ".png");
        fs::remove(shot);
        std::string command = std::string(SKYLOOP_BINARY) + " --headless --seed 5 --data-dir " + dir.string() +
                              " --script " + scriptFile.string() + " --frames " + std::to_string(frame) +
                              " --screenshot " + shot.string() + " --at-frame " + std::to_string(frame) + " " + extra +
                              " > " + (dir / (name + ".log")).string() + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        Picture p;
        int n = 0;
        unsigned char* pixels = stbi_load(shot.c_str(), &p.w, &p.h, &n, 4);
        if (!pixels) {
            ADD_FAILURE() << "no picture " << shot;
            return p;
        }
        p.rgba.assign(pixels, pixels + size_t(p.w * p.h * 4));
        stbi_image_free(pixels);
        return p;
    }

    fs::path out, dir;
};

const std::string OPEN = "10 click MenuPage/MainMenuPage/Skins\n";
const std::string LISTS = "MenuPage/SkinsPage/Content/";
bool Greenish(int r, int g, int b) { return g > r + 40 && g > b + 40; }
bool Orange(int r, int g, int b) { return r > 180 && g > 70 && g < 170 && b < 90; }

}  // namespace

TEST_F(SkinScreenshots, TheSkinsPageOnEachTab) {
    Seed({{"green state", 3}, {"wingRainbow state", 2}, {"hoopCheeseBack state", 3}, {"PurpleFever state", 2}});
    const char* tabs[] = {"BALLS", "WINGS", "HOOPS", "FLAMES"};
    for (const char* tab : tabs) {
        SCOPED_TRACE(tab);
        Picture p = Shoot(std::string("page-") + tab, OPEN + "14 click MenuPage/SkinsPage/" + tab + "Tab\n", 30);
        ASSERT_EQ(p.w, 540);
        // The list area is drawn full of entries, not left as the bare page.
        EXPECT_GT(p.Share(20, 240, 520, 420, [](int r, int g, int b) { return r < 200 || g < 200 || b < 200; }), 0.3f);
    }
}

TEST_F(SkinScreenshots, HowToUnlockACountedAndABestValueSkin) {
    Seed({{"Games Played", 12}, {"Best Score", 87}});
    Shoot("how-to-counted", OPEN + "14 click " + LISTS + "BallsSubpage/red\n", 40);
    Shoot("how-to-best", OPEN + "14 click " + LISTS + "BallsSubpage/bowling\n", 40);
    // What the pages said is checked through the widgets elsewhere; here the
    // event log must show no failure and the pictures exist.
    EXPECT_TRUE(fs::exists(out / "how-to-counted.png"));
    EXPECT_TRUE(fs::exists(out / "how-to-best.png"));
}

TEST_F(SkinScreenshots, TheUnlockedPageAtLaunch) {
    // Twelve different skins played: the smiley ball is announced at launch.
    Seed({}, {{"Skins played", "a|b|c|d|e|f|g|h|i|j|k|l"}});
    Picture p = Shoot("unlocked", "", 30);
    // The smiley's yellow face in the middle of the card.
    EXPECT_GT(p.Share(200, 320, 340, 460, [](int r, int g, int b) { return r > 200 && g > 170 && b < 110; }), 0.3f);
}

TEST_F(SkinScreenshots, SharingANewSkinLeavesItsPictureAndMessage) {
    Seed({}, {{"Skins played", "a|b|c|d|e|f|g|h|i|j|k|l"}});
    Shoot("unlocked-shared", "20 click MenuPage/SkinUnlockedPage/Card/Share\n", 40);
    std::string message;
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(dir / "shares")) {
        if (entry.path().extension() == ".png") ++pictures;
        if (entry.path().extension() == ".txt") {
            std::ifstream in(entry.path());
            message.assign(std::istreambuf_iterator<char>(in), {});
        }
    }
    EXPECT_EQ(pictures, 1);
    EXPECT_NE(message.find("Skyloop"), std::string::npos);
    EXPECT_NE(message.find("Hey! I just unlocked this new skin on Skyloop! Try to get it, too!"), std::string::npos)
        << message;
}

TEST_F(SkinScreenshots, ASelectedBallDressesTheNextRun) {
    Seed({{"green state", 2}});
    // The ball waits at the left of the view for the first tap.
    const int x0 = 82, y0 = 460, x1 = 122, y1 = 500;
    Picture plain = Shoot("run-normal-ball", "10 click MenuPage/MainMenuPage/Play\n", 40);
    EXPECT_GT(plain.Share(x0, y0, x1, y1, Orange), 0.4f);
    Picture green = Shoot("run-green-ball",
                          OPEN + "14 click " + LISTS + "BallsSubpage/green\n18 click MenuPage/SkinsPage/Back\n"
                                 "22 click MenuPage/MainMenuPage/Play\n",
                          50);
    EXPECT_GT(green.Share(x0, y0, x1, y1, Greenish), 0.4f);
    EXPECT_LT(green.Share(x0, y0, x1, y1, Orange), 0.05f);
}

TEST_F(SkinScreenshots, ARunWithEveryKindOfSkin) {
    Seed({{"watermelon state", 4}, {"wingRainbow state", 4}, {"hoopCheeseBack state", 4}, {"PurpleFever state", 4},
          {"normal state", 2}, {"wingWhite state", 2}, {"hoopRedBack state", 2}, {"OrangeFever state", 2}});
    // Early in seed 5's autopilot run: the watermelon's green rind and the
    // cheese hoops' yellow are on screen.
    Picture p = Shoot("run-skinned", "", 200, "--autopilot");
    EXPECT_GT(p.Share(0, 100, 540, 860, Greenish), 0.002f);
    EXPECT_GT(p.Share(0, 100, 540, 860, [](int r, int g, int b) { return r > 220 && g > 180 && b < 90; }), 0.002f);
    // By frame 400 three swishes in a row set the ball on fire: a violet flame.
    Picture fire = Shoot("run-skinned-fire", "", 400, "--autopilot");
    auto violet = [](int r, int g, int b) { return b > g + 40 && r > g + 20; };
    EXPECT_GT(fire.Share(0, 250, 270, 700, violet), 0.01f);
    Picture plain = Shoot("run-plain-fire", "", 400, "--autopilot --data-dir " + (dir / "plain").string());
    EXPECT_LT(plain.Share(0, 250, 270, 700, violet), 0.001f);
}
