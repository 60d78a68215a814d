/*
 * Turns a fill amount into rectangles and right triangles that together cover the filled part of a
 * picture. BuildFill settles the full and empty cases, cuts straight fills itself and leaves
 * sweeps to AddRadial. Both end in AddRect and AddRightTriangle, which drop pieces without area
 * and append the others to `out`; what was there before stays. All of them take texture
 * coordinates from one UvMap, so a cut piece shows what the whole picture would show at that
 * place.
 */
#include "engine/ui/ImageFill.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Maps the widget's own space onto the picture's texture region.
struct UvMap {
    Rect rect, uv;
    float U(float x) const { return uv.x + (rect.w != 0 ? (x - rect.x) / rect.w : 0) * uv.w; }
    // Flipped because y runs up and v down: in a rectangle from y 0 to 100, y 25 lands three
    // quarters down the region. A rectangle without height gives uv.y instead of dividing by zero.
    float V(float y) const { return uv.y + (rect.h != 0 ? 1 - (y - rect.y) / rect.h : 0) * uv.h; }
};

void AddRect(const UvMap& m, float x0, float y0, float x1, float y1, std::vector<FillPiece>& out) {
    // Radial quarters pass their corners in whatever order their directions point, so they are
    // sorted here.
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    if (x1 - x0 <= 0 || y1 - y0 <= 0) return;
    FillPiece p;
    p.corners[0] = {x0, y1};
    p.corners[1] = {x1, y1};
    p.corners[2] = {x1, y0};
    p.corners[3] = {x0, y0};
    p.uv = {m.U(x0), m.V(y1), m.U(x1) - m.U(x0), m.V(y0) - m.V(y1)};
    out.push_back(p);
}

// A right triangle whose legs run along the axes: p0-p1 horizontal, p1-p2 vertical.
void AddRightTriangle(const UvMap& m, Vec2 p0, Vec2 p1, Vec2 p2, std::vector<FillPiece>& out) {
    if (std::fabs(p1.x - p0.x) <= 0 || std::fabs(p2.y - p1.y) <= 0) return;
    FillPiece p;
    p.corners[0] = p0;
    p.corners[1] = p1;
    p.corners[2] = p2;
    p.corners[3] = p2;
    // The size may be negative: a triangle running left from p0 gets a mirrored region, which
    // keeps the first corner tied to p0's texture point.
    p.uv = {m.U(p0.x), m.V(p0.y), m.U(p1.x) - m.U(p0.x), m.V(p2.y) - m.V(p1.y)};
    p.triangle = true;
    out.push_back(p);
}

Vec2 StartDirection(FillOrigin origin) {
    switch (origin) {
        case FillOrigin::Left: return {-1, 0};
        case FillOrigin::Right: return {1, 0};
        case FillOrigin::Bottom: return {0, -1};
        case FillOrigin::Top: return {0, 1};
    }
    // Reached only by a value outside the enum.
    return {0, 1};
}

// Quarter turns keep the axis directions exact.
Vec2 QuarterTurn(Vec2 v, bool clockwise) { return clockwise ? Vec2{v.y, -v.x} : Vec2{-v.y, v.x}; }

// Goes round the rectangle a quarter at a time, each spanned by the edge direction e1 where it
// begins and e2 where it ends. Amount 0.4 gives 1.6 quarters: the first is a whole rectangle, the
// second is filled to 0.6, and the third stops the loop.
void AddRadial(const UvMap& m, float amount, FillOrigin origin, bool clockwise, std::vector<FillPiece>& out) {
    const Rect& r = m.rect;
    Vec2 center = r.center();
    Vec2 half{r.w / 2, r.h / 2};
    // A point of a quarter, given as (a, b) along its two edge directions, in own space.
    auto at = [&](Vec2 e1, Vec2 e2, float a, float b) {
        return Vec2{center.x + (e1.x * a + e2.x * b) * half.x, center.y + (e1.y * a + e2.y * b) * half.y};
    };
    Vec2 e1 = StartDirection(origin);
    for (int quarter = 0; quarter < 4; ++quarter, e1 = QuarterTurn(e1, clockwise)) {
        Vec2 e2 = QuarterTurn(e1, clockwise);
        float f = std::clamp(amount * 4 - float(quarter), 0.0f, 1.0f);
        if (f <= 0) break;
        // Full quarters are taken out before the tangent, which grows without bound towards a
        // right angle.
        if (f >= 1) {
            Vec2 a = at(e1, e2, 0, 0), b = at(e1, e2, 1, 1);
            AddRect(m, a.x, a.y, b.x, b.y, out);
            continue;
        }
        // The filled part is {b <= a * tan(angle)} inside the quarter.
        float t = std::tan(f * PI / 2);
        Vec2 c = at(e1, e2, 0, 0);
        Vec2 q, h;  // q: the right-angle corner; h: where the sweep's edge meets the border
        if (t <= 1) {
            q = at(e1, e2, 1, 0);
            h = at(e1, e2, 1, t);
        } else {
            // Past the diagonal the sweep's edge meets the far side, at a = 1 / t. For f = 0.6, t
            // is about 1.38 and a about 0.73: a rectangle covers 0.73 to 1 along e1, and the
            // triangle fills the rest up to the edge.
            float a = 1 / t;
            Vec2 r0 = at(e1, e2, a, 0), r1 = at(e1, e2, 1, 1);
            AddRect(m, r0.x, r0.y, r1.x, r1.y, out);
            q = r0;
            h = at(e1, e2, a, 1);
        }
        // Leg c-q runs along e1, leg q-h along e2: order them horizontal first.
        if (e1.y == 0) AddRightTriangle(m, c, q, h, out);
        else AddRightTriangle(m, h, q, c, out);
    }
}

}  // namespace

float FillPiece::Area() const {
    // Half the cross product, made positive because a piece's corners may run either way round.
    auto tri = [](Vec2 a, Vec2 b, Vec2 c) { return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2; };
    float area = tri(corners[0], corners[1], corners[2]);
    if (!triangle) area += tri(corners[0], corners[2], corners[3]);
    return area;
}

void BuildFill(const Rect& rect, const Rect& uv, FillMethod method, float amount, FillOrigin origin, bool clockwise,
               std::vector<FillPiece>& out) {
    UvMap m{rect, uv};
    amount = Clamp01(amount);
    // Tested before the empty case, so FillMethod::None shows the whole picture even at amount 0.
    if (method == FillMethod::None || amount >= 1) {
        AddRect(m, rect.x, rect.y, rect.x + rect.w, rect.y + rect.h, out);
        return;
    }
    if (amount <= 0) return;
    switch (method) {
        case FillMethod::Horizontal:
            // Any origin but Right fills from the left. From the right, a quarter of a rectangle
            // at x 10 and 200 wide runs from 160 to 210.
            if (origin == FillOrigin::Right) AddRect(m, rect.x + rect.w * (1 - amount), rect.y, rect.x + rect.w, rect.y + rect.h, out);
            else AddRect(m, rect.x, rect.y, rect.x + rect.w * amount, rect.y + rect.h, out);
            break;
        case FillMethod::Vertical:
            if (origin == FillOrigin::Top) AddRect(m, rect.x, rect.y + rect.h * (1 - amount), rect.x + rect.w, rect.y + rect.h, out);
            else AddRect(m, rect.x, rect.y, rect.x + rect.w, rect.y + rect.h * amount, out);
            break;
        case FillMethod::Radial360:
            AddRadial(m, amount, origin, clockwise, out);
            break;
        case FillMethod::None:
            break;
    }
}

}  // namespace engine
