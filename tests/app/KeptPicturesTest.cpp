// A window keeps the pictures it draws in the user's cache folder and the
// next start reads them: the menu looks exactly the same either way, a
// damaged file is drawn again, edited recipes get drawings of their own,
// and a headless run keeps nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/helpers/ShellOutput.h"

namespace {
namespace fs = std::filesystem;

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

TEST_F(KeptPictures, TheNextStartReadsThemAndShowsTheSameMenu) {
    const std::string drawn = Menu("drawn");
    ASSERT_FALSE(drawn.empty());
    ASSERT_EQ(Folders().size(), 1u);
    const fs::path ball = Folders()[0] / "ball.pixels", sky = Folders()[0] / "skyUpper.pixels";
    ASSERT_TRUE(fs::exists(ball)) << "the menu's ball was not kept";
    ASSERT_TRUE(fs::exists(sky));
    EXPECT_FALSE(fs::exists(Folders()[0] / "skins%2Fmoon.pixels")) << "a skin no one has seen was drawn";

    EXPECT_TRUE(Menu("read") == drawn) << "the menu from kept pictures differs from the one drawn";
    // A damaged file is drawn again, and kept again.
    fs::resize_file(ball, 100);
    std::ofstream(sky, std::ios::binary | std::ios::trunc) << "not a picture";
    EXPECT_TRUE(Menu("redrawn") == drawn) << "the menu with damaged pictures redrawn differs";
    EXPECT_GT(fs::file_size(ball), 256u * 256u * 4u);
    EXPECT_GT(fs::file_size(sky), 512u * 512u * 4u);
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
    ASSERT_EQ(Folders().size(), 1u);
    EXPECT_NE(Folders()[0], before) << "edited recipes were shown from the old drawings";
}

}  // namespace
