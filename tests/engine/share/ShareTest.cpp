/*
 * Sends pictures with a text through the share code and checks the files it leaves, the names it
 * picks and the way it reports failure. Each test gets an empty data folder, a fixed clock and a
 * cleared log, so file names and warnings come from that test alone. Failures are expected in the
 * result and the log, not as exceptions.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/share/Share.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class ShareTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep parallel runs and neighbouring tests out
        // of each other's folders.
        dir = fs::temp_directory_path() / ("skyloop-share-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        Share::SetDataDir(dir.string());
        // With the time standing still, every share in a test falls into the same second, which is
        // what the test for two names relies on.
        Share::SetClock([] { return std::time_t(1700000000); });
        Log::Clear();
    }
    void TearDown() override { fs::remove_all(dir); }

    static Image Picture() {
        Image image(4, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                uint8_t* p = image.Pixel(x, y);
                // The factors keep the values inside a byte: red reaches 3 * 60 = 180 and green 2
                // * 100 = 200.
                p[0] = uint8_t(x * 60); p[1] = uint8_t(y * 100); p[2] = 7; p[3] = 255;
            }
        return image;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    Runtime runtime;
    fs::path dir;
};

TEST_F(ShareTest, WritesThePictureAndTheTextUnderShares) {
    ShareResult r = Share::Send(Picture(), "I scored 42!", "Skyloop");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(fs::path(r.imagePath).parent_path(), dir / "shares");
    EXPECT_EQ(fs::path(r.imagePath).extension(), ".png");
    EXPECT_EQ(fs::path(r.textPath).extension(), ".txt");
    // The text file holds the title, an empty line, the message and a closing line break.
    EXPECT_EQ(Read(r.textPath), "Skyloop\n\nI scored 42!\n");
    std::string png = Read(r.imagePath);
    ASSERT_GT(png.size(), 8u);
    // The signature's first byte is not a letter, so the readable part starts at index 1.
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST_F(ShareTest, TwoSharesInTheSameSecondGetTwoNames) {
    ShareResult a = Share::Send(Picture(), "one", "t");
    ShareResult b = Share::Send(Picture(), "two", "t");
    ASSERT_TRUE(a.ok && b.ok);
    EXPECT_NE(a.imagePath, b.imagePath);
    EXPECT_EQ(Read(a.textPath), "t\n\none\n");
    EXPECT_EQ(Read(b.textPath), "t\n\ntwo\n");
}

TEST_F(ShareTest, TheMessageNeverShapesTheFileName) {
    ShareResult r = Share::Send(Picture(), "../../escape/evil", "../title");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(fs::path(r.imagePath).parent_path(), dir / "shares");
    std::string name = fs::path(r.imagePath).filename().string();
    // A search backwards from position 0 can only match at the very start, so this asks whether
    // the name begins with the prefix.
    EXPECT_EQ(name.rfind("share-", 0), 0u);
    EXPECT_EQ(name.find("evil"), std::string::npos);
    // Taken as a path from the shares folder, the message would climb two levels and land next to
    // dir, so that is where a stray folder would show up.
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape"));
}

TEST_F(ShareTest, AnUnwritableFolderFailsQuietlyWithAWarning) {
    // A file where the folder should be: creating the folder fails even for root.
    fs::path blocked = dir / "blocked";
    // The unnamed stream closes at the end of the statement, so the file is on disk before the
    // share code meets it.
    std::ofstream(blocked) << "not a folder";
    Share::SetDataDir(blocked.string());
    ShareResult r;
    EXPECT_NO_THROW(r = Share::Send(Picture(), "hello", "t"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.imagePath.empty());
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "share failed"));
}

TEST_F(ShareTest, NoDataFolderOrNoPictureFails) {
    // The data folder is still valid here, so the empty picture alone causes the failure; the next
    // share swaps the two conditions.
    EXPECT_FALSE(Share::Send(Image{}, "hello", "t").ok);
    Share::SetDataDir("");
    EXPECT_FALSE(Share::Send(Picture(), "hello", "t").ok);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "no data folder"));
}

TEST_F(ShareTest, ClipboardOnlyWithAWindowSystem) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    ShareResult r = Share::Send(Picture(), "copy me", "t");
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.copiedToClipboard);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
    ShareResult withVideo = Share::Send(Picture(), "copy me", "t");
    bool copied = withVideo.copiedToClipboard;
    // SDL hands over a buffer that the caller must free, and the clipboard has to be read while
    // the video subsystem is still running.
    char* text = SDL_GetClipboardText();
    std::string clip = text ? text : "";
    SDL_free(text);
    // Shutting video down before the checks means that a failed assertion or a skip cannot leave
    // it running for later tests.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ASSERT_TRUE(withVideo.ok);
    if (!copied) GTEST_SKIP() << "this video driver has no clipboard";
    EXPECT_EQ(clip, "copy me");
}

}  // namespace
