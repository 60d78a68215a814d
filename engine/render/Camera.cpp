/*
 * Keeps the enabled cameras in order and maps points between world, viewport and screen for one of
 * them. The renderer takes the first and asks it for its filters, drawn viewport and drawn matrix.
 * Point conversions use the position and viewport as they stand now; the drawn variants place the
 * camera between two steps, which for the viewport relies on what OnUpdate recorded.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/PerRun.h"
#include "engine/Runtime.h"
#include "engine/render/ImageFilter.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {
PerRun<std::vector<Camera*>> g_enabled;
}  // namespace

Camera* Camera::main() { return g_enabled->empty() ? nullptr : g_enabled->front(); }

void Camera::OnEnable() {
    // Enabling twice keeps the camera's place, but disabling and enabling again moves it to the
    // back: with A then B enabled, that makes B the main camera.
    if (std::find(g_enabled->begin(), g_enabled->end(), this) == g_enabled->end()) g_enabled->push_back(this);
}

void Camera::OnDisable() { std::erase(*g_enabled, this); }

Rect Camera::pixelRect() const {
    float w = float(Screen::width()), h = float(Screen::height());
    return {rect.x * w, rect.y * h, rect.w * w, rect.h * h};
}

float Camera::aspect() const {
    Rect p = pixelRect();
    return p.h > 0 ? p.w / p.h : 1.0f;
}

Mat4 Camera::projectionMatrix() const { return ProjectionFor(rect); }

Mat4 Camera::ProjectionFor(const Rect& viewport) const {
    // A custom projection ignores the viewport's shape, so the picture stretches if the aspect
    // changes.
    if (customProjection_) return projection_;
    float w = viewport.w * float(Screen::width()), h = viewport.h * float(Screen::height());
    // With size 5 on a 540 x 960 viewport, halfHeight is 5 and halfWidth 5 * 0.5625 = 2.8125.
    float halfHeight = orthographicSize, halfWidth = orthographicSize * (h > 0 ? w / h : 1.0f);
    return Mat4::Orthographic(-halfWidth, halfWidth, -halfHeight, halfHeight, nearClip, farClip);
}

void Camera::OnUpdate() {
    // Game code moves the viewport in its updates; this is where it stood before them.
    if (!Runtime::Current().drawsBetweenSteps) return;
    pastRect_ = rect;
    // Marks which step pastRect_ belongs to; drawnRect ignores it in any other step.
    pastStep_ = Runtime::Current().clock.frameCount;
}

Rect Camera::drawnRect() const {
    if (!Runtime::Exists()) return rect;
    const Clock& clock = Runtime::Current().clock;
    if (pastStep_ != clock.frameCount || clock.drawnFrame != clock.frameCount || clock.drawnAlpha >= 1) return rect;
    const float back = 1 - clock.drawnAlpha;
    // Moving x from 0 to 0.04 with drawnAlpha 0.25 gives 0.04 - 0.04 * 0.75 = 0.01. An unmoved
    // viewport comes out exactly equal to rect.
    return {rect.x - (rect.x - pastRect_.x) * back, rect.y - (rect.y - pastRect_.y) * back,
            rect.w - (rect.w - pastRect_.w) * back, rect.h - (rect.h - pastRect_.h) * back};
}

void Camera::SetProjectionMatrix(const Mat4& projection) {
    projection_ = projection;
    customProjection_ = true;
}

void Camera::ResetProjectionMatrix() { customProjection_ = false; }

Mat4 Camera::worldToCameraMatrix() const {
    Vec3 p = transform().position();
    Mat4 cameraToWorld = Mat4::Translate(p.x, p.y, p.z) * Mat4::RotateZ(transform().rotationZ());
    return cameraToWorld.Inverse();
}

Mat4 Camera::drawnViewProjectionMatrix() const {
    Vec3 p = transform().DrawnPosition();
    Mat4 cameraToWorld = Mat4::Translate(p.x, p.y, p.z) * Mat4::RotateZ(transform().DrawnRotationZ());
    return ProjectionFor(drawnRect()) * cameraToWorld.Inverse();
}

Vec2 Camera::ViewportToWorldPoint(Vec2 viewport) const {
    Vec3 ndc{viewport.x * 2 - 1, viewport.y * 2 - 1, 0};
    return viewProjectionMatrix().Inverse().TransformPoint(ndc).xy();
}

Vec2 Camera::WorldToViewportPoint(Vec2 world) const {
    Vec3 ndc = viewProjectionMatrix().TransformPoint({world, 0});
    return {(ndc.x + 1) / 2, (ndc.y + 1) / 2};
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const {
    Rect p = pixelRect();
    if (p.w <= 0 || p.h <= 0) return {};
    // Screen y runs down and viewport y up, so the viewport's top edge gives 1.
    Vec2 viewport{(screen.x - p.x) / p.w, 1 - (screen.y - p.y) / p.h};
    return ViewportToWorldPoint(viewport);
}

Vec2 Camera::WorldToScreenPoint(Vec2 world) const {
    Rect p = pixelRect();
    Vec2 v = WorldToViewportPoint(world);
    return {p.x + v.x * p.w, p.y + (1 - v.y) * p.h};
}

void Camera::CollectFilters(std::vector<ImageFilter*>& out) const {
    // Appends without clearing, so the caller empties the list first; the pointers stay owned by
    // the game object.
    for (auto& c : gameObject().components())
        if (auto* f = dynamic_cast<ImageFilter*>(c.get()); f && f->isActiveAndEnabled()) out.push_back(f);
}

}  // namespace engine
