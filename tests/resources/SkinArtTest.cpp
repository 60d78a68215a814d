// The looks in the art's subfolders (skins, the debug page's design) stand in
// for the default ball, wings, hoops and net: each must keep the shape the
// game's physics and layout were made for, whatever its colours.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/art/ArtLibrary.h"

using engine::ArtLibrary;
using engine::Image;

namespace {

enum class Kind { Ball, WingLeft, WingRight, HoopBack, HoopFront, Net, FeverIcon };

struct Shape {
    Kind kind;
    const char* standIn;  // the default picture it replaces
    int width, height;
};

// What a look's picture stands in for, from its name.
Shape ShapeOf(const std::string& name) {
    std::string file = name.substr(name.rfind('/') + 1);
    auto ends = [&](const std::string& tail) {
        return file.size() >= tail.size() && file.compare(file.size() - tail.size(), tail.size(), tail) == 0;
    };
    auto starts = [&](const std::string& head) { return file.rfind(head, 0) == 0; };
    if (ends("Fever")) return {Kind::FeverIcon, "", 128, 128};
    if (starts("hoop") && ends("Back")) return {Kind::HoopBack, "hoopBack", 256, 80};
    if (starts("hoop") && ends("Front")) return {Kind::HoopFront, "hoopFront", 256, 80};
    if (starts("net")) return {Kind::Net, "net", 256, 200};
    if (ends("Left")) return {Kind::WingLeft, "wingLeft", 176, 160};
    if (ends("Right")) return {Kind::WingRight, "wingRight", 176, 160};
    return {Kind::Ball, "ball", 256, 256};
}

int Alpha(const Image& im, int x, int y) { return im.Pixel(x, y)[3]; }

// Leftmost and rightmost solid pixel of a row, or (-1, -1).
std::pair<int, int> SolidSpan(const Image& im, int y) {
    int left = -1, right = -1;
    for (int x = 0; x < im.width; ++x)
        if (Alpha(im, x, y) > 128) {
            if (left < 0) left = x;
            right = x;
        }
    return {left, right};
}

class SkinArtTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        images_ = new std::map<std::string, Image>(ArtLibrary::LoadAll(ArtLibrary::DefaultDirectory()));
    }
    static void TearDownTestSuite() {
        delete images_;
        images_ = nullptr;
    }
    // Every picture of the subfolders.
    static std::vector<std::string> Looks() {
        std::vector<std::string> names;
        for (auto& [name, image] : *images_)
            if (name.find('/') != std::string::npos) names.push_back(name);
        return names;
    }
    static const Image& Get(const std::string& name) { return images_->at(name); }
    static std::map<std::string, Image>* images_;
};
std::map<std::string, Image>* SkinArtTest::images_ = nullptr;

TEST_F(SkinArtTest, EveryLookHasTheSizeOfThePictureItReplaces) {
    ASSERT_GT(Looks().size(), 90u) << "the skin pictures are missing";
    for (const std::string& name : Looks()) {
        Shape shape = ShapeOf(name);
        const Image& im = Get(name);
        EXPECT_EQ(im.width, shape.width) << name;
        EXPECT_EQ(im.height, shape.height) << name;
    }
}

// The ball's picture is its collider: a disc of radius 118. Around its rim
// the picture is solid (holes are allowed well inside, as a lifebuoy's),
// and nothing stands out past it.
TEST_F(SkinArtTest, BallsFillTheBallsDiscAndNothingMore) {
    int balls = 0;
    for (const std::string& name : Looks()) {
        if (ShapeOf(name).kind != Kind::Ball) continue;
        ++balls;
        const Image& im = Get(name);
        for (int degrees = 0; degrees < 360; degrees += 5) {
            double a = degrees * M_PI / 180;
            for (double r : {60.0, 90.0, 112.0}) {
                int x = int(128 + r * std::cos(a)), y = int(128 + r * std::sin(a));
                ASSERT_GT(Alpha(im, x, y), 200) << name << " is see-through at radius " << r << ", " << degrees << " degrees";
            }
            int x = int(128 + 126 * std::cos(a)), y = int(128 + 126 * std::sin(a));
            ASSERT_EQ(Alpha(im, x, y), 0) << name << " stands out past the ball at " << degrees << " degrees";
        }
    }
    EXPECT_GE(balls, 29);  // 28 skins and the debug page's ball
}

TEST_F(SkinArtTest, RightWingsAreTheirLeftOnesMirroredAndMeetTheBallAtTheRoot) {
    int pairs = 0;
    for (const std::string& name : Looks()) {
        if (ShapeOf(name).kind != Kind::WingLeft) continue;
        std::string right = name.substr(0, name.size() - 4) + "Right";
        ASSERT_TRUE(images_->count(right)) << name << " has no right wing";
        ++pairs;
        const Image& l = Get(name);
        const Image& r = Get(right);
        int worst = 0;
        for (int y = 0; y < l.height; ++y)
            for (int x = 0; x < l.width; ++x)
                worst = std::max(worst, std::abs(Alpha(l, x, y) - Alpha(r, l.width - 1 - x, y)));
        EXPECT_LE(worst, 2) << right;
        // The root where the wing joins the ball, as on the default wing.
        EXPECT_EQ(Alpha(l, 160, 118), 255) << name;
        EXPECT_EQ(Alpha(r, 16, 118), 255) << right;
    }
    EXPECT_EQ(pairs, 12);  // 11 skins and the debug page's wings
}

// A hoop's ring is the same size on every look, so the opening the ball
// must pass through does not change: the solid ends of the ring's middle
// row, and the clear inside, match the default halves.
TEST_F(SkinArtTest, HoopHalvesKeepTheDefaultRingsOpening) {
    int halves = 0;
    for (const std::string& name : Looks()) {
        Shape shape = ShapeOf(name);
        if (shape.kind != Kind::HoopBack && shape.kind != Kind::HoopFront) continue;
        ++halves;
        const Image& im = Get(name);
        const Image& standIn = Get(shape.standIn);
        auto [left, right] = SolidSpan(im, 40);
        auto [defaultLeft, defaultRight] = SolidSpan(standIn, 40);
        EXPECT_NEAR(left, defaultLeft, 2) << name;
        EXPECT_NEAR(right, defaultRight, 2) << name;
        EXPECT_EQ(Alpha(im, 128, 40), 0) << name << " closes the ring";
        // The back half is the far side of the ring, the front the near one.
        if (shape.kind == Kind::HoopBack) EXPECT_EQ(Alpha(im, 128, 77), 0) << name;
        if (shape.kind == Kind::HoopFront) EXPECT_EQ(Alpha(im, 128, 3), 0) << name;
        EXPECT_GT(Alpha(im, 128, shape.kind == Kind::HoopBack ? 14 : 66), 200) << name;
    }
    EXPECT_EQ(halves, 24);  // 11 skins and the debug page's hoop, two halves each
}

TEST_F(SkinArtTest, NetsKeepTheDefaultNetsShape) {
    int nets = 0;
    const Image& standIn = Get("net");
    for (const std::string& name : Looks()) {
        if (ShapeOf(name).kind != Kind::Net) continue;
        ++nets;
        const Image& im = Get(name);
        for (int y = 0; y < im.height; ++y) {
            auto [left, right] = SolidSpan(im, y);
            auto [defaultLeft, defaultRight] = SolidSpan(standIn, y);
            ASSERT_NEAR(left, defaultLeft, 2) << name << " row " << y;
            ASSERT_NEAR(right, defaultRight, 2) << name << " row " << y;
        }
    }
    EXPECT_EQ(nets, 12);
}

}  // namespace
