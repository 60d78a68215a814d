#pragma once
#include <array>

#include "engine/Component.h"
#include "engine/DrawnValue.h"
#include "engine/Math.h"
#include "engine/render/Rect.h"

namespace engine {

class Canvas;

// Where a widget's rectangle sits: `rect` is in the widget's own space (canvas
// units, y up, the pivot at the origin) and `toCanvas` takes that space to
// canvas space (origin at the window's bottom-left, y up, canvas units).
struct UiLayout {
    Affine2 toCanvas;
    Rect rect;
};

// The rectangle of a widget, laid out inside its parent's rectangle:
//   - anchorMin/anchorMax are fractions of the parent's rectangle (0, 0 its
//     bottom-left, 1, 1 its top-right); equal anchors pin the widget to a
//     point, spread anchors stretch it with the parent;
//   - size = parent size * (anchorMax - anchorMin) + sizeDelta;
//   - pivot is the point of the widget (0..1 over its own rectangle) that sits
//     at anchoredPosition, measured from the anchors' point at that fraction;
//   - rotation about z and scale come from the object's transform, about the
//     pivot (pop-in animations scale widgets); its local position is not used.
// The parent is the nearest ancestor with a UiRect, or the canvas, whose
// rectangle is the whole window. Screen results are in window pixels with the
// origin at the top-left, y down, like pointer positions.
class UiRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // Fills the parent: anchors at its corners, no offset, no extra size.
    void Stretch();
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min; anchorMax = max; }
    // Changes sizeDelta so that the size becomes `size` with the current anchors.
    void SetSize(Vec2 size);

    Vec2 size() const { Rect r = rect(); return {r.w, r.h}; }
    Rect rect() const { return Layout().rect; }   // own space, canvas units
    UiLayout Layout() const;
    // This rectangle placed inside a parent whose layout is known.
    UiLayout LayoutIn(const UiLayout& parent) const;
    // The same as drawn: placed, turned and scaled as far as the frame lies
    // between the last two steps (a pop-in grows, a page slides in smoothly
    // at any display rate). For the picture only; pointers hit the layout as
    // it is. `shown`: this frame shows the widget. Its anchored position as
    // the step before ended is the one the frames of that step showed, so a
    // widget hidden then, and a move of more than half its parent in a step,
    // is a placement, drawn where it is.
    UiLayout DrawnLayoutIn(const UiLayout& parent, bool shown = true) const;
    Canvas* canvas() const;                       // nearest canvas at or above, if any

    // Corners in window pixels: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec2, 4> ScreenCorners() const;
    Rect ScreenRect() const;                      // bounding box of the corners
    Vec2 ScreenCenter() const;
    bool ContainsScreenPoint(Vec2 pixels) const;
    Affine2 ToScreen() const;                     // own space -> window pixels

    // The layout of the space a widget under `object` is laid out in.
    static UiLayout ParentLayoutOf(const GameObject& object);

private:
    UiLayout LayoutWith(const UiLayout& parent, Vec2 position, Vec3 eulerAngles, Vec3 scale) const;
    Vec2 DrawnAnchoredPosition(const Rect& parent, bool shown) const;

    DrawnValue<Vec2> drawnPosition_;
};

}  // namespace engine
