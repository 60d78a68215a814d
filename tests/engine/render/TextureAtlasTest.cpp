/*
 * Packs four single-coloured pictures into one atlas and checks the result from both sides: the
 * rectangles and sprites that are registered, and the pixels that end up in the atlas image. A
 * second test checks that a picture wider than the atlas is refused with an exception.
 */
#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "engine/render/Sprites.h"
#include "engine/render/TextureAtlas.h"

using namespace engine;

namespace {

Image Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image.Pixel(x, y);
            p[0] = r; p[1] = g; p[2] = b; p[3] = 255;
        }
    return image;
}

// True when the rectangles lie closer than gap on both axes. With gap 4 and a covering x 0 to 9, a
// neighbour starting at x 14 is apart (14 < 14 fails), while one starting at 13 still counts as
// overlapping if the rows are close too.
bool Overlap(RectInt a, RectInt b, int gap) {
    return a.x < b.x + b.w + gap && b.x < a.x + a.w + gap && a.y < b.y + b.h + gap && b.y < a.y + a.h + gap;
}

TEST(TextureAtlasTest, PicturesArePackedApartAndRegisteredAsSprites) {
    Runtime runtime;
    TextureAtlas atlas;
    atlas.Add("red", Solid(30, 10, 255, 0, 0), 10, {0, 0});
    atlas.Add("green", Solid(20, 40, 0, 255, 0));
    atlas.Add("blue", Solid(50, 5, 0, 0, 255));
    atlas.Add("white", Solid(8, 8, 255, 255, 255));
    TextureId id = atlas.Build("World", 64, 2);
    EXPECT_EQ(Textures::Find("World"), id);
    EXPECT_LE(Textures::Width(id), 64);

    const auto& sprites = atlas.sprites();
    ASSERT_EQ(sprites.size(), 4u);
    // Each picture carries 2 pixels of padding on every side, so two neighbours must be at least 4
    // apart. Starting k at i + 1 tests each pair once.
    for (size_t i = 0; i < sprites.size(); ++i)
        for (size_t k = i + 1; k < sprites.size(); ++k)
            EXPECT_FALSE(Overlap(sprites[i].rect, sprites[k].rect, 2 * 2)) << sprites[i].name << " " << sprites[k].name;

    const Sprite& red = Sprites::Get("red");
    EXPECT_EQ(red.texture, id);
    EXPECT_EQ(red.rect.w, 30);
    // The picture was added with 10 pixels to the unit, so 30 pixels make a width of 3.
    EXPECT_FLOAT_EQ(red.size().x, 3);
    EXPECT_EQ(red.pivot, Vec2(0, 0));
    const Image& image = atlas.image();
    // Every picture's pixels, and its border repeated into the padding.
    const struct { const char* name; uint8_t r, g, b; } expected[] = {
        {"red", 255, 0, 0}, {"green", 0, 255, 0}, {"blue", 0, 0, 255}, {"white", 255, 255, 255}};
    for (auto& e : expected) {
        RectInt r = Sprites::Get(e.name).rect;
        // Two points are the first and last pixel of the picture; the other two lie one pixel
        // outside it, to the left and diagonally past the far corner, where the padding must show
        // the same colour.
        for (auto [x, y] : {std::pair{r.x, r.y}, {r.x + r.w - 1, r.y + r.h - 1}, {r.x - 1, r.y}, {r.x + r.w, r.y + r.h}}) {
            const uint8_t* p = image.Pixel(x, y);
            EXPECT_EQ(p[0], e.r) << e.name << " at " << x << "," << y;
            EXPECT_EQ(p[1], e.g) << e.name;
            EXPECT_EQ(p[2], e.b) << e.name;
            EXPECT_EQ(p[3], 255) << e.name;
        }
    }
    // uv of a packed sprite points at its own pixels.
    Rect uv = Sprites::Get("green").uv();
    EXPECT_FLOAT_EQ(uv.x * float(image.width), float(Sprites::Get("green").rect.x));
}

TEST(TextureAtlasTest, TooWidePictureIsRefused) {
    Runtime runtime;
    TextureAtlas atlas;
    atlas.Add("wide", Solid(100, 2, 1, 2, 3));
    EXPECT_THROW(atlas.Build("Too small", 64), std::invalid_argument);
}

}  // namespace
