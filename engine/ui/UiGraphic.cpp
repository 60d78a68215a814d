#include "engine/ui/UiGraphic.h"

#include <algorithm>
#include <cmath>

namespace engine {

void UiDrawContext::SetClip(const Rect& r) {
    clipping_ = !(r == UNCLIPPED);
    if (!clipping_) return;
    Vec2 corners[4] = {canvasToScreen.Apply({r.x, r.y}), canvasToScreen.Apply({r.x, r.y + r.h}),
                       canvasToScreen.Apply({r.x + r.w, r.y + r.h}), canvasToScreen.Apply({r.x + r.w, r.y})};
    Rect pixels = Rect::Bounds(corners);
    // Whole pixels, so that a quad drawn whole and one cut end on the same edge.
    int x0 = int(std::lround(pixels.x)), y0 = int(std::lround(pixels.y));
    int x1 = int(std::lround(pixels.x + pixels.w)), y1 = int(std::lround(pixels.y + pixels.h));
    clip_ = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void UiDrawContext::AddQuad(const Affine2& toCanvas, const Vec2 (&corners)[4], Rect uv, Color color,
                            TextureId texture, const Material* material) {
    if (color.a <= 0) return;
    Affine2 m = canvasToScreen * toCanvas;
    Vec2 pixels[4];
    for (int i = 0; i < 4; ++i) pixels[i] = m.Apply(corners[i]);
    AddPixelQuad(pixels, uv, color, texture, material);
}

void UiDrawContext::AddPixelQuad(const Vec2 (&pixels)[4], Rect uv, Color color, TextureId texture,
                                 const Material* material) {
    if (color.a <= 0) return;
    Quad q;
    for (int i = 0; i < 4; ++i) q.corners[i] = pixels[i];
    if (clipping_) {
        Rect box = Rect::Bounds(q.corners);
        float cx0 = float(clip_.x), cy0 = float(clip_.y), cx1 = float(clip_.x + clip_.w), cy1 = float(clip_.y + clip_.h);
        bool outside = clip_.w <= 0 || clip_.h <= 0 || box.x >= cx1 || box.y >= cy1 || box.x + box.w <= cx0 ||
                       box.y + box.h <= cy0;
        if (outside) return;
        // Only a quad across the edge needs the renderer to cut it; one wholly
        // inside stays in the batch of its unclipped neighbours.
        if (box.x < cx0 || box.y < cy0 || box.x + box.w > cx1 || box.y + box.h > cy1) {
            q.clipped = true;
            q.clip = clip_;
        }
    }
    q.uv = uv;
    q.color = color;
    q.texture = texture;
    q.material = material;
    q.sortingOrder = sortingOrder;
    queue.AddOverlay(q);
}

}  // namespace engine
