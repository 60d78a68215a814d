#include "engine/ui/UiGraphic.h"

namespace engine {

void UiDrawContext::AddQuad(const Affine2& toCanvas, const Vec2 (&corners)[4], Rect uv, Color color,
                            TextureId texture, const Material* material) {
    if (color.a <= 0) return;
    Affine2 m = canvasToScreen * toCanvas;
    Quad q;
    for (int i = 0; i < 4; ++i) q.corners[i] = m.Apply(corners[i]);
    q.uv = uv;
    q.color = color;
    q.texture = texture;
    q.material = material;
    q.sortingOrder = sortingOrder;
    queue.AddOverlay(q);
}

}  // namespace engine
