/*
 * Turns anchors, pivot, offset and size into a rectangle and a transform to canvas space. A layout
 * is found by recursion: the parent's first, up to a canvas or the window, then this widget's
 * inside it. The layouts are not cached here, so each query follows the current fields and costs a
 * walk up the tree. Drawing uses the same arithmetic with in-between values, while the screen
 * queries add the step from canvas to pixels.
 */
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// A widget tree with no canvas is laid out in window pixels.
UiLayout WindowLayout() {
    return {Affine2{}, Rect{0, 0, float(Screen::width()), float(Screen::height())}};
}

Affine2 CanvasToScreenOf(const Canvas* canvas) {
    if (canvas) return canvas->CanvasToScreen();
    // Flips y: in a window 600 high, y = 0 at the bottom becomes pixel row 600.
    return Affine2{1, 0, 0, -1, 0, float(Screen::height())};
}

}  // namespace

void UiRect::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

void UiRect::SetSize(Vec2 size) {
    UiLayout parent = ParentLayoutOf(gameObject());
    // With anchors 0 and 1 in a parent 400 wide, a width of 300 needs a sizeDelta of -100.
    sizeDelta = {size.x - parent.rect.w * (anchorMax.x - anchorMin.x),
                 size.y - parent.rect.h * (anchorMax.y - anchorMin.y)};
}

UiLayout UiRect::ParentLayoutOf(const GameObject& object) {
    for (const GameObject* o = object.parent(); o; o = o->parent()) {
        // The canvas is tested before the UiRect, so an object with both supplies the canvas's
        // root layout. Ancestors with neither are passed over.
        if (auto* canvas = o->GetComponent<Canvas>()) return canvas->RootLayout();
        if (auto* rect = o->GetComponent<UiRect>()) return rect->Layout();
    }
    return WindowLayout();
}

UiLayout UiRect::Layout() const {
    if (auto* own = gameObject().GetComponent<Canvas>()) return own->RootLayout();
    return LayoutIn(ParentLayoutOf(gameObject()));
}

UiLayout UiRect::LayoutIn(const UiLayout& parent) const {
    return LayoutWith(parent, anchoredPosition, transform().localEulerAngles, transform().localScale);
}

UiLayout UiRect::DrawnLayoutIn(const UiLayout& parent, bool shown) const {
    Transform::Pose drawn = transform().DrawnLocalPose();
    return LayoutWith(parent, DrawnAnchoredPosition(parent.rect, shown), drawn.eulerAngles, drawn.scale);
}

Vec2 UiRect::DrawnAnchoredPosition(const Rect& parent, bool shown) const {
    Vec2 from;
    float alpha = 1;
    if (!drawnPosition_.Between(anchoredPosition, shown, from, alpha)) return anchoredPosition;
    const Vec2 move = anchoredPosition - from;
    if (std::fabs(move.x) > parent.w / 2 || std::fabs(move.y) > parent.h / 2) return anchoredPosition;  // placed
    // Moving from 0 to 10 with alpha 0.25 gives 10 - 7.5 = 2.5.
    return anchoredPosition - move * (1 - alpha);
}

UiLayout UiRect::LayoutWith(const UiLayout& parent, Vec2 position, Vec3 eulerAngles, Vec3 scale) const {
    const Rect& p = parent.rect;
    Vec2 size{p.w * (anchorMax.x - anchorMin.x) + sizeDelta.x, p.h * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    // p.x and p.y are the parent's lower corner in its own space, not zero: a parent 100 wide with
    // a centred pivot starts at -50.
    Vec2 anchorPoint{p.x + p.w * Lerp(anchorMin.x, anchorMax.x, pivot.x),
                     p.y + p.h * Lerp(anchorMin.y, anchorMax.y, pivot.y)};
    // A half turn about x or y mirrors, as it does for scene objects.
    float mirrorX = std::cos(eulerAngles.y * DEG2RAD);
    float mirrorY = std::cos(eulerAngles.x * DEG2RAD);
    Affine2 local = Affine2::TRS(anchorPoint + position, eulerAngles.z, {scale.x * mirrorX, scale.y * mirrorY});
    // The pivot becomes the origin: a width of 200 with pivot 0.25 runs from -50 to 150.
    return {parent.toCanvas * local, Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}};
}

Canvas* UiRect::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Affine2 UiRect::ToScreen() const { return CanvasToScreenOf(canvas()) * Layout().toCanvas; }

std::array<Vec2, 4> UiRect::ScreenCorners() const {
    UiLayout layout = Layout();
    Affine2 m = CanvasToScreenOf(canvas()) * layout.toCanvas;
    const Rect& r = layout.rect;
    return {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.h}), m.Apply({r.x + r.w, r.y + r.h}),
            m.Apply({r.x + r.w, r.y})};
}

Rect UiRect::ScreenRect() const {
    auto c = ScreenCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 UiRect::ScreenCenter() const {
    UiLayout layout = Layout();
    // The centre of the rectangle, which differs from the origin unless the pivot is centred.
    return (CanvasToScreenOf(canvas()) * layout.toCanvas).Apply(layout.rect.center());
}

bool UiRect::ContainsScreenPoint(Vec2 pixels) const {
    UiLayout layout = Layout();
    Affine2 m = CanvasToScreenOf(canvas()) * layout.toCanvas;
    // Taking the point into the widget's space tests a turned widget exactly, where its bounding
    // box would hit too much.
    return layout.rect.Contains(m.Inverse().Apply(pixels));
}

}  // namespace engine
