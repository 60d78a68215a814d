/*
 * Builds sprites whose pixel rectangle and density give their world size, and turns that rectangle
 * into texture coordinates.
 */
#include "engine/render/Sprite.h"

namespace engine {

Sprite Sprite::FromTexture(TextureId texture, float pixelsPerUnit, Vec2 pivot) {
    Sprite s;
    s.name = Textures::Name(texture);
    s.texture = texture;
    s.rect = {0, 0, Textures::Width(texture), Textures::Height(texture)};
    s.pixelsPerUnit = pixelsPerUnit;
    s.pivot = pivot;
    return s;
}

Sprite Sprite::Plain(Vec2 worldSize, Vec2 pivot) {
    Sprite s;
    s.texture = WHITE_TEXTURE;
    // The white texel is stretched over the size; the rectangle only carries it.
    s.rect = {0, 0, int(worldSize.x * 100 + 0.5f), int(worldSize.y * 100 + 0.5f)};
    // Matches the factor above, so size() returns the world size: 1.5 units become 150 pixels and
    // 1.5 again, rounded to hundredths.
    s.pixelsPerUnit = 100;
    s.pivot = pivot;
    return s;
}

Rect Sprite::uv() const {
    if (texture == WHITE_TEXTURE) return {0, 0, 1, 1};
    float tw = float(Textures::Width(texture)), th = float(Textures::Height(texture));
    // Avoids dividing by zero when the texture reports no size.
    if (tw <= 0 || th <= 0) return {0, 0, 1, 1};
    return {rect.x / tw, rect.y / th, rect.w / tw, rect.h / th};
}

}  // namespace engine
