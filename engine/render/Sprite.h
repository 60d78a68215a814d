#pragma once
#include <string>

#include "engine/Math.h"
#include "engine/render/Rect.h"
#include "engine/render/Textures.h"

namespace engine {

// A picture cut from a texture (often an atlas): its pixel rectangle in the
// texture (origin at the texture's top-left, like Image), its density and
// its pivot. The pivot is normalised over the picture with (0, 0) at the
// bottom-left and (1, 1) at the top-right; the object's position sits on it.
struct Sprite {
    std::string name;
    TextureId texture = WHITE_TEXTURE;
    RectInt rect{0, 0, 1, 1};
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};

    // The whole texture as one sprite.
    static Sprite FromTexture(TextureId texture, float pixelsPerUnit = 100, Vec2 pivot = {0.5f, 0.5f});
    // A plain rectangle of this size in world units, drawn in the renderer's colour.
    static Sprite Plain(Vec2 worldSize, Vec2 pivot = {0.5f, 0.5f});

    // Size in world units at scale 1.
    Vec2 size() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
    // The rectangle in texture coordinates (0..1, v down from the top row).
    Rect uv() const;
};

}  // namespace engine
