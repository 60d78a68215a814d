#include "engine/art/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

using Op = PathSegment::Op;

// Curves are cut into straight pieces no further than this from the curve.
constexpr float FLATNESS = 0.1f;  // device pixels

// Whole pixel of a coordinate, held within [lo, hi]; a coordinate thrown
// far off (or not a number) by an extreme transform lands on the edge.
int ToPixel(float v, int lo, int hi) {
    if (!(v > float(lo))) return lo;
    if (!(v < float(hi))) return hi;
    return int(v);
}
int FloorPixel(float v, int lo, int hi) { return ToPixel(std::floor(v), lo, hi); }
int CeilPixel(float v, int lo, int hi) { return ToPixel(std::ceil(v), lo, hi); }

// Premultiplied float RGBA, so layers and shapes blend without rounding.
struct Canvas {
    int width = 0, height = 0;
    std::vector<float> rgba;
    Canvas(int w, int h) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 0.0f) {}
};

struct Contour {
    std::vector<Vec2> points;
    bool closed = false;
};

// Coverage (0..1) over a rectangle of the canvas.
struct Mask {
    int x0 = 0, y0 = 0, width = 0, height = 0;
    std::vector<float> coverage;
    bool empty() const { return width <= 0 || height <= 0; }
};

void FlattenQuad(std::vector<Vec2>& out, Vec2 p0, Vec2 c, Vec2 p1) {
    float dd = (p0 - c * 2 + p1).Length();
    int n = CeilPixel(std::sqrt(dd / (8 * FLATNESS)), 1, 200);
    for (int i = 1; i <= n; ++i) {
        float t = float(i) / float(n), u = 1 - t;
        out.push_back(p0 * (u * u) + c * (2 * u * t) + p1 * (t * t));
    }
}

void FlattenCubic(std::vector<Vec2>& out, Vec2 p0, Vec2 c1, Vec2 c2, Vec2 p1) {
    float dd = std::max((p0 - c1 * 2 + c2).Length(), (c1 - c2 * 2 + p1).Length());
    int n = CeilPixel(std::sqrt(0.75f * dd / FLATNESS), 1, 200);
    for (int i = 1; i <= n; ++i) {
        float t = float(i) / float(n), u = 1 - t;
        out.push_back(p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p1 * (t * t * t));
    }
}

std::vector<Contour> Flatten(const std::vector<PathSegment>& path, const Affine2& m) {
    std::vector<Contour> contours;
    Vec2 pen;
    for (const PathSegment& s : path) {
        if (s.op == Op::Move) {
            contours.push_back({});
            pen = m.Apply(s.p[0]);
            contours.back().points.push_back(pen);
            continue;
        }
        if (contours.empty()) contours.push_back({{pen}, false});
        Contour& c = contours.back();
        switch (s.op) {
            case Op::Line: pen = m.Apply(s.p[0]); c.points.push_back(pen); break;
            case Op::Quad: FlattenQuad(c.points, pen, m.Apply(s.p[0]), m.Apply(s.p[1])); pen = c.points.back(); break;
            case Op::Cubic:
                FlattenCubic(c.points, pen, m.Apply(s.p[0]), m.Apply(s.p[1]), m.Apply(s.p[2]));
                pen = c.points.back();
                break;
            case Op::Close:
                c.closed = true;
                pen = c.points.front();
                break;
            case Op::Move: break;
        }
    }
    return contours;
}

// Bounding box of the contours grown by `margin`, clipped to the canvas.
Mask EmptyMaskAround(const std::vector<Contour>& contours, float margin, int width, int height) {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (auto& c : contours)
        for (Vec2 p : c.points) {
            minX = std::min(minX, p.x); maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y); maxY = std::max(maxY, p.y);
        }
    Mask mask;
    if (minX > maxX) return mask;
    int x0 = FloorPixel(minX - margin, 0, width);
    int y0 = FloorPixel(minY - margin, 0, height);
    int x1 = CeilPixel(maxX + margin, 0, width);
    int y1 = CeilPixel(maxY + margin, 0, height);
    if (x1 <= x0 || y1 <= y0) return mask;
    mask.x0 = x0; mask.y0 = y0; mask.width = x1 - x0; mask.height = y1 - y0;
    mask.coverage.assign(size_t(mask.width) * size_t(mask.height), 0.0f);
    return mask;
}

