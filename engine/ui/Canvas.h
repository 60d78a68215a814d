#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/RenderQueue.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTree.h"

namespace engine {

enum class CanvasScaleMode {
    // The smaller of the two scales, so the whole reference area always fits;
    // the window's longer side gets extra room (a taller phone shows more height).
    Fit,
    // A blend of matching the width (0) and matching the height (1), taken in
    // log space so that 0.5 treats a window twice as wide like one half as tall.
    MatchWidthOrHeight,
};

// The root of a widget tree. Its rectangle is the whole window, measured in
// canvas units: the reference resolution (portrait 1080 x 1920) scaled to the
// window's size from engine::Screen. Canvas space has its origin at the
// window's bottom-left and y up.
//
// Between canvases, the higher sortingOrder is drawn on top and hit first;
// with equal orders the one created later is on top. A canvas below another
// canvas is a separate tree: its parent's walk skips it.
//
// With a renderer running, the canvas puts its widgets into the overlay layer
// every frame (see Draw); headless, nothing is drawn and the layout and hit
// testing work the same.
class Canvas : public Component, public Drawable {
public:
    ~Canvas() override;

    Vec2 referenceResolution{1080, 1920};
    CanvasScaleMode scaleMode = CanvasScaleMode::Fit;
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    float scaleFactor() const;    // window pixels per canvas unit
    Vec2 size() const;            // the window in canvas units
    UiLayout RootLayout() const;  // the window inside its safe area (Screen::safeInsets), in canvas space
    Affine2 CanvasToScreen() const;
    Vec2 ScreenToCanvas(Vec2 pixels) const;

    // Enabled canvases on active objects, the top one first.
    static std::vector<Canvas*> FrontToBack();
    static void FrontToBack(std::vector<Canvas*>& out);  // into a kept buffer

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Draw(RenderQueue& queue) override;

    // Window pixels per canvas unit for a window of this size.
    static float ScaleFor(Vec2 window, Vec2 reference, CanvasScaleMode mode, float match);

private:
    std::vector<UiTreeItem> drawList_;  // kept to reuse its memory every frame
};

}  // namespace engine
