#pragma once
#include <string>
#include <vector>

#include "engine/image/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Textures.h"

namespace engine {

// Packs many pictures into one texture, so sprites of a layer share a
// texture and draw in one batch. Each picture's edge pixels are repeated
// into its padding so filtering never picks up a neighbour.
//
//   TextureAtlas atlas;
//   atlas.Add("Ball", ballImage, 128);
//   atlas.Build("World");          // registers texture "World" and sprite "Ball"
//   Sprites::Get("Ball");
class TextureAtlas {
public:
    void Add(std::string name, Image image, float pixelsPerUnit = 100, Vec2 pivot = {0.5f, 0.5f});

    // Packs every added picture in rows (tallest first) no wider than
    // `maxWidth`, registers the texture under `textureName` and one sprite
    // per picture in Sprites, and returns the texture. Throws
    // std::invalid_argument when a picture is wider than maxWidth.
    TextureId Build(const std::string& textureName, int maxWidth = 2048, int padding = 4,
                    TextureFilter filter = TextureFilter::Linear);

    // The sprites of the last Build, in the order added.
    const std::vector<Sprite>& sprites() const { return sprites_; }
    const Image& image() const { return atlas_; }

private:
    struct Entry {
        std::string name;
        Image image;
        float pixelsPerUnit;
        Vec2 pivot;
    };
    std::vector<Entry> entries_;
    std::vector<Sprite> sprites_;
    Image atlas_;
};

}  // namespace engine
