// Pictures of the settings buttons, the pause page, the debug page and the
// black-and-yellow design, drawn offscreen by the real program into
// test-output/ and checked for what each must show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include <stb/stb_image.h>

namespace fs = std::filesystem;

namespace {

struct Picture {
    int width = 0, height = 0;
    std::string log;  // what the program said, for a failure's message
    std::vector<unsigned char> rgba;
    // Share of the pixels in the rectangle (fractions of the picture) that pass the test.
    double Share(std::function<bool(const unsigned char*)> test, double x0 = 0, double y0 = 0, double x1 = 1,
                 double y1 = 1) const {
        long hits = 0, all = 0;
        for (int y = int(y0 * height); y < int(y1 * height); ++y)
            for (int x = int(x0 * width); x < int(x1 * width); ++x, ++all)
                hits += test(&rgba[(size_t(y) * width + x) * 4]);
        return all ? double(hits) / double(all) : 0;
    }
};

Picture Shoot(const std::string& name, const std::string& script, const std::string& arguments, int frame) {
    fs::path out = fs::path(SKYLOOP_SOURCE_DIR) / "test-output";
    fs::create_directories(out);
    // Two checkouts' suites may run at once: the script file is this process's own.
    fs::path scriptFile =
        fs::temp_directory_path() / ("skyloop-shot-" + name + "-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(scriptFile) << script;
    fs::path png = out / (name + ".png");
    fs::remove(png);
    std::string command = std::string(SKYLOOP_BINARY) + " --headless --seed 4 --script " + scriptFile.string() +
                          " --frames " + std::to_string(frame) + " --screenshot " + png.string() + " --at-frame " +
                          std::to_string(frame) + " " + arguments + " > " + (out / (name + ".log")).string() + " 2>&1";
    Picture p;
    int status = std::system(command.c_str());
    std::ifstream said(out / (name + ".log"));
    p.log.assign(std::istreambuf_iterator<char>(said), {});
    if (status != 0) return p;
    int n = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &p.width, &p.height, &n, 4);
    if (!pixels) return p;
    p.rgba.assign(pixels, pixels + size_t(p.width) * p.height * 4);
    stbi_image_free(pixels);
    fs::remove(scriptFile);
    return p;
}

// The menu's blue settings buttons; the page's yellow controls; the design's yellow sky.
bool ButtonBlue(const unsigned char* p) { return p[0] < 60 && p[1] > 90 && p[1] < 130 && p[2] > 180; }
bool Yellow(const unsigned char* p) { return p[0] > 240 && p[1] > 230 && p[2] < 30; }
bool Accent(const unsigned char* p) { return p[0] > 230 && p[1] > 170 && p[1] < 215 && p[2] < 70; }
bool Purple(const unsigned char* p) { return p[0] > 150 && p[0] < 190 && p[1] < 40 && p[2] > 230; }

TEST(SettingsScreenshots, TheMenuWithItsSettingsRow) {
    // Where consent applies the menu first asks for it: the privacy button then stays.
    fs::path data = fs::temp_directory_path() / ("skyloop-shot-menu-" + std::to_string(::getpid()));
    Picture p = Shoot("menu-settings-row", "5 click ConsentPage/Panel/Close\n",
                      "--consent-applies --data-dir " + data.string(), 40);
    fs::remove_all(data);
    ASSERT_EQ(p.width, 540) << p.log;
    // Four round buttons along the bottom: each quarter of that strip holds one.
    for (int k = 0; k < 4; ++k)
        EXPECT_GT(p.Share(ButtonBlue, k * 0.25, 0.86, (k + 1) * 0.25, 0.94), 0.15) << "button " << k;
}

TEST(SettingsScreenshots, ThePausePageWithItsButtons) {
    Picture p = Shoot("pause-page", "5 click MenuPage/MainMenuPage/Play\n10 tap\n25 key Escape\n", "", 40);
    ASSERT_EQ(p.width, 540) << p.log;
    // The sound and vibration buttons in the top-right corner, the resume mark top left.
    EXPECT_GT(p.Share(ButtonBlue, 0.62, 0.02, 0.98, 0.11), 0.2);
    EXPECT_LT(p.Share(ButtonBlue, 0.0, 0.02, 0.3, 0.11), 0.01);
}

TEST(SettingsScreenshots, TheDebugPage) {
    Picture p = Shoot("debug-page",
                      "3 click Buttons/Control\n10 click MainMenuPage/DebugButton\n14 click DebugPage/NegativeMode\n"
                      "15 click DebugPage/NegativeMode\n16 click DebugPage/BackgroundColor\n17 type 2a6fdb\n",
                      "--debug", 30);
    ASSERT_EQ(p.width, 540) << p.log;
    EXPECT_GT(p.Share(Accent), 0.08) << "the title, the check marks and the action buttons";
    // The status line at the bottom says what the last control did.
    EXPECT_GT(p.Share(Accent, 0, 0.94, 1, 0.98), 0.02);
}

TEST(SettingsScreenshots, TheBlackAndYellowDesignInARun) {
    Picture p = Shoot("black-and-yellow-run",
                      "3 click Buttons/Control\n10 click MainMenuPage/DebugButton\n14 click DebugPage/BlackAndYellowMode\n"
                      "18 click DebugPage/Close\n30 click MenuPage/MainMenuPage/Play\n40 tap\n60 tap\n80 tap\n",
                      "--debug", 95);
    ASSERT_EQ(p.width, 540) << p.log;
    EXPECT_GT(p.Share(Yellow), 0.6) << "the yellow sky, with no clouds and no ground";
    EXPECT_GT(p.Share(Purple, 0, 0, 0.25, 0.12), 0.03) << "the purple pause icon";
}

}  // namespace
