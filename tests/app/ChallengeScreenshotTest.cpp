// Pictures of challenge runs and pages drawn by the real program offscreen,
// written to test-output/, each checked against a plain run of the same
// layout for what its rule must change on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stb/stb_image.h>

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* At(int x, int y) const { return rgba.data() + (size_t(y) * w + x) * 4; }
};

std::string OutputDir() {
    std::string dir = std::string(SKYLOOP_SOURCE_DIR) + "/test-output/challenges";
    std::filesystem::create_directories(dir);
    return dir;
}

Picture Shoot(const std::string& name, const std::string& arguments) {
    std::string path = OutputDir() + "/" + name;
    std::filesystem::remove(path);
    std::string command = std::string(SKYLOOP_BINARY) + " --headless " + arguments + " --screenshot " + path +
                          " > /dev/null 2>&1";
    Picture p;
    if (std::system(command.c_str()) != 0) return p;
    int n = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &p.w, &p.h, &n, 4);
    if (!pixels) return p;
    p.rgba.assign(pixels, pixels + size_t(p.w) * p.h * 4);
    stbi_image_free(pixels);
    return p;
}

// One level of three wide rings, with one rule added.
std::string LevelFile(const std::string& name, const std::string& rule) {
    std::string path = OutputDir() + "/" + name + ".xml";
    std::ofstream(path) << "<levels><challenge><saveID value=\"1\"/>" << rule
                        << "<hoop value=\"static\"><width value=\"1.2\"/></hoop>"
                           "<hoop value=\"static\"><height value=\"2\"/><width value=\"1.2\"/></hoop>"
                           "<hoop value=\"static\"><height value=\"-1\"/><width value=\"1.2\"/></hoop>"
                           "</challenge></levels>";
    return path;
}

Picture PlayLevel(const std::string& name, const std::string& rule, int frame = 60) {
    return Shoot(name + ".png", "--seed 4 --challenges " + LevelFile(name, rule) + " --challenge 1 --autopilot --at-frame " +
                                    std::to_string(frame));
}

// Mean difference per channel over the rows [top, bottom) of the height,
// with the second picture read mirrored left to right when `flip`.
double Difference(const Picture& a, const Picture& b, double top, double bottom, bool flip = false) {
    double sum = 0;
    long n = 0;
    for (int y = int(top * a.h); y < int(bottom * a.h); y += 2)
        for (int x = 0; x < a.w; x += 2) {
            const unsigned char* p = a.At(x, y);
            const unsigned char* q = b.At(flip ? b.w - 1 - x : x, y);
            for (int c = 0; c < 3; ++c) sum += std::abs(int(p[c]) - int(q[c]));
            n += 3;
        }
    return sum / double(n);
}

bool Leather(const unsigned char* c) { return c[0] > 200 && c[1] > 100 && c[1] < 175 && c[2] < 90; }

// Pixels of the ball's orange leather in `a` that `b` does not draw.
long BallPixelsGone(const Picture& a, const Picture& b) {
    long n = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) n += Leather(a.At(x, y)) && !Leather(b.At(x, y));
    return n;
}

// How often a pixel has the colour of its right-hand neighbour.
double Flatness(const Picture& p) {
    long same = 0, n = 0;
    for (int y = 0; y < p.h; y += 3)
        for (int x = 0; x + 1 < p.w; ++x, ++n) same += std::memcmp(p.At(x, y), p.At(x + 1, y), 3) == 0;
    return double(same) / double(n);
}

bool Near(const unsigned char* c, int r, int g, int b) {
    return std::abs(c[0] - r) < 18 && std::abs(c[1] - g) < 18 && std::abs(c[2] - b) < 18;
}

// How wide the pixels of this colour spread across the grid's rows.
int Spread(const Picture& p, int r, int g, int b) {
    int lo = p.w, hi = -1;
    for (int y = int(0.2 * p.h); y < int(0.7 * p.h); ++y)
        for (int x = 0; x < p.w; ++x)
            if (Near(p.At(x, y), r, g, b)) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    return hi - lo;
}

long PixelsNear(const Picture& p, int r, int g, int b) {
    long n = 0;
    for (int i = 0; i < p.w * p.h; ++i) {
        const unsigned char* c = p.rgba.data() + size_t(i) * 4;
        if (std::abs(c[0] - r) < 18 && std::abs(c[1] - g) < 18 && std::abs(c[2] - b) < 18) ++n;
    }
    return n;
}

