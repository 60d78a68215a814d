#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/RenderQueue.h"
#include "engine/ui/UiRect.h"

namespace engine {

// Where a canvas's graphics put their quads during a draw.
struct UiDrawContext {
    UiDrawContext(RenderQueue& q, const Affine2& toScreen, int order)
        : queue(q), canvasToScreen(toScreen), sortingOrder(order) {}

    RenderQueue& queue;
    Affine2 canvasToScreen;
    int sortingOrder = 0;

    // Quads from now on show only inside this canvas rectangle (UNCLIPPED: all of them).
    void SetClip(const Rect& canvasRect);
    // A quad given in a widget's own space: corners are the picture's
    // top-left, top-right, bottom-right and bottom-left, in that order.
    // `material` null draws with the plain "Sprite" shader. Outside the clip
    // it is left out; across its edge it is cut there.
    void AddQuad(const Affine2& toCanvas, const Vec2 (&corners)[4], Rect uv, Color color, TextureId texture,
                 const Material* material = nullptr);
    // The same with corners already in window pixels.
    void AddPixelQuad(const Vec2 (&pixels)[4], Rect uv, Color color, TextureId texture,
                      const Material* material = nullptr);

private:
    bool clipping_ = false;
    RectInt clip_;  // window pixels
};

// Something a widget draws: an image or a text. It occupies its object's
// UiRect and is what hit testing finds.
class UiGraphic : public Component {
public:
    Color color = Color::White();
    // Takes part in hit testing (a press on it lands on this object).
    bool raycastTarget = true;
    // A multiplier owned by a control: the press tint of a button, the mark of
    // a toggle. Game code sets color; controls set tint.
    Color tint = Color::White();

    // The colour drawn under groups of this combined opacity.
    Color DrawColor(float groupAlpha) const {
        Color c = color * tint;
        c.a *= groupAlpha;
        return c;
    }

    virtual void Draw(UiDrawContext& context, const UiLayout& layout, float groupAlpha) = 0;
    // Whether a point in the widget's own space hits it; the whole rectangle by default.
    virtual bool HitTest(Vec2 local, const Rect& rect) const { return rect.Contains(local); }
};

}  // namespace engine