// Adds the signed area that the edge p0-p1 sweeps to the left of it in each
// pixel; a running sum along each row then gives the coverage. x must lie
// within [0, width], where width = stride - 2 (a row has a spare cell past
// each side's last pixel); rows outside [0, height) are skipped.
void AccumulateEdge(std::vector<float>& acc, int stride, int height, Vec2 p0, Vec2 p1) {
    if (p0.y == p1.y) return;
    float dir = 1;
    if (p0.y > p1.y) { std::swap(p0, p1); dir = -1; }
    float dxdy = (p1.x - p0.x) / (p1.y - p0.y);
    float x = p0.x;
    if (p0.y < 0) x -= p0.y * dxdy;
    // Stepping row by row rounds, and on an edge all but flat the slope is
    // huge or infinite (a step of 0 rows then gives NaN): keep x between the
    // edge's ends and inside the row, or the sums land past it.
    const float lo = std::max(std::min(p0.x, p1.x), 0.0f);
    const float hi = std::min(std::max(p0.x, p1.x), float(stride - 2));
    auto inside = [&](float v) {
        if (!(v > lo)) return lo;  // a NaN too
        return std::min(v, hi);
    };
    x = inside(x);
    int yStart = std::max(0, int(std::floor(p0.y)));
    int yEnd = std::min(height, int(std::ceil(p1.y)));
    for (int y = yStart; y < yEnd; ++y) {
        float* row = &acc[size_t(y) * size_t(stride)];
        float dy = std::min(float(y + 1), p1.y) - std::max(float(y), p0.y);
        float xNext = inside(x + dxdy * dy);
        float d = dy * dir;
        float x0 = std::min(x, xNext), x1 = std::max(x, xNext);
        float x0Floor = std::floor(x0);
        int x0i = int(x0Floor);
        float x1Ceil = std::ceil(x1);
        int x1i = int(x1Ceil);
        if (x1i <= x0i + 1) {
            float middle = 0.5f * (x + xNext) - x0Floor;
            row[x0i] += d - d * middle;
            row[x0i + 1] += d * middle;
        } else {
            float s = 1.0f / (x1 - x0);
            float x0f = x0 - x0Floor;
            float a0 = 0.5f * s * (1 - x0f) * (1 - x0f);
            float x1f = x1 - x1Ceil + 1;
            float aEnd = 0.5f * s * x1f * x1f;
            row[x0i] += d * a0;
            if (x1i == x0i + 2) {
                row[x0i + 1] += d * (1 - a0 - aEnd);
            } else {
                float a1 = s * (1.5f - x0f);
                row[x0i + 1] += d * (a1 - a0);
                for (int xi = x0i + 2; xi < x1i - 1; ++xi) row[xi] += d * s;
                float a2 = a1 + float(x1i - x0i - 3) * s;
                row[x1i - 1] += d * (1 - a2 - aEnd);
            }
            row[x1i] += d * aEnd;
        }
        x = xNext;
    }
}

// Edges left of the mask act as if they ran along its left side, and edges
// right of it do not matter: cut the edge where it crosses either side and
// press the outer pieces onto that side. Above and below, it is simply cut.
void AccumulateClipped(std::vector<float>& acc, int stride, int width, int height, Vec2 a, Vec2 b) {
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return;
    // Only the rows of the mask take anything from an edge: keep the part
    // between its top and bottom.
    float h = float(height);
    if ((a.y <= 0 && b.y <= 0) || (a.y >= h && b.y >= h) || a.y == b.y) return;
    bool upward = a.y > b.y;  // the edge's direction carries its winding: kept below
    if (upward) std::swap(a, b);
    auto atY = [&](float y) { return Lerp(a, b, (y - a.y) / (b.y - a.y)); };
    Vec2 top = a.y < 0 ? atY(0) : a;
    Vec2 bottom = b.y > h ? atY(h) : b;
    top.y = std::max(top.y, 0.0f);
    bottom.y = std::min(bottom.y, h);
    a = top;
    b = bottom;

    float w = float(width);
    Vec2 pieces[4] = {a};
    int count = 1;
    auto crossAt = [&](float x) {
        if ((a.x < x && b.x > x) || (a.x > x && b.x < x)) return (x - a.x) / (b.x - a.x);
        return -1.0f;
    };
    float t0 = crossAt(0), t1 = crossAt(w);
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > 0) pieces[count++] = Lerp(a, b, t0);
    if (t1 > 0 && t1 != t0) pieces[count++] = Lerp(a, b, t1);
    pieces[count++] = b;
    for (int i = 0; i + 1 < count; ++i) {
        Vec2 p = pieces[i], q = pieces[i + 1];
        p.x = std::clamp(p.x, 0.0f, w);
        q.x = std::clamp(q.x, 0.0f, w);
        if (upward) AccumulateEdge(acc, stride, height, q, p);
        else AccumulateEdge(acc, stride, height, p, q);
    }
}

