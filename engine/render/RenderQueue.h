#pragma once
#include <vector>

#include "engine/Math.h"
#include "engine/render/Rect.h"
#include "engine/render/Textures.h"

namespace engine {

class Material;
class RenderQueue;

// One textured, tinted quadrilateral.
//
// corners are, in this order, where the picture's top-left, top-right,
// bottom-right and bottom-left land. "Top" is the texture's row 0 side.
//   - world quads: world units, y up (so a picture's top usually has the larger y);
//   - overlay quads: window pixels, origin at the top-left, y down.
// uv is the region of the texture, in 0..1 with v = 0 on the top row.
// The texture is `texture`, unless the material has a "_MainTex" texture.
// material may be null (the plain "Sprite" shader with alpha blending);
// it must outlive the frame it is queued in.
struct Quad {
    Vec2 corners[4];
    Rect uv{0, 0, 1, 1};
    Color color = Color::White();
    TextureId texture = WHITE_TEXTURE;
    const Material* material = nullptr;
    int sortingOrder = 0;
    float z = 0;  // world quads only: among equal sorting orders, larger z is drawn first (further away)
    // Overlay quads only: when set, only the part inside `clip` (window
    // pixels, x, y its top-left corner) is drawn.
    bool clipped = false;
    RectInt clip;

    // A parallelogram from its centre and half axes: `halfRight` points to the
    // picture's right edge, `halfUp` to its top edge.
    static Quad FromAxes(Vec2 center, Vec2 halfRight, Vec2 halfUp);
    // An upright rectangle in overlay pixels (x, y its top-left corner).
    static Quad FromPixels(Rect pixels);
};

// Something that puts quads into the frame: sprite renderers, particle
// systems, the interface canvas. Register it while it is shown; the renderer
// calls Draw once per rendered frame, after the after-every-frame steps.
class Drawable {
public:
    virtual ~Drawable();
    virtual void Draw(RenderQueue& queue) = 0;
};

// The frame's quads in two layers:
//   world   : seen through the camera, sorted by sorting order, then z
//             (far first), then the order they were added; image filters
//             apply to this layer;
//   overlay : the interface in window pixels, drawn after the world and after
//             the filters (unless the camera asks to filter it too), sorted
//             by sorting order, then the order they were added.
// Batches of consecutive quads with the same texture and material become one
// draw call, so keep pictures of one layer in one atlas where you can.
class RenderQueue {
public:
    void AddWorld(const Quad& quad) { world_.push_back(quad); }
    void AddOverlay(const Quad& quad) { overlay_.push_back(quad); }

    // Draws `quads` (pixels of the picture, origin at its top-left, y down,
    // in the order given) into a picture registered with
    // Textures::AddRendered, cleared first, before this frame's layers: a
    // picture redrawn only when what it shows changes, then drawn as one quad.
    // It is kept the way up a window is, bottom row first: its top is at v = 1.
    void DrawInto(TextureId picture, const std::vector<Quad>& quads);
    struct PictureDrawing {
        TextureId picture;
        size_t first, count;  // in pictureQuads()
    };
    const std::vector<PictureDrawing>& pictures() const { return pictures_; }
    const std::vector<Quad>& pictureQuads() const { return pictureQuads_; }

    const std::vector<Quad>& world() const { return world_; }
    const std::vector<Quad>& overlay() const { return overlay_; }
    void Clear();

    // Clears, asks every registered drawable for its quads, and sorts both layers.
    void Collect();
    void Sort();

    static void Register(Drawable* drawable);
    static void Unregister(Drawable* drawable);
    static size_t RegisteredCount();

private:
    std::vector<Quad> world_, overlay_, pictureQuads_;
    std::vector<PictureDrawing> pictures_;
    std::vector<size_t> order_;
    std::vector<Quad> scratch_;
};

}  // namespace engine
