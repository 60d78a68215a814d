#pragma once
#include <vector>

#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;
class UiGraphic;

// A graphic of a canvas as it stands at this moment.
struct UiTreeItem {
    UiGraphic* graphic;
    UiLayout layout;
    UiGroupState group;
    Rect clip = UNCLIPPED;  // canvas space: only this part of the graphic shows (UiClip)
};

// Appends the enabled graphics on active objects of the canvas's tree in
// drawing order: a parent before its children, earlier siblings before later
// ones (so later items are drawn on top). Canvases further down are skipped;
// they are trees of their own. `asDrawn` lays them out as the frame being
// drawn shows them (see UiRect::DrawnLayoutIn); otherwise as they are.
void CollectGraphics(const Canvas& canvas, std::vector<UiTreeItem>& out, bool asDrawn = false);

}  // namespace engine
