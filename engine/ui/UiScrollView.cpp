/*
 * Scrolls content inside a viewport through one number, offset_, which rests between 0 (top) and
 * maxOffset() (bottom). Drags, the wheel and ScrollTo set it; once no finger holds it, OnUpdate
 * moves it by glide or spring. Apply then writes it to the content, edge fades and indicator.
 * While dragging_ is set, OnUpdate only measures the finger's speed, which becomes the glide on
 * release.
 */
#include "engine/ui/UiScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"

namespace engine {
namespace {

// A critically damped spring from `current` to `target` that never overshoots.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    // A rational approximation of exp(-x): x = 0.1 gives about 0.905.
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float next = target + (change + temp) * decay;
    // True when the step reached or crossed the target from the side it started on; it then lands
    // there with no speed left.
    if ((target - current > 0) == (next > target)) {
        velocity = 0;
        return target;
    }
    return next;
}

// The length of the image of a unit step up this widget's space.
float VerticalScale(const Affine2& m) { return std::hypot(m.c, m.d); }

}  // namespace

float UiScrollView::RubberBand(float past, float extent) {
    if (extent <= 0 || past <= 0) return 0;
    // Approaches the extent but never reaches it: 100 past an extent of 100 shows as about 35.5.
    return (1 - 1 / (past * 0.55f / extent + 1)) * extent;
}

float UiScrollView::ViewportHeight() const {
    const UiRect* own = gameObject().GetComponent<UiRect>();
    return own ? own->rect().h : 0;
}

float UiScrollView::maxOffset() const {
    if (!content) return 0;
    return std::max(0.0f, content->rect().h - ViewportHeight());
}

bool UiScrollView::IsMoving() const {
    // An offset out of range counts as moving even at zero speed, since OnUpdate still has to
    // bring it back.
    return dragging_ || velocity_ != 0 || offset_ < 0 || offset_ > maxOffset();
}

float UiScrollView::PixelsPerUnit() const {
    const UiRect* own = gameObject().GetComponent<UiRect>();
    return own ? VerticalScale(own->ToScreen()) : 1;
}

void UiScrollView::Apply() {
    if (!content) return;
    // The content hangs from the viewport's top edge by its own top edge.
    content->anchorMin.y = content->anchorMax.y = 1;
    content->pivot.y = 1;
    // y points up, so a larger offset raises the content and shows what lies lower.
    content->anchoredPosition.y = offset_;
    float view = ViewportHeight(), whole = content->rect().h, end = maxOffset();
    float fade = std::max(edgeFadeDistance, 1.0f);
    // With a fade distance of 40, an offset of 10 gives alpha 0.25; at the very top the edge is
    // invisible.
    if (topEdge) topEdge->color.a = Clamp01(offset_ / fade);
    if (bottomEdge) bottomEdge->color.a = Clamp01((end - offset_) / fade);
    if (!indicator) return;
    indicator->gameObject().SetActive(end > 0);
    if (end <= 0) return;
    // A view of 200 over content of 800 gives a height of 50, leaving 150 to travel. The minimum
    // is capped at the view so that the bounds given to clamp stay in order.
    float height = std::clamp(view * view / whole, std::min(indicatorMinimum, view), view);
    indicator->anchorMin.y = indicator->anchorMax.y = 1;
    indicator->pivot.y = 1;
    indicator->sizeDelta.y = height;
    indicator->anchoredPosition.y = -(view - height) * std::clamp(offset_ / end, 0.0f, 1.0f);
}

void UiScrollView::ScrollTo(float offset) {
    offset_ = std::clamp(offset, 0.0f, maxOffset());
    velocity_ = 0;
    if (dragging_) {  // the finger carries on from here
        dragStart_ = offset_;
        dragMoved_ = 0;
    }
    // Moved along as well, or the next OnUpdate of a drag would take the jump for finger speed.
    lastOffset_ = offset_;
    Apply();
}

