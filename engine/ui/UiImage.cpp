/*
 * Draws a sprite as fill pieces: the rectangle is first narrowed to the sprite's proportions if
 * asked, then cut up by the fill settings, and each piece is queued as a quad.
 */
#include "engine/ui/UiImage.h"

#include "engine/render/Sprites.h"

namespace engine {

void UiImage::SetSprite(const std::string& name) { sprite = Sprites::Get(name); }

Rect UiImage::DrawnRect(const Rect& rect) const {
    if (!preserveAspect || sprite.texture == WHITE_TEXTURE || sprite.rect.w <= 0 || sprite.rect.h <= 0 ||
        rect.w <= 0 || rect.h <= 0)
        return rect;
    float aspect = float(sprite.rect.w) / float(sprite.rect.h);
    // A square sprite in a 200 by 100 rectangle takes this branch (2 > 1): width 100, moved in by
    // 50.
    if (rect.w / rect.h > aspect) {
        float w = rect.h * aspect;
        return {rect.x + (rect.w - w) / 2, rect.y, w, rect.h};
    }
    float h = rect.w / aspect;
    return {rect.x, rect.y + (rect.h - h) / 2, rect.w, h};
}

void UiImage::BuildPieces(const Rect& rect, std::vector<FillPiece>& out) const {
    BuildFill(DrawnRect(rect), sprite.uv(), fillMethod, fillAmount, fillOrigin, fillClockwise, out);
}

void UiImage::Draw(UiDrawContext& context, const UiLayout& layout, float groupAlpha) {
    Color c = DrawColor(groupAlpha);
    if (c.a <= 0) return;
    // Clearing keeps the capacity, so later draws can reuse the storage.
    pieces_.clear();
    BuildPieces(layout.rect, pieces_);
    for (const FillPiece& p : pieces_) context.AddQuad(layout.toCanvas, p.corners, p.uv, c, sprite.texture);
}

}  // namespace engine