Mask FillMask(const std::vector<Contour>& contours, int width, int height) {
    Mask mask = EmptyMaskAround(contours, 0, width, height);
    if (mask.empty()) return mask;
    int stride = mask.width + 2;
    std::vector<float> acc(size_t(stride) * size_t(mask.height), 0.0f);
    Vec2 origin{float(mask.x0), float(mask.y0)};
    for (auto& c : contours) {
        size_t n = c.points.size();
        if (n < 2) continue;
        for (size_t i = 0; i < n; ++i)  // every filled outline is closed
            AccumulateClipped(acc, stride, mask.width, mask.height, c.points[i] - origin,
                              c.points[(i + 1) % n] - origin);
    }
    for (int y = 0; y < mask.height; ++y) {
        const float* row = &acc[size_t(y) * size_t(stride)];
        float* out = &mask.coverage[size_t(y) * size_t(mask.width)];
        float sum = 0;
        for (int x = 0; x < mask.width; ++x) {
            sum += row[x];
            out[x] = std::min(1.0f, std::fabs(sum));
        }
    }
    return mask;
}

float DistanceSquaredToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a, ap = p - a;
    float len2 = ab.Dot(ab);
    float t = len2 > 0 ? std::clamp(ap.Dot(ab) / len2, 0.0f, 1.0f) : 0.0f;
    Vec2 d = ap - ab * t;
    return d.Dot(d);
}

// A stroke covers what lies within half its width of the outline; a pixel's
// coverage falls off over one pixel across that distance.
Mask StrokeMask(const std::vector<Contour>& contours, float halfWidth, int width, int height) {
    float margin = halfWidth + 1;
    Mask mask = EmptyMaskAround(contours, margin, width, height);
    if (mask.empty()) return mask;
    float reach = halfWidth + 0.5f;
    std::vector<float> best(mask.coverage.size(), reach * reach);
    auto segment = [&](Vec2 a, Vec2 b) {
        int y0 = FloorPixel(std::min(a.y, b.y) - margin, mask.y0, mask.y0 + mask.height);
        int y1 = CeilPixel(std::max(a.y, b.y) + margin, mask.y0, mask.y0 + mask.height);
        Vec2 ab = b - a;
        for (int y = y0; y < y1; ++y) {
            // Only the part of the segment within `margin` of this row can
            // reach it: look no further sideways than that part does.
            float py = float(y) + 0.5f;
            float lo = 0, hi = 1;
            if (std::fabs(ab.y) > 1e-6f) {
                lo = (py - margin - a.y) / ab.y;
                hi = (py + margin - a.y) / ab.y;
                if (lo > hi) std::swap(lo, hi);
                lo = std::max(lo, 0.0f);
                hi = std::min(hi, 1.0f);
                if (lo > hi) continue;
            }
            float xa = a.x + ab.x * lo, xb = a.x + ab.x * hi;
            int x0 = FloorPixel(std::min(xa, xb) - margin, mask.x0, mask.x0 + mask.width);
            int x1 = CeilPixel(std::max(xa, xb) + margin, mask.x0, mask.x0 + mask.width);
            float* row = &best[size_t(y - mask.y0) * size_t(mask.width)];
            for (int x = x0; x < x1; ++x) {
                float d2 = DistanceSquaredToSegment({float(x) + 0.5f, py}, a, b);
                float& slot = row[x - mask.x0];
                if (d2 < slot) slot = d2;
            }
        }
    };
    for (auto& c : contours) {
        size_t n = c.points.size();
        if (n == 1) segment(c.points[0], c.points[0]);
        for (size_t i = 0; i + 1 < n; ++i) segment(c.points[i], c.points[i + 1]);
        if (c.closed && n > 2) segment(c.points[n - 1], c.points[0]);
    }
    float far = reach * reach;
    for (size_t i = 0; i < best.size(); ++i)
        if (best[i] < far) mask.coverage[i] = std::clamp(reach - std::sqrt(best[i]), 0.0f, 1.0f);
    return mask;
}