void UiScrollView::ScrollToShow(const UiRect& child, float margin) {
    if (!content) return;
    // Both top edges are compared in canvas space, so the child may be nested at some depth. The
    // current offset shifts both alike and cancels out.
    UiLayout box = content->Layout(), of = child.Layout();
    float contentTop = box.toCanvas.Apply({box.rect.center().x, box.rect.y + box.rect.h}).y;
    float childTop = of.toCanvas.Apply({of.rect.center().x, of.rect.y + of.rect.h}).y;
    const UiRect* own = gameObject().GetComponent<UiRect>();
    float canvasPerUnit = own ? VerticalScale(own->Layout().toCanvas) : 1;
    if (canvasPerUnit <= 0) return;
    ScrollTo((contentTop - childTop) / canvasPerUnit - margin);
}

void UiScrollView::OnCreate() { Apply(); }

void UiScrollView::OnDisable() {
    // If this stayed set, OnBeginDrag would refuse the next drag.
    dragging_ = false;
    dragPointer_ = -1;
    velocity_ = 0;
}

void UiScrollView::OnBeginDrag(const PointerEvent& event) {
    if (dragging_ || !UiGroup::StateOf(gameObject()).interactable) return;
    dragging_ = true;
    dragPointer_ = event.pointerId;
    dragStart_ = offset_;
    dragMoved_ = 0;
    lastOffset_ = offset_;
    velocity_ = 0;  // a finger put down catches a glide
}

void UiScrollView::OnDrag(const PointerEvent& event, Vec2 delta) {
    if (!dragging_ || event.pointerId != dragPointer_) return;
    float pixels = PixelsPerUnit();
    if (pixels <= 0) return;
    // Pixels become units: at 2 pixels per unit, a delta of -30 adds 15.
    dragMoved_ += -delta.y / pixels;  // the finger going up takes the content up
    // The raw distance is summed apart from offset_, so the band applies to the whole pull and a
    // finger coming back retraces it.
    float wanted = dragStart_ + dragMoved_, end = maxOffset();
    if (!elastic) offset_ = std::clamp(wanted, 0.0f, end);
    else if (wanted < 0) offset_ = -RubberBand(-wanted, ViewportHeight());
    else if (wanted > end) offset_ = end + RubberBand(wanted - end, ViewportHeight());
    else offset_ = wanted;
    Apply();
}

void UiScrollView::OnEndDrag(const PointerEvent& event) {
    if (!dragging_ || event.pointerId != dragPointer_) return;
    dragging_ = false;
    dragPointer_ = -1;
    // The glide keeps the speed the drag had over its last frames.
}

void UiScrollView::OnWheel(const WheelInput& wheel) {
    if (dragging_ || !UiGroup::StateOf(gameObject()).interactable) return;
    // ScrollTo clamps and stops any glide, so the wheel never pulls past an end.
    ScrollTo(offset_ - wheel.notches * wheelStep);
}

void UiScrollView::OnUpdate() {
    float dt = Time::unscaledDeltaTime();
    if (dt <= 0 || !content) return;
    if (dragging_) {
        // The speed of the finger, smoothed over about the last twentieth of a second.
        float now = (offset_ - lastOffset_) / dt;
        // The weight depends on dt, to smooth alike at any frame rate: 0.05 s gives about 0.63 to
        // the new speed.
        velocity_ = Lerp(velocity_, now, 1 - std::exp(-dt / 0.05f));
        lastOffset_ = offset_;
        return;
    }
    float end = maxOffset();
    if (offset_ < 0 || offset_ > end) {
        float edge = offset_ < 0 ? 0 : end;
        if (elastic) {
            // Starts from the release speed, so a flick may carry further out before it returns.
            offset_ = SmoothDamp(offset_, edge, velocity_, springTime, dt);
            if (std::fabs(offset_ - edge) < 0.5f) {
                offset_ = edge;
                velocity_ = 0;
            }
        } else {
            offset_ = edge;
            velocity_ = 0;
        }
    } else if (velocity_ != 0) {
        // The rate is the share of speed left after one second, however many frames that takes.
        velocity_ *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity_) < STOP_SPEED) velocity_ = 0;
        offset_ += velocity_ * dt;
        // An elastic view may run past the end here; the spring branch takes over at the next
        // update.
        if (!elastic && (offset_ < 0 || offset_ > end)) {
            offset_ = std::clamp(offset_, 0.0f, end);
            velocity_ = 0;
        }
    }
    lastOffset_ = offset_;
    Apply();
}

}  // namespace engine
