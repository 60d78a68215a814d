/*
 * Checks that a screenshot requested for a given frame holds that frame's picture, and that
 * capturing or saving throws when it cannot work. A sprite coloured by the frame count tells the
 * frames apart, and end-of-frame systems save reference pictures that are compared byte for byte.
 * The files go to a temporary folder made and removed around each fixture test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/render/Screenshot.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;

namespace {

// Changes its colour every frame, so each frame's picture is different.
struct FrameColour : Component {
    SpriteRenderer* sprite = nullptr;
    void OnStart() override { sprite = gameObject().GetComponent<SpriteRenderer>(); }
    // Red moves in steps of an eighth: frame 3 gives 0.375 and frame 5 gives 0.625. The colours
    // repeat after eight frames, so frames compared here must not lie a multiple of eight apart.
    void OnUpdate() override { sprite->color = {float(Time::frameCount() % 8) / 8, 0.5f, 0, 1}; }
};

// Saves its own copy of one frame, the same way, at the end of that frame.
struct CopyAt : FrameSystem {
    CopyAt(std::string p, uint64_t f) : path(std::move(p)), frame(f) {}
    std::string path;
    uint64_t frame;
    void EndFrame() override {
        if (Time::frameCount() == frame) Screenshot::SavePng(Screenshot::Capture(), path);
    }
};

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The caller must make sure that four bytes exist from at onwards. Each char passes through
// uint8_t first, since a negative char would spread its sign over the higher bytes. The bytes 00
// 00 01 40 give 320.
uint32_t BigEndian(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 | uint32_t(uint8_t(s[at + 2])) << 8 |
           uint32_t(uint8_t(s[at + 3]));
}

class ScreenshotTest : public RenderFixture {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        RenderFixture::SetUp();
        dir = std::filesystem::temp_directory_path() / ("skyloop-shot-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        RenderFixture::TearDown();
        std::filesystem::remove_all(dir);
    }
};

TEST_F(ScreenshotTest, WritesThePngOfTheRequestedFrame) {
    if (IsSkipped()) return;
    Box({0, 0}, {5, 10}, {1, 1, 1, 1}).gameObject().AddComponent<FrameColour>();
    ScreenshotAtFrame shot((dir / "shot.png").string(), 3);
    CopyAt third((dir / "third.png").string(), 3);
    CopyAt fifth((dir / "fifth.png").string(), 5);
    runtime.AddSystem(&shot);
    runtime.AddSystem(&third);
    runtime.AddSystem(&fifth);
    for (int i = 0; i < 5; ++i) runtime.Tick(1.0f / 60);
    EXPECT_TRUE(shot.done());

    std::string png = Read(dir / "shot.png");
    // A PNG signature takes 8 bytes and the IHDR chunk 25, so the offsets read below lie inside
    // the string.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    // The width follows 8 signature bytes, 4 length bytes and 4 type bytes, hence offset 16; the
    // height is the next four bytes.
    EXPECT_EQ(BigEndian(png, 16), uint32_t(WIDTH));
    EXPECT_EQ(BigEndian(png, 20), uint32_t(HEIGHT));
    EXPECT_EQ(png, Read(dir / "third.png"));
    EXPECT_NE(png, Read(dir / "fifth.png"));
    // The systems are locals of this test, while the runtime belongs to the fixture and outlives
    // them, so they must be taken out before they go.
    runtime.RemoveSystem(&shot);
    runtime.RemoveSystem(&third);
    runtime.RemoveSystem(&fifth);
}

TEST_F(ScreenshotTest, CaptureHoldsTheLastFrameAndSavingToABadPathThrows) {
    if (IsSkipped()) return;
    Box({0, 0}, {5, 10}, {0, 1, 0, 1});
    runtime.Tick(1.0f / 60);
    Image image = Screenshot::Capture();
    EXPECT_TRUE(ColorNear(image, 50, 100, {0, 1, 0}));
    EXPECT_THROW(Screenshot::SavePng(image, (dir / "missing" / "x.png").string()), std::runtime_error);
    // The folder exists this time, which leaves the empty image as the reason for the throw.
    EXPECT_THROW(Screenshot::SavePng(Image(), (dir / "empty.png").string()), std::runtime_error);
}

TEST(ScreenshotWithoutRendererTest, CaptureThrows) {
    Runtime runtime;
    EXPECT_THROW(Screenshot::Capture(), std::runtime_error);
}

}  // namespace