TEST(ChallengeScreenshotTest, EachRuleChangesWhatThePlayerSees) {
    Picture plain = PlayLevel("run-plain", "");
    ASSERT_EQ(plain.w, 540);
    ASSERT_EQ(plain.h, 960);

    // The world drawn mirrored left to right, the game page's buttons aside.
    Picture mirrored = PlayLevel("run-mirrored", "<mirror value=\"horizontal\"/>");
    ASSERT_EQ(mirrored.w, 540);
    EXPECT_LT(Difference(plain, mirrored, 0.15, 0.9, true), 0.5 * Difference(plain, mirrored, 0.15, 0.9));

    // The ground comes up into the lower third.
    Picture narrow = PlayLevel("run-narrow", "<narrow value=\"true\"/>");
    ASSERT_EQ(narrow.w, 540);
    EXPECT_GT(Difference(plain, narrow, 0.74, 0.9), 30);
    EXPECT_LT(Difference(plain, narrow, 0.4, 0.6), Difference(plain, narrow, 0.74, 0.9));

    // Blocks of one colour.
    Picture pixel = PlayLevel("run-pixel", "<pixel value=\"true\"/>");
    ASSERT_EQ(pixel.w, 540);
    EXPECT_GT(Flatness(pixel), Flatness(plain) + 0.1);

    // The ball itself is gone; its wings still fly.
    Picture invisible = PlayLevel("run-invisible", "<invisible value=\"true\"/>");
    ASSERT_EQ(invisible.w, 540);
    EXPECT_GT(BallPixelsGone(plain, invisible), 500);
    EXPECT_LT(BallPixelsGone(invisible, plain), 50);
    EXPECT_LT(Difference(plain, invisible, 0, 1), 5);
}

TEST(ChallengeScreenshotTest, TheFinishLineCelebratesAWin) {
    // The bot wins this level at frame 627 or so; the confetti follows.
    Picture won = Shoot("finish-line.png", "--seed 4 --challenge 2 --autopilot --at-frame 660");
    Picture before = Shoot("finish-line-before.png", "--seed 4 --challenge 2 --autopilot --at-frame 600");
    ASSERT_EQ(won.w, 540);
    ASSERT_EQ(before.w, 540);
    // "CHALLENGE COMPLETE!" in its blue (0, 0.67, 1).
    EXPECT_GT(PixelsNear(won, 0, 171, 255), 300);
    EXPECT_LT(PixelsNear(before, 0, 171, 255), 50);
}

TEST(ChallengeScreenshotTest, TheListNormalMidFlipAndTheDescription) {
    auto script = [](const std::string& name, const std::string& lines) {
        std::string path = OutputDir() + "/" + name + ".txt";
        std::ofstream(path) << lines;
        return path;
    };
    std::string open = "10 click MenuPage/MainMenuPage/Challenges\n";
    Picture list = Shoot("list.png", "--script " + script("list", open) + " --frames 60 --at-frame 60");
    // Half a flip takes an eighth of a second: 7 frames after the press the list is near edge-on.
    Picture flip = Shoot("list-mid-flip.png", "--script " + script("flip", open + "40 click MenuPage/ChallengesPage/MirrorTab\n") +
                                                  " --frames 60 --at-frame 47");
    Picture described = Shoot("description.png",
                              "--script " + script("desc", open + "40 click MenuPage/ChallengesPage/Holder/Levels/7\n") +
                                  " --frames 80 --at-frame 80");
    ASSERT_EQ(list.w, 540);
    ASSERT_EQ(flip.w, 540);
    ASSERT_EQ(described.w, 540);
    // Numbers in the easy and medium colours (the hard levels wait further
    // down the list, which the list's own pictures show scrolled).
    long easy = PixelsNear(list, 119, 233, 79), medium = PixelsNear(list, 231, 156, 33);
    EXPECT_GT(easy, 500);
    EXPECT_GT(medium, 500);
    // Half way to edge-on, the grid is squeezed to about half its width.
    EXPECT_LT(Spread(flip, 119, 233, 79), 0.65 * Spread(list, 119, 233, 79));
    EXPECT_GT(Spread(flip, 119, 233, 79), 0.3 * Spread(list, 119, 233, 79));
    EXPECT_GT(Difference(list, described, 0.3, 0.7), 20);
}

}  // namespace
