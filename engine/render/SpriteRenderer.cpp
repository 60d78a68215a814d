/*
 * Turns a sprite, its transform and its colour into one world quad per frame. Draw works out the
 * blended colour first and passes it to QuadIn, which places the corners.
 */
#include "engine/render/SpriteRenderer.h"

#include <utility>

#include "engine/GameObject.h"

namespace engine {

Material& SpriteRenderer::EnsureMaterial(const std::string& shader) {
    // An existing material is kept, and `shader` is then ignored.
    if (!material) material = std::make_shared<Material>(shader);
    return *material;
}

Quad SpriteRenderer::MakeQuad() const { return QuadIn(DrawnColor()); }

Quad SpriteRenderer::QuadIn(Color drawn) const {
    Vec2 size = sprite.size();
    // Local corners relative to the pivot, before flips.
    float left = -sprite.pivot.x * size.x, right = left + size.x;
    float bottom = -sprite.pivot.y * size.y, top = bottom + size.y;
    // Negating both edges mirrors about the pivot: with pivot 0 and width 2, edges 0 and 2 become
    // 0 and -2.
    if (flipX) { left = -left; right = -right; }
    if (flipY) { bottom = -bottom; top = -top; }
    Affine2 world = transform().DrawnWorldMatrix();
    Quad q;
    q.corners[0] = world.Apply({left, top});
    q.corners[1] = world.Apply({right, top});
    q.corners[2] = world.Apply({right, bottom});
    q.corners[3] = world.Apply({left, bottom});
    q.uv = sprite.uv();
    q.color = drawn;
    q.texture = sprite.texture;
    // A bare pointer: the material must stay alive until the queued quad has been drawn.
    q.material = material.get();
    q.sortingOrder = sortingOrder;
    q.z = transform().DrawnPosition().z;
    return q;
}

Color SpriteRenderer::DrawnColor() const {
    Color from;
    float alpha = 1;
    if (!drawnColor_.Between(color, true, from, alpha)) return color;
    const float back = 1 - alpha;
    // Fading from alpha 1 to 0 with `alpha` 0.25 gives 0 + 1 * 0.75 = 0.75.
    return {color.r - (color.r - from.r) * back, color.g - (color.g - from.g) * back,
            color.b - (color.b - from.b) * back, color.a - (color.a - from.a) * back};
}

void SpriteRenderer::Draw(RenderQueue& queue) {
    Color drawn = DrawnColor();
    if (drawn.a <= 0) return;
    queue.AddWorld(QuadIn(drawn));
}

}  // namespace engine
