/*
 * Walks a canvas's object tree depth first and lists its enabled graphics with the layout, group
 * state and clip that apply to each. CollectGraphics seeds the walk with the canvas's root layout
 * and no clip, and Visit narrows these on the way down. Each call works on its own copies, so what
 * one child changes never reaches its siblings.
 */
#include "engine/ui/UiTree.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiClip.h"
#include "engine/ui/UiGraphic.h"

namespace engine {
namespace {

// `isRoot`: the canvas object itself, whose rectangle is the window whatever
// its own UiRect says.
// The rectangle `layout` covers on the canvas, as an upright box.
Rect CanvasBounds(const UiLayout& layout) {
    // A turned rectangle gives its larger enclosing box: a 10 by 10 square at 45 degrees becomes
    // about 14.1 by 14.1.
    const Rect& r = layout.rect;
    const Affine2& m = layout.toCanvas;
    Vec2 corners[4] = {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.h}), m.Apply({r.x + r.w, r.y + r.h}),
                       m.Apply({r.x + r.w, r.y})};
    return Rect::Bounds(corners);
}

void Visit(const GameObject& object, const UiLayout& parentLayout, UiGroupState group, Rect clip, bool isRoot,
           bool asDrawn, std::vector<UiTreeItem>& out) {
    UiLayout layout = parentLayout;
    const UiRect* rect = nullptr;
    bool clips = false;
    // Groups and clips are gathered before anything is laid out or listed, so they also cover
    // graphics that come earlier among the components.
    for (auto& c : object.components()) {
        const Component* component = c.get();
        if (!rect && !isRoot) rect = dynamic_cast<const UiRect*>(component);
        if (auto* g = dynamic_cast<const UiGroup*>(component); g && g->enabled())
            group = asDrawn ? group.Inside(*g, g->DrawnAlpha()) : group.Inside(*g);
        if (auto* k = dynamic_cast<const UiClip*>(component); k && k->enabled()) clips = true;
    }
    if (rect) layout = asDrawn ? rect->DrawnLayoutIn(parentLayout, group.alpha > 0) : rect->LayoutIn(parentLayout);
    if (clips) clip = Rect::Intersection(clip, CanvasBounds(layout));
    for (auto& c : object.components()) {
        auto* graphic = dynamic_cast<UiGraphic*>(c.get());
        if (graphic && graphic->enabled()) out.push_back({graphic, layout, group, clip});
    }
    for (const GameObject* child : object.children()) {
        // activeSelf is enough here, since the root was checked in its hierarchy and inactive
        // branches are not entered.
        if (!child->activeSelf() || child->destroyed() || child->GetComponent<Canvas>()) continue;
        Visit(*child, layout, group, clip, false, asDrawn, out);
    }
}

}  // namespace

void CollectGraphics(const Canvas& canvas, std::vector<UiTreeItem>& out, bool asDrawn) {
    const GameObject& root = canvas.gameObject();
    if (!root.activeInHierarchy()) return;
    // Groups above the canvas still apply to it.
    UiGroupState outside;
    if (root.parent()) outside = UiGroup::StateOf(*root.parent());
    Visit(root, canvas.RootLayout(), outside, UNCLIPPED, true, asDrawn, out);
}

}  // namespace engine
