// Pictures of the game as a player sees it, written to test-output/ by the
// real program rendering offscreen, and checked to show a real scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <stb/stb_image.h>

namespace {

std::string OutputDir() {
    std::string dir = std::string(SKYLOOP_SOURCE_DIR) + "/test-output";
    std::filesystem::create_directories(dir);
    return dir;
}

// Runs the game headless and returns how many distinct colours the picture has.
size_t Shoot(const std::string& name, const std::string& arguments) {
    std::string path = OutputDir() + "/" + name;
    std::filesystem::remove(path);
    std::string command = std::string(SKYLOOP_BINARY) + " --headless " + arguments + " --screenshot " + path +
                          " > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return 0;
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!pixels) return 0;
    std::set<uint32_t> colours;
    for (int i = 0; i < w * h; i += 7) {
        const unsigned char* p = pixels + size_t(i) * 4;
        colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
    }
    stbi_image_free(pixels);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    return colours.size();
}

TEST(GameScreenshotTest, TheMenu) { EXPECT_GT(Shoot("menu.png", "--seed 5 --at-frame 40"), 200u); }

TEST(GameScreenshotTest, ARunWithTheBallOnFire) {
    // Seed 5's autopilot has chained three swishes by frame 400.
    EXPECT_GT(Shoot("run-on-fire.png", "--seed 5 --autopilot --at-frame 400"), 200u);
}

}  // namespace
