// The looks in the art's subfolders (skins, the debug page's design) stand in
// for the default ball, wings, hoops and net: each must keep the shape the
// game's physics and layout were made for, whatever its colours.

#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/art/ArtLibrary.h"
#include "engine/ui/Font.h"
#include "skins/SkinCatalogue.h"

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
    // Every picture of the subfolders but the pages' own shapes.
    static std::vector<std::string> Looks() {
        std::vector<std::string> names;
        for (auto& [name, image] : *images_)
            if (name.find('/') != std::string::npos && name.rfind("pages/", 0) != 0) names.push_back(name);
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
        // The rim itself crosses the middle column where the default's does
        // (a cheese hole may take a pixel or two, not the rim).
        int rimRow = shape.kind == Kind::HoopBack ? 14 : 66, solid = 0;
        for (int y = rimRow - 9; y <= rimRow + 9; ++y) solid += Alpha(im, 128, y) > 200 || Alpha(im, 118, y) > 200;
        EXPECT_GE(solid, 12) << name;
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

// The pictures the debug page's black-and-yellow design puts on.
const std::vector<std::string> BLACK_AND_YELLOW = {"blackyellow/ball",    "blackyellow/wingLeft",  "blackyellow/wingRight",
                                                   "blackyellow/hoopBack", "blackyellow/hoopFront", "blackyellow/net"};

bool Visible(const Image& im) {
    int solid = 0, strongest = 0;
    for (size_t i = 3; i < im.rgba.size(); i += 4) {
        if (im.rgba[i] > 128) ++solid;
        strongest = std::max(strongest, int(im.rgba[i]));
    }
    return strongest >= 250 && size_t(solid) > im.rgba.size() / 4 / 50;
}

// Every picture the catalogue or the debug page names is drawn and shows
// something; every look drawn is put on by one of them, so none is lost.
TEST_F(SkinArtTest, EveryPictureTheCatalogueNamesIsDrawnAndNoneIsLeftOver) {
    std::set<std::string> named(BLACK_AND_YELLOW.begin(), BLACK_AND_YELLOW.end());
    for (const SkinEntry& skin : LoadSkinCatalogue())
        for (const std::string& picture : skin.pictures) {
            named.insert(picture);
            ASSERT_TRUE(images_->count(picture)) << skin.name << " names the missing picture " << picture;
            EXPECT_TRUE(Visible(Get(picture))) << picture << " is empty or mostly see-through";
            Shape shape = ShapeOf(picture);
            EXPECT_EQ(Get(picture).width, shape.width) << skin.name << ": " << picture;
            EXPECT_EQ(Get(picture).height, shape.height) << skin.name << ": " << picture;
        }
    for (const std::string& look : Looks()) EXPECT_TRUE(named.count(look)) << look << " is drawn but no skin puts it on";
}

// ---- The skins sheet: the whole catalogue on one picture, names underneath.

constexpr int CELL_W = 150, CELL_H = 168, PICTURE = 128, COLUMNS = 10, MARGIN = 10;

// Lays `im` scaled by `scale` onto the sheet at (x, y), each sheet pixel the
// mean of the picture's pixels under it (premultiplied, so edges stay clean).
void Blit(Image& sheet, const Image& im, float x, float y, float scale) {
    int x0 = std::max(0, int(std::floor(x))), y0 = std::max(0, int(std::floor(y)));
    int x1 = std::min(sheet.width, int(std::ceil(x + im.width * scale)));
    int y1 = std::min(sheet.height, int(std::ceil(y + im.height * scale)));
    for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx) {
            int ix0 = std::max(0, int((sx - x) / scale)), ix1 = std::min(im.width, int((sx + 1 - x) / scale) + 1);
            int iy0 = std::max(0, int((sy - y) / scale)), iy1 = std::min(im.height, int((sy + 1 - y) / scale) + 1);
            float sum[4] = {0, 0, 0, 0};
            int n = 0;
            for (int iy = iy0; iy < iy1; ++iy)
                for (int ix = ix0; ix < ix1; ++ix, ++n) {
                    const uint8_t* p = im.Pixel(ix, iy);
                    for (int k = 0; k < 3; ++k) sum[k] += p[k] * p[3] / 255.0f;
                    sum[3] += p[3];
                }
            if (n == 0) continue;
            uint8_t* d = sheet.Pixel(sx, sy);
            float a = sum[3] / n / 255.0f;
            for (int k = 0; k < 3; ++k) d[k] = uint8_t(std::min(255.0f, sum[k] / n + d[k] * (1 - a)));
        }
}