// Paints the mask onto the canvas. Gradients are evaluated in the shape's
// own space, through the inverse of its transform.
void Composite(const Mask& mask, const Paint& paint, const Affine2& toUser, float opacity, bool erase,
               Canvas& canvas) {
    if (mask.empty()) return;
    const Gradient* g = paint.kind == Paint::Kind::Gradient ? paint.gradient.get() : nullptr;
    Vec2 axis;
    float axisLen2 = 1;
    if (g && g->kind == Gradient::Kind::Linear) {
        axis = g->to - g->from;
        axisLen2 = std::max(axis.Dot(axis), 1e-12f);
    }
    for (int y = 0; y < mask.height; ++y) {
        int py = mask.y0 + y;
        const float* cov = &mask.coverage[size_t(y) * size_t(mask.width)];
        float* dst = &canvas.rgba[(size_t(py) * size_t(canvas.width) + size_t(mask.x0)) * 4];
        for (int x = 0; x < mask.width; ++x, dst += 4) {
            if (cov[x] <= 0) continue;
            Color c = paint.color;
            if (g) {
                Vec2 p = toUser.Apply({float(mask.x0 + x) + 0.5f, float(py) + 0.5f});
                float t = g->kind == Gradient::Kind::Linear ? (p - g->from).Dot(axis) / axisLen2
                                                            : (p - g->from).Length() / g->radius;
                c = g->At(Clamp01(t));
            }
            float a = c.a * cov[x] * opacity;
            float keep = 1 - a;
            if (erase) {
                for (int k = 0; k < 4; ++k) dst[k] *= keep;
                continue;
            }
            dst[0] = c.r * a + dst[0] * keep;
            dst[1] = c.g * a + dst[1] * keep;
            dst[2] = c.b * a + dst[2] * keep;
            dst[3] = a + dst[3] * keep;
        }
    }
}

void DrawShape(const ArtNode& node, const Affine2& m, float opacity, Canvas& canvas) {
    std::vector<Contour> contours = Flatten(node.path, m);
    Affine2 toUser = m.Inverse();
    if (node.fill.visible())
        Composite(FillMask(contours, canvas.width, canvas.height), node.fill, toUser, opacity, node.erase, canvas);
    if (node.stroke.visible()) {
        float scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
        Mask mask = StrokeMask(contours, 0.5f * node.strokeWidth * scale, canvas.width, canvas.height);
        Composite(mask, node.stroke, toUser, opacity, node.erase, canvas);
    }
}

void DrawNodes(const std::vector<ArtNode>& nodes, const Affine2& parent, float opacity, Canvas& canvas);

// Pixel rectangle [x0, x1) x [y0, y1).
struct Box {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    void Add(Vec2 p, float margin) {
        x0 = std::min(x0, p.x - margin); y0 = std::min(y0, p.y - margin);
        x1 = std::max(x1, p.x + margin); y1 = std::max(y1, p.y + margin);
    }
};

Affine2 Shift(Vec2 by) { return {1, 0, 0, 1, by.x, by.y}; }

// What a node can touch: its outline's control points (a curve stays within
// them) grown by the stroke and a pixel of smoothing.
void AddBounds(const ArtNode& node, const Affine2& parent, Box& box) {
    Affine2 m = parent * node.transform;
    if (node.type == ArtNode::Type::Shape) {
        float margin = 1;
        if (node.stroke.visible()) margin += 0.5f * node.strokeWidth * std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
        for (const PathSegment& s : node.path) {
            int count = s.op == Op::Close ? 0 : s.op == Op::Quad ? 2 : s.op == Op::Cubic ? 3 : 1;
            for (int i = 0; i < count; ++i) box.Add(m.Apply(s.p[i]), margin);
        }
        return;
    }
    for (const ArtNode& child : node.children) AddBounds(child, m, box);
    if (node.hasShadow) {
        Affine2 shadow = parent * Shift(node.shadowOffset) * node.transform;
        for (const ArtNode& child : node.children) AddBounds(child, shadow, box);
    }
}

struct PixelRect { int x = 0, y = 0, width = 0, height = 0; };

