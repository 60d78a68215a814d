#pragma once
#include "engine/Component.h"
#include "engine/ui/DragHandler.h"

namespace engine {

class UiGraphic;
class UiRect;

// A vertical scroll view: its object is the viewport (give it a UiClip so the
// content is cut at its edges, and a graphic so presses between the content's
// widgets still land on it), and `content` a child taller than it. A drag
// anywhere inside moves the content with the finger; let go, it glides on and
// slows down; a mouse wheel turn moves it by `wheelStep`. Past either end the
// content follows the finger less and less and springs back when let go
// (`elastic`), or stops dead at the end (not `elastic`).
//
// The scroll offset is how far the content's top has moved up past the
// viewport's top, in the viewport's own units: 0 shows the top, maxOffset()
// the bottom. The view keeps the content's top edge pinned to its own top
// edge (anchors and pivot at the top; x left as the scene set it) and writes
// the offset to its anchored y. It moves in unscaled time: a level's time
// scale does not slow the menu.
class UiScrollView : public Component, public DragHandler {
public:
    UiRect* content = nullptr;       // set by the scene
    // Optional: a bar under the viewport (not the content) that shows which
    // part is in view. The view sets its height and its place down the
    // viewport (hung from the top); the scene places it across and sizes its
    // width. Hidden when everything fits.
    UiRect* indicator = nullptr;
    float indicatorMinimum = 60;     // the bar's least height, in viewport units
    // Optional: shades over the top and bottom edges, opaque as far as more
    // content lies hidden past that edge (fully once `edgeFadeDistance` is).
    UiGraphic* topEdge = nullptr;
    UiGraphic* bottomEdge = nullptr;
    float edgeFadeDistance = 40;
    bool elastic = true;
    float wheelStep = 120;           // viewport units per notch
    float decelerationRate = 0.135f; // share of the glide's speed left after a second
    float springTime = 0.12f;        // about how long the way back from past an end takes
    static constexpr float STOP_SPEED = 1;  // units per second: slower than this the glide stops

    float offset() const { return offset_; }
    float velocity() const { return velocity_; }
    // How far the content can scroll: its height less the viewport's, or 0.
    float maxOffset() const;
    bool IsDragging() const { return dragging_; }
    // Dragged, gliding, or springing back from past an end.
    bool IsMoving() const;

    // Jumps to an offset (kept within the ends) and stops any glide.
    void ScrollTo(float offset);
    // Jumps so that the top of `child` (anywhere under the content) sits
    // `margin` units below the viewport's top, as far as the ends allow.
    void ScrollToShow(const UiRect& child, float margin);

    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event, Vec2 delta) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnWheel(const WheelInput& wheel) override;

    // Where a drag `past` units beyond an end shows the content: ever less of
    // the way, never as far as a viewport of `extent` units.
    static float RubberBand(float past, float extent);

private:
    float ViewportHeight() const;
    // Window pixels per viewport unit, up the screen.
    float PixelsPerUnit() const;
    void Apply();

    float offset_ = 0;
    float velocity_ = 0;
    float dragStart_ = 0;    // offset when the drag began
    float dragMoved_ = 0;    // the finger's way since, in viewport units, up positive
    float lastOffset_ = 0;   // offset at the last frame, for the drag's speed
    int dragPointer_ = -1;
    bool dragging_ = false;
};

}  // namespace engine
