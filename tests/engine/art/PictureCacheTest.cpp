/*
 * Exercises PictureCache against a real temporary folder. Pictures are stored and loaded back by
 * name and size, damaged files must count as missing, and a cache without a folder must do
 * nothing. The last test points XDG_CACHE_HOME into the temporary folder and follows how FolderFor
 * creates, reuses and removes the folders belonging to different keys.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/art/PictureCache.h"

namespace {
namespace fs = std::filesystem;
using engine::Image;
using engine::PictureCache;

class PictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        // Anything left by an earlier process with the same id is removed before use.
        dir = fs::temp_directory_path() / ("skyloop-picture-cache-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Bytes step by 7 modulo 256, so the pattern repeats only after 256 bytes and a shifted or
    // swapped byte shows up in the comparison.
    static Image Picture(int w, int h) {
        Image image(w, h);
        for (size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = uint8_t(i * 7 + 3);
        return image;
    }
    fs::path dir;
};

TEST_F(PictureCacheTest, APictureComesBackAsItWentInUnderItsNameFoldersAndAll) {
    PictureCache cache(dir.string());
    const Image ball = Picture(5, 3), moon = Picture(4, 4);
    cache.Store("ball", ball);
    cache.Store("skins/moon", moon);
    auto again = cache.Load("ball", 5, 3);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->rgba, ball.rgba);
    auto skin = cache.Load("skins/moon", 4, 4);
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->rgba, moon.rgba);
    EXPECT_FALSE(cache.Load("moon", 4, 4)) << "a skin is not the picture of the same file name";
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().string().find(".new-"), std::string::npos) << "a temporary file was left behind";
}

TEST_F(PictureCacheTest, ACoveragePictureComesBackWithItsOneChannel) {
    PictureCache cache(dir.string());
    Image panel(6, 2, 1);
    for (size_t i = 0; i < panel.rgba.size(); ++i) panel.rgba[i] = uint8_t(40 * i);
    cache.Store("uiPanel6x2", panel);
    auto again = cache.Load("uiPanel6x2", 6, 2);
    ASSERT_TRUE(again) << "a panel would be drawn again at every start";
    EXPECT_EQ(again->channels, 1);
    EXPECT_EQ(again->rgba, panel.rgba);
}

// Whatever is wrong with a file, it counts as not cached: the picture is drawn again.
TEST_F(PictureCacheTest, AMissingShortLongForeignOrResizedFileIsNotAPicture) {
    PictureCache cache(dir.string());
    const Image ball = Picture(6, 6);
    // Finds the stored file by listing the folder, so the test does not depend on how the cache
    // names its files. The folder starts empty, which makes the first entry the right one.
    const fs::path file = [&] {
        cache.Store("ball", ball);
        for (const auto& entry : fs::directory_iterator(dir)) return entry.path();
        return fs::path();
    }();
    ASSERT_FALSE(file.empty());
    const uintmax_t size = fs::file_size(file);
    // A way to spoil the stored file, plus the size then asked for. The last case leaves the file
    // intact and only asks for a different height.
    struct Damage {
        const char* what;
        std::function<void()> apply;
        int width, height;
    };
    // The foreign file has exactly the right length, so a check of the file size alone would let
    // it through.
    const Damage cases[] = {
        {"missing", [&] { fs::remove(file); }, 6, 6},
        {"cut short", [&] { fs::resize_file(file, size - 1); }, 6, 6},
        {"a byte too long", [&] { std::ofstream(file, std::ios::app | std::ios::binary) << 'x'; }, 6, 6},
        {"someone else's file", [&] { std::ofstream(file, std::ios::binary) << std::string(size, 'q'); }, 6, 6},
        {"asked at another size", [] {}, 6, 5},
    };
    for (const Damage& d : cases) {
        // Storing again undoes the damage of the case before. The successful load that follows
        // proves the file was good, so the refusal after apply() is due to the damage.
        cache.Store("ball", ball);
        ASSERT_TRUE(cache.Load("ball", 6, 6));
        d.apply();
        EXPECT_FALSE(cache.Load("ball", d.width, d.height)) << d.what;
    }
}

// Store and Load may be called without asking enabled() first: the one does nothing, the other
// returns an empty result.
TEST_F(PictureCacheTest, WithoutAFolderNothingIsReadOrWritten) {
    PictureCache none;
    EXPECT_FALSE(none.enabled());
    none.Store("ball", Picture(2, 2));
    EXPECT_FALSE(none.Load("ball", 2, 2));
}

TEST_F(PictureCacheTest, EachKeyHasItsFolderInTheUsersCacheAndANewKeyClearsTheOldDrawings) {
    const char* old = std::getenv("XDG_CACHE_HOME");
    // Copied because setenv may invalidate the pointer getenv returned. After this, old serves
    // only to tell whether the variable was set.
    const std::string saved = old ? old : "";
    setenv("XDG_CACHE_HOME", dir.c_str(), 1);
    const uint64_t first = PictureCache::Hash(PictureCache::HASH_START, "recipe one");
    const uint64_t second = PictureCache::Hash(PictureCache::HASH_START, "recipe two");
    ASSERT_NE(first, second);

    const std::string one = PictureCache::FolderFor(first);
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(fs::path(one).parent_path(), dir / "skyloop");
    PictureCache(one).Store("ball", Picture(2, 2));
    // Asking again for a known key must return the same folder with its contents untouched.
    EXPECT_EQ(PictureCache::FolderFor(first), one);
    EXPECT_TRUE(PictureCache(one).Load("ball", 2, 2)) << "the same key keeps its drawings";

    const std::string two = PictureCache::FolderFor(second);
    EXPECT_NE(two, one);
    EXPECT_TRUE(fs::is_directory(two));
    EXPECT_TRUE(PictureCache(one).Load("ball", 2, 2)) << "another copy's recent drawings were wiped";

    // Drawings no copy has used for a day are old: the next new key removes them.
    const auto now = fs::file_time_type::clock::now();
    // 25 hours is just past the one-day limit. The settings folder is aged equally, so only its
    // name can spare it.
    fs::last_write_time(one, now - std::chrono::hours(25));
    fs::create_directories(dir / "skyloop" / "settings");
    fs::last_write_time(dir / "skyloop" / "settings", now - std::chrono::hours(25));
    const std::string three = PictureCache::FolderFor(PictureCache::Hash(second, "three"));
    EXPECT_TRUE(fs::is_directory(three));
    EXPECT_FALSE(fs::exists(one)) << "drawings unused for a day were kept";
    EXPECT_TRUE(fs::is_directory(two));
    EXPECT_TRUE(fs::exists(dir / "skyloop" / "settings")) << "only picture folders are removed";

    // However recent, no more than KEPT_FOLDERS are kept: the least recently used go first.
    std::vector<std::string> made = {two, three};
    // Fills up to the limit with folders dated 50, 49, 48... minutes ago, all newer than the 60
    // and 59 minutes given to two and three below.
    for (size_t k = 0; made.size() < PictureCache::KEPT_FOLDERS; ++k) {
        made.push_back(PictureCache::FolderFor(PictureCache::Hash(first, "more " + std::to_string(k))));
        fs::last_write_time(made.back(), now - std::chrono::minutes(50 - int(k)));
    }
    fs::last_write_time(two, now - std::chrono::minutes(60));  // the oldest, but used again now
    // Besides returning the path, this call must refresh the folder's time. Otherwise two, at 60
    // minutes, would be removed below in place of three.
    EXPECT_EQ(PictureCache::FolderFor(second), two);
    fs::last_write_time(three, now - std::chrono::minutes(59));  // now the least recently used
    // One key more than the limit allows, so exactly one folder has to go.
    const std::string newest = PictureCache::FolderFor(PictureCache::Hash(first, "newest"));
    EXPECT_TRUE(fs::is_directory(newest));
    EXPECT_TRUE(fs::is_directory(two)) << "a folder used again was let go";
    EXPECT_FALSE(fs::exists(three)) << "the least recently used folder was kept";
    size_t kept = 0;
    // Counts by the name prefix, since the settings folder lies beside the picture folders and is
    // outside the limit.
    for (const auto& entry : fs::directory_iterator(dir / "skyloop"))
        kept += entry.path().filename().string().rfind("pictures-", 0) == 0;
    EXPECT_EQ(kept, PictureCache::KEPT_FOLDERS);

    // Later tests in this process must not inherit a cache path inside the folder TearDown
    // deletes. A variable that was unset is removed again, not left empty.
    if (old) setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    else unsetenv("XDG_CACHE_HOME");
}

}  // namespace
