#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/PerRun.h"
#include "engine/Runtime.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/Font.h"

namespace engine {
namespace {

// Canvases in creation order.
std::vector<Canvas*>& Created() {
    static PerRun<std::vector<Canvas*>> canvases;
    return *canvases;
}

}  // namespace

float Canvas::ScaleFor(Vec2 window, Vec2 reference, CanvasScaleMode mode, float match) {
    if (reference.x <= 0 || reference.y <= 0) return 1;
    float sx = window.x / reference.x, sy = window.y / reference.y;
    if (mode == CanvasScaleMode::Fit) return std::min(sx, sy);
    float t = Clamp01(match);
    return std::exp2(Lerp(std::log2(sx), std::log2(sy), t));
}

float Canvas::scaleFactor() const {
    return ScaleFor({float(Screen::width()), float(Screen::height())}, referenceResolution, scaleMode,
                    matchWidthOrHeight);
}

Vec2 Canvas::size() const {
    float s = scaleFactor();
    return {float(Screen::width()) / s, float(Screen::height()) / s};
}

UiLayout Canvas::RootLayout() const {
    Vec2 s = size();
    // Inside the safe area; canvas space has y up, so the bottom inset moves the origin.
    Screen::Insets in = Screen::safeInsets();
    float k = 1.0f / scaleFactor();
    float left = float(in.left) * k, right = float(in.right) * k;
    float top = float(in.top) * k, bottom = float(in.bottom) * k;
    float w = std::max(0.0f, s.x - left - right), h = std::max(0.0f, s.y - top - bottom);
    return {Affine2{}, Rect{left, bottom, w, h}};
}

Affine2 Canvas::CanvasToScreen() const {
    float s = scaleFactor();
    return {s, 0, 0, -s, 0, float(Screen::height())};
}

Vec2 Canvas::ScreenToCanvas(Vec2 pixels) const {
    float s = scaleFactor();
    return {pixels.x / s, (float(Screen::height()) - pixels.y) / s};
}

std::vector<Canvas*> Canvas::FrontToBack() {
    std::vector<Canvas*> out;
    FrontToBack(out);
    return out;
}

void Canvas::FrontToBack(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Created())
        if (c->isActiveAndEnabled()) out.push_back(c);
    std::reverse(out.begin(), out.end());  // later created on top
    // A stable insertion sort: a handful of canvases, and unlike
    // std::stable_sort it needs no buffer, so a press allocates nothing.
    for (size_t i = 1; i < out.size(); ++i) {
        Canvas* c = out[i];
        size_t j = i;
        for (; j > 0 && out[j - 1]->sortingOrder < c->sortingOrder; --j) out[j] = out[j - 1];
        out[j] = c;
    }
}

void Canvas::OnCreate() { Created().push_back(this); }
void Canvas::OnEnable() { RenderQueue::Register(this); }
void Canvas::OnDisable() { RenderQueue::Unregister(this); }
void Canvas::OnDestroy() {
    RenderQueue::Unregister(this);
    std::erase(Created(), this);
}

Canvas::~Canvas() { std::erase(Created(), this); }

void Canvas::Draw(RenderQueue& queue) {
    CollectGraphics(*this, drawList_, true);
    UiDrawContext context{queue, CanvasToScreen(), sortingOrder};
    for (const UiTreeItem& item : drawList_) {
        context.SetClip(item.clip);
        item.graphic->Draw(context, item.layout, item.group.alpha);
    }
    drawList_.clear();
    // Glyphs first met while drawing are in the atlases now; hand them over once.
    Font::UploadAtlases();
}

}  // namespace engine
