// A window keeps the pictures it draws in the user's cache folder and the
// next start reads them: what is kept is what the recipe draws, a damaged
// file is drawn again, edited recipes get drawings of their own, and a
// headless run keeps nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "engine/art/ArtLibrary.h"
#include "engine/art/PictureCache.h"
#include "engine/art/Rasterizer.h"
#include "tests/helpers/ShellOutput.h"

namespace {
namespace fs = std::filesystem;

// The middle of the menu's big ball, in a 540 x 960 window.
constexpr int BALL_Y = 180;

class KeptPictures : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("skyloop-kept-pictures-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The menu's first frame, as a PNG's bytes.
    std::string Menu(const std::string& name, const std::string& more = "") const {
        const fs::path shot = dir / (name + ".png");
        CommandResult r = RunCommand("env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_CACHE_HOME=" +
                                     (dir / "cache").string() + " " SKYLOOP_BINARY " --seed 7 --frames 2 --screenshot " +
                                     shot.string() + " --at-frame 2 --data-dir " + (dir / "data").string() + " " +
                                     more + " 2>&1");
        EXPECT_EQ(r.status, 0) << r.out;
        std::ifstream in(shot, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<fs::path> Folders() const {
        std::vector<fs::path> found;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(dir / "cache" / "skyloop", error)) found.push_back(entry.path());
        return found;
    }

    fs::path dir;
};

TEST_F(KeptPictures, TheNextStartReadsWhatTheLastOneDrewAndRedrawsADamagedFile) {
    const engine::Image ball = engine::Rasterize(
        engine::ArtLibrary::ReadPictures(SKYLOOP_SOURCE_DIR "/resources/art").at("ball"));
    ASSERT_FALSE(Menu("drawn").empty());
    ASSERT_EQ(Folders().size(), 1u);
    const fs::path folder = Folders()[0];
    const engine::PictureCache cache(folder.string());
    auto kept = cache.Load("ball", ball.width, ball.height);
    ASSERT_TRUE(kept) << "the menu's ball was not kept";
    EXPECT_TRUE(kept->rgba == ball.rgba) << "the kept ball is not the ball drawn from its recipe";
    EXPECT_TRUE(cache.Load("skyUpper", 512, 512));
    // What the program draws itself (the menu's panels and button discs) is kept beside the recipes' drawings.
    for (const char* drawn : {"uiPanel620x200", "uiShadowedDisc160"})
        EXPECT_TRUE(fs::exists(folder / (std::string(drawn) + ".pixels"))) << drawn << " was not kept";

    // The next start shows what is kept, not a fresh drawing: a red ball here is shown red.
    engine::Image red(ball.width, ball.height);
    for (size_t i = 0; i < red.rgba.size(); i += 4) red.rgba[i] = red.rgba[i + 3] = 255;
    cache.Store("ball", red);
    Menu("read");
    int w = 0, h = 0, n = 0;
    unsigned char* shot = stbi_load((dir / "read.png").c_str(), &w, &h, &n, 4);
    ASSERT_NE(shot, nullptr);
    const unsigned char* centre = shot + (size_t(BALL_Y) * size_t(w) + size_t(w / 2)) * 4;
    EXPECT_GT(centre[0], 200);
    EXPECT_LT(centre[1], 60) << "the ball was drawn again instead of read";
    stbi_image_free(shot);

    // A damaged file is drawn again, and kept again.
    fs::resize_file(folder / "ball.pixels", 100);
    Menu("redrawn");
    kept = cache.Load("ball", ball.width, ball.height);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->rgba == ball.rgba);
}

// The pictures of a start's first frame are listed beside the drawings; the
// next start reads them ahead, ready for upload, while its window opens,
// and shows the very same frame.
TEST_F(KeptPictures, TheNextStartReadsTheFirstFramesPicturesAheadAndShowsTheSameFrame) {
    const std::string drawn = Menu("drawn");
    ASSERT_FALSE(drawn.empty());
    ASSERT_EQ(Folders().size(), 1u);
    const fs::path list = Folders()[0] / "first-frame.list";
    std::vector<std::string> entries;
    {
        std::ifstream in(list);
        for (std::string line; std::getline(in, line);) entries.push_back(line);
    }
    for (const char* entry : {"ball 256 256", "skyUpper 512 512", "uiPanel620x200 620 200"})
        EXPECT_NE(std::find(entries.begin(), entries.end(), entry), entries.end()) << entry << " is not listed";
    EXPECT_TRUE(Menu("readahead") == drawn) << "the frame drawn from pictures read ahead differs";
    // A list that names what is not kept, or at another size, only costs the time.
    std::ofstream(list, std::ios::app) << "nothing 10 10\nball 12 12\nno size\n";
    EXPECT_TRUE(Menu("oddlist") == drawn);
}

TEST_F(KeptPictures, EditedRecipesAreDrawnAfreshAndAHeadlessRunKeepsNothing) {
    CommandResult headless = RunCommand("env XDG_CACHE_HOME=" + (dir / "cache").string() + " " SKYLOOP_BINARY
                                        " --headless --frames 2 --screenshot " + (dir / "h.png").string() + " 2>&1");
    ASSERT_EQ(headless.status, 0) << headless.out;
    EXPECT_TRUE(Folders().empty()) << "a headless run kept pictures";

    Menu("original");
    ASSERT_EQ(Folders().size(), 1u);
    const fs::path before = Folders()[0];
    // The same resources with a ball of another colour.
    const fs::path resources = dir / "resources";
    fs::copy(SKYLOOP_SOURCE_DIR "/resources", resources, fs::copy_options::recursive);
    std::string recipe;
    {
        std::ifstream in(resources / "art" / "ball.art", std::ios::binary);
        recipe.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::ofstream(resources / "art" / "ball.art", std::ios::binary | std::ios::trunc) << recipe << "\n# edited\n";
    Menu("edited", "--resources " + resources.string());
    ASSERT_EQ(Folders().size(), 2u) << "the edited recipes got no drawings of their own";
    EXPECT_TRUE(fs::is_directory(before)) << "the other copy's drawings were wiped";
    const fs::path edited = Folders()[0] == before ? Folders()[1] : Folders()[0];
    EXPECT_TRUE(engine::PictureCache(edited.string()).Load("ball", 256, 256)) << "the edited ball was not kept";
}

// The recipes are read while the window opens; one that is broken still
// stops the start, naming its file and line.
TEST_F(KeptPictures, ABrokenRecipeStopsAWindowsStartNamingItsFile) {
    const fs::path resources = dir / "resources";
    fs::copy(SKYLOOP_SOURCE_DIR "/resources", resources, fs::copy_options::recursive);
    std::ofstream(resources / "art" / "ball.art", std::ios::app) << "circle 10 10 nonsense\n";
    CommandResult r = RunCommand("env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_CACHE_HOME=" +
                                 (dir / "cache").string() + " " SKYLOOP_BINARY " --frames 2 --resources " +
                                 resources.string() + " --data-dir " + (dir / "data").string() + " 2>&1");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("ball.art"), std::string::npos) << r.out;
}

}  // namespace
