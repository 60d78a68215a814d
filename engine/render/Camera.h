#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Mat4.h"
#include "engine/render/Rect.h"

namespace engine {

class ImageFilter;

// The orthographic 2D camera. It looks along +z (larger z is further away)
// from its object's position, turned by the object's z rotation.
//
// Screen coordinates are window pixels with the origin at the top-left and
// y down, like pointer positions. The viewport `rect` is normalised over the
// window in the same orientation: (0, 0, 1, 1) fills it; a shake moves x, y.
//
// The projection maps camera space to clip space. By default it follows the
// size and the viewport's aspect every frame; SetProjectionMatrix fixes it
// until ResetProjectionMatrix. Mirroring the picture is
//   camera.SetProjectionMatrix(camera.projectionMatrix() * Mat4::Scale(-1, 1, 1));
// (a flip about the camera's centre).
class Camera : public Component {
public:
    float orthographicSize = 5;   // half the view's height, world units
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    Rect rect{0, 0, 1, 1};
    float nearClip = -1000, farClip = 1000;
    // Draw the interface overlay before the image filters, so they apply to it too.
    bool filterOverlay = false;

    // The camera drawn to the window: the first enabled camera, in the order
    // they were enabled. Null when there is none.
    static Camera* main();

    float aspect() const;  // viewport width / height, in pixels
    Mat4 projectionMatrix() const;
    void SetProjectionMatrix(const Mat4& projection);
    void ResetProjectionMatrix();
    bool hasCustomProjection() const { return customProjection_; }
    Mat4 worldToCameraMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }
    // The view the frame is drawn with: from where the camera is drawn between two steps.
    Mat4 drawnViewProjectionMatrix() const;
    // The viewport the frame is drawn in: one moved during the latest step
    // (a shake) is drawn as far between its last two places as the frame
    // lies between the steps.
    Rect drawnRect() const;

    // The viewport in window pixels (origin top-left).
    Rect pixelRect() const;

    Vec2 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToScreenPoint(Vec2 world) const;
    // Normalised viewport coordinates: (0, 0) bottom-left, (1, 1) top-right of the view.
    Vec2 ViewportToWorldPoint(Vec2 viewport) const;
    Vec2 WorldToViewportPoint(Vec2 world) const;

    // Enabled image filters on this object, in component order.
    void CollectFilters(std::vector<ImageFilter*>& out) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    Mat4 ProjectionFor(const Rect& viewport) const;

    bool customProjection_ = false;
    Mat4 projection_;
    Rect pastRect_;           // the viewport as the latest step's updates began
    uint64_t pastStep_ = 0;
};

}  // namespace engine
