#pragma once
#include <vector>

#include "engine/Math.h"
#include "engine/render/Rect.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
// Where the fill starts: Left/Right for horizontal fills, Bottom/Top for
// vertical ones, and the side a radial fill's sweep starts from.
enum class FillOrigin { Left, Right, Bottom, Top };

// A piece of a partly filled picture, in the widget's own space (y up).
// corners are where the top-left, top-right, bottom-right and bottom-left of
// the piece's texture region `uv` land. A triangle repeats its third corner as
// the fourth: the picture is mapped through corners 0-1-2 and the quad's other
// half (0-2-3) has no area.
struct FillPiece {
    Vec2 corners[4];
    Rect uv;
    bool triangle = false;
    float Area() const;
};

// Cuts the picture `rect` (own space, y up) with texture region `uv` (v down
// from the top row) to the filled part. amount is clamped to 0..1; at 1 (or
// with FillMethod::None) the whole picture is one piece, at 0 nothing.
// Radial fills sweep about the centre, a quarter of the amount per quarter of
// the rectangle (0.125 reaches its diagonal), clockwise or not; they are cut
// into rectangles and right triangles, so the picture is never distorted.
void BuildFill(const Rect& rect, const Rect& uv, FillMethod method, float amount, FillOrigin origin, bool clockwise,
               std::vector<FillPiece>& out);

}  // namespace engine