PixelRect ClippedBounds(const ArtNode& node, const Affine2& parent, const Canvas& canvas) {
    Box box;
    AddBounds(node, parent, box);
    PixelRect r;
    if (box.x0 > box.x1) return r;
    r.x = FloorPixel(box.x0, 0, canvas.width);
    r.y = FloorPixel(box.y0, 0, canvas.height);
    r.width = CeilPixel(box.x1, 0, canvas.width) - r.x;
    r.height = CeilPixel(box.y1, 0, canvas.height) - r.y;
    return r;
}

// Lays a premultiplied layer over the canvas at (x, y) with the given opacity.
void Blend(const Canvas& layer, int x, int y, float opacity, Canvas& canvas) {
    for (int ly = 0; ly < layer.height; ++ly) {
        const float* src = &layer.rgba[size_t(ly) * size_t(layer.width) * 4];
        float* dst = &canvas.rgba[(size_t(y + ly) * size_t(canvas.width) + size_t(x)) * 4];
        for (int lx = 0; lx < layer.width; ++lx, src += 4, dst += 4) {
            float a = src[3] * opacity;
            if (a <= 0) continue;
            float keep = 1 - a;
            for (int j = 0; j < 3; ++j) dst[j] = src[j] * opacity + dst[j] * keep;
            dst[3] = a + dst[3] * keep;
        }
    }
}

void DrawGroup(const ArtNode& node, const Affine2& parent, float opacity, Canvas& canvas) {
    Affine2 m = parent * node.transform;
    float k = opacity * node.opacity;
    if (k >= 1 && !node.hasShadow) return DrawNodes(node.children, m, 1, canvas);

    // The group is drawn apart, on a layer just its size, and laid on as one
    // picture: its overlapping parts do not show through each other when it
    // fades, and its erasing shapes cut only into itself.
    PixelRect r = ClippedBounds(node, parent, canvas);
    if (r.width <= 0 || r.height <= 0) return;
    Affine2 toLayer = Shift({-float(r.x), -float(r.y)});
    if (node.hasShadow) {
        Canvas shadow(r.width, r.height);
        DrawNodes(node.children, toLayer * parent * Shift(node.shadowOffset) * node.transform, 1, shadow);
        Color c = node.shadowColor;
        for (size_t i = 0; i < shadow.rgba.size(); i += 4) {
            float a = shadow.rgba[i + 3] * c.a;
            shadow.rgba[i + 0] = c.r * a;
            shadow.rgba[i + 1] = c.g * a;
            shadow.rgba[i + 2] = c.b * a;
            shadow.rgba[i + 3] = a;
        }
        Blend(shadow, r.x, r.y, k, canvas);
    }
    Canvas layer(r.width, r.height);
    DrawNodes(node.children, toLayer * m, 1, layer);
    Blend(layer, r.x, r.y, k, canvas);
}

void DrawNode(const ArtNode& node, const Affine2& parent, float opacity, Canvas& canvas) {
    if (node.type == ArtNode::Type::Use)
        throw std::logic_error("line " + std::to_string(node.line) + ": 'use " + node.useName +
                               "' was not resolved before drawing");
    PixelRect r = ClippedBounds(node, parent, canvas);
    if (r.width <= 0 || r.height <= 0) return;  // wholly off the canvas
    switch (node.type) {
        case ArtNode::Type::Shape: DrawShape(node, parent * node.transform, opacity * node.opacity, canvas); break;
        case ArtNode::Type::Group: DrawGroup(node, parent, opacity, canvas); break;
        case ArtNode::Type::Use: break;
    }
}

void DrawNodes(const std::vector<ArtNode>& nodes, const Affine2& parent, float opacity, Canvas& canvas) {
    for (const ArtNode& node : nodes) DrawNode(node, parent, opacity, canvas);
}

// Rounds with an ordered dither: exact levels stay exact, and a soft ramp
// that falls between two levels mixes them instead of showing bands.
constexpr float BAYER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
inline uint8_t ToByte(float v, float threshold) {
    return uint8_t(std::min(255, int(Clamp01(v) * 255.0f + threshold)));  // both positive: truncation floors
}