// Writes `text` in dark grey, centred on `centreX`, its baseline at `baseline`.
void Label(Image& sheet, const std::string& text, float centreX, float baseline, float pixels) {
    engine::Font& font = engine::Font::Get(engine::FontStyle::Regular);
    float scale = pixels / engine::Font::RASTER_SIZE;
    float width = 0;
    for (char c : text) width += font.Advance(char32_t(c)) * font.Scale(engine::Font::RASTER_SIZE) * scale;
    float pen = centreX - width / 2;
    for (char c : text) {
        const engine::AtlasGlyph& g = font.Glyph(char32_t(c));
        const Image& page = font.page(g.page);
        for (int sy = 0; sy < int(std::ceil(g.pixels.h * scale)); ++sy)
            for (int sx = 0; sx < int(std::ceil(g.pixels.w * scale)); ++sx) {
                float cover = 0;
                int n = 0;
                for (int iy = int(sy / scale); iy < std::min(g.pixels.h, int((sy + 1) / scale) + 1); ++iy)
                    for (int ix = int(sx / scale); ix < std::min(g.pixels.w, int((sx + 1) / scale) + 1); ++ix, ++n)
                        cover += page.Alpha(g.pixels.x + ix, g.pixels.y + iy) / 255.0f;
                int px = int(pen + g.x0 * scale) + sx, py = int(baseline + g.y0 * scale) + sy;
                if (n == 0 || px < 0 || py < 0 || px >= sheet.width || py >= sheet.height) continue;
                uint8_t* d = sheet.Pixel(px, py);
                float a = cover / n;
                for (int k = 0; k < 3; ++k) d[k] = uint8_t(40 * a + d[k] * (1 - a));
            }
        pen += font.Advance(char32_t(c)) * font.Scale(engine::Font::RASTER_SIZE) * scale;
    }
}

// One skin as the game shows it: a ball, a pair of wings on the default
// ball, a hoop's back, net and front over one another, a fever's icon.
void DrawSkin(Image& sheet, const SkinEntry& skin, const std::map<std::string, Image>& art, int x, int y) {
    auto picture = [&](size_t i) -> const Image& { return art.at(skin.pictures.at(i)); };
    switch (skin.type) {
        case Skin::SkinType::Ball:
        case Skin::SkinType::Fever:
            Blit(sheet, picture(0), x + 4, y + 4, 120.0f / float(picture(0).width));
            break;
        case Skin::SkinType::Wing: {
            // As the ball wears them: behind the default ball, 1.3 times its
            // scale, the roots at (+-0.78, 0.32) of its radius of 120 pixels.
            const float ball = 0.23f, wing = 1.3f * ball;
            const float cx = x + 64, cy = y + 72, jointX = 0.78f * 120 * ball, jointY = 0.32f * 120 * ball;
            Blit(sheet, picture(0), cx - jointX - 160 * wing, cy - jointY - 118 * wing, wing);
            Blit(sheet, picture(1), cx + jointX - 16 * wing, cy - jointY - 118 * wing, wing);
            Blit(sheet, art.at("ball"), cx - 128 * ball, cy - 128 * ball, ball);
            break;
        }
        case Skin::SkinType::Hoop: {
            const float s = 0.5f;  // the halves and the net share their top edge
            for (size_t i : {size_t(0), size_t(2), size_t(1)}) Blit(sheet, picture(i), x, y + 14, s);
            break;
        }
    }
}

TEST_F(SkinArtTest, WritesTheSkinsSheet) {
    std::vector<SkinEntry> skins = LoadSkinCatalogue();
    ASSERT_FALSE(skins.empty());
    // One band of rows per type, in the catalogue's order.
    std::vector<std::pair<const SkinEntry*, std::pair<int, int>>> cells;
    int row = 0, column = 0;
    Skin::SkinType type = skins.front().type;
    for (const SkinEntry& skin : skins) {
        if (skin.type != type || column == COLUMNS) {
            row += 1;
            column = 0;
            type = skin.type;
        }
        cells.push_back({&skin, {MARGIN + column * CELL_W, MARGIN + row * CELL_H}});
        ++column;
    }
    Image sheet(MARGIN * 2 + COLUMNS * CELL_W, MARGIN * 2 + (row + 1) * CELL_H);
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x) {
            uint8_t* p = sheet.Pixel(x, y);
            bool light = ((x / 16 + y / 16) % 2) != 0;
            p[0] = light ? 196 : 184;
            p[1] = light ? 226 : 216;
            p[2] = light ? 246 : 240;
            p[3] = 255;
        }
    for (auto& [skin, at] : cells) {
        DrawSkin(sheet, *skin, *images_, at.first + (CELL_W - PICTURE) / 2, at.second);
        std::string name = skin->name + (skin->defaultState == Skin::State::Hidden ? " (?)" : "");
        Label(sheet, name, at.first + CELL_W / 2.0f, at.second + PICTURE + 22, 17);
    }
    // Something of every skin landed in its cell: not the sheet's own blue.
    for (auto& [skin, at] : cells) {
        int drawn = 0;
        for (int y = at.second; y < at.second + PICTURE; ++y)
            for (int x = at.first; x < at.first + CELL_W; ++x) drawn += sheet.Pixel(x, y)[0] > 230 || sheet.Pixel(x, y)[2] < 170;
        EXPECT_GT(drawn, 300) << skin->name << " left its cell empty";
    }
    namespace fs = std::filesystem;
    fs::path out = fs::path(SKYLOOP_RESOURCE_DIR).parent_path() / "test-output";
    fs::create_directories(out);
    std::string file = (out / "skins-sheet.png").string();
    ASSERT_TRUE(stbi_write_png(file.c_str(), sheet.width, sheet.height, 4, sheet.rgba.data(), sheet.width * 4));
}

}  // namespace