// Gives fully transparent pixels the mean colour of their drawn side
// neighbours, a few rings deep, keeping them transparent. Each ring takes only
// the pixels beside the one before, so the cost follows the outlines' length.
void BleedColours(Image& image, int rings) {
    int w = image.width, h = image.height;
    std::vector<uint8_t> known(size_t(w) * size_t(h));
    for (size_t i = 0; i < known.size(); ++i) known[i] = image.rgba[i * 4 + 3] > 0;
    auto forNeighbours = [&](size_t i, auto&& visit) {
        int x = int(i % size_t(w)), y = int(i / size_t(w));
        if (x > 0) visit(i - 1);
        if (x + 1 < w) visit(i + 1);
        if (y > 0) visit(i - size_t(w));
        if (y + 1 < h) visit(i + size_t(w));
    };
    std::vector<uint8_t> queued(known.size());
    std::vector<size_t> ring;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = &known[size_t(y) * size_t(w)];
        const uint8_t* above = y > 0 ? row - w : nullptr;
        const uint8_t* below = y + 1 < h ? row + w : nullptr;
        for (int x = 0; x < w; ++x) {
            if (row[x]) continue;
            if ((x > 0 && row[x - 1]) || (x + 1 < w && row[x + 1]) || (above && above[x]) || (below && below[x])) {
                size_t i = size_t(y) * size_t(w) + size_t(x);
                queued[i] = 1;
                ring.push_back(i);
            }
        }
    }
    std::vector<size_t> next;
    for (int r = 0; r < rings && !ring.empty(); ++r) {
        // Colours come from pixels known before this ring, so the ring's
        // order does not matter.
        for (size_t i : ring) {
            int sum[3] = {0, 0, 0}, count = 0;
            forNeighbours(i, [&](size_t j) {
                if (!known[j]) return;
                for (size_t k = 0; k < 3; ++k) sum[k] += image.rgba[j * 4 + k];
                ++count;
            });
            for (int k = 0; k < 3; ++k) image.rgba[i * 4 + size_t(k)] = uint8_t(sum[k] / count);
        }
        for (size_t i : ring) known[i] = 1;
        next.clear();
        for (size_t i : ring)
            forNeighbours(i, [&](size_t j) {
                if (!known[j] && !queued[j]) { queued[j] = 1; next.push_back(j); }
            });
        ring.swap(next);
    }
}

}  // namespace

PixelSize RasterizedSize(const ArtRecipe& recipe, float scale) {
    if (!(scale > 0)) throw std::invalid_argument("art scale must be positive");
    constexpr int LARGEST = 8192;
    if (float(recipe.width) * scale > LARGEST || float(recipe.height) * scale > LARGEST)
        throw std::invalid_argument("art would be larger than 8192 pixels a side");
    return {std::max(1, int(std::lround(float(recipe.width) * scale))),
            std::max(1, int(std::lround(float(recipe.height) * scale)))};
}

Image Rasterize(const ArtRecipe& recipe, float scale) {
    const auto [w, h] = RasterizedSize(recipe, scale);
    Canvas canvas(w, h);
    Affine2 root = Affine2::TRS({}, 0, {float(w) / float(recipe.width), float(h) / float(recipe.height)});
    if (recipe.wrapX) {
        // Each shape is drawn where it is and one canvas width to either side,
        // so whatever leaves one edge comes back on the other and tiles meet.
        for (const ArtNode& node : recipe.nodes)
            for (int shift : {-1, 0, 1})
                DrawNode(node, root * Affine2{1, 0, 0, 1, float(shift * recipe.width), 0}, 1, canvas);
    } else {
        DrawNodes(recipe.nodes, root, 1, canvas);
    }

    Image image(w, h);  // starts clear: pixels nothing reached are skipped
    for (int y = 0; y < h; ++y) {
        const float* p = &canvas.rgba[size_t(y) * size_t(w) * 4];
        uint8_t* out = &image.rgba[size_t(y) * size_t(w) * 4];
        for (int x = 0; x < w; ++x, p += 4, out += 4) {
            if (!(p[3] > 0)) continue;
            float threshold = (BAYER[y & 3][x & 3] + 0.5f) / 16.0f;
            out[3] = ToByte(p[3], threshold);
            if (out[3] == 0) continue;
            float unmultiply = 1.0f / std::min(p[3], 1.0f);
            for (int k = 0; k < 3; ++k) out[k] = ToByte(p[k] * unmultiply, threshold);
        }
    }
    BleedColours(image, 2);
    return image;
}

}  // namespace engine
