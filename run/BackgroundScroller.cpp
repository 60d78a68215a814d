#include "run/BackgroundScroller.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/render/Camera.h"

namespace {
float X(engine::SpriteRenderer* r) { return r->transform().position().x; }
// Beyond the view's edge, so a shaking camera never shows a row's end.
constexpr float MARGIN = 1;
}  // namespace

void BackgroundScroller::OnCreate() {
    Neuron::OnCreate();
    Layout();
}

void BackgroundScroller::Layout() {
    if (!upperRow[0] || !upperRow[1] || !lowerRow[0] || !lowerRow[1]) return;
    // Keep the copies made for a wide view; lay every tile out again around x = 0.
    if (upper.size() < 2) upper = {upperRow[0], upperRow[1]};
    if (lower.size() < 2) lower = {lowerRow[0], lowerRow[1]};
    float z = transform().position().z;
    for (size_t k = 0; k < upper.size(); ++k)
        upper[k]->transform().SetPosition({-HALF_BOUND + BOUND * float(k), HALF_BOUND, z});
    for (size_t k = 0; k < lower.size(); ++k)
        lower[k]->transform().SetPosition({BOUND * float(k), -HALF_BOUND, z});
    CoverView();
}

engine::SpriteRenderer* BackgroundScroller::Copy(const engine::SpriteRenderer& model) {
    engine::GameObject* tile = engine::GameObject::Create(model.gameObject().name + " copy", &gameObject());
    auto& copy = tile->AddComponent<engine::SpriteRenderer>(model.sprite, model.sortingOrder);
    copy.color = model.color;
    return &copy;
}

void BackgroundScroller::Cover(engine::RingQueue<engine::SpriteRenderer*>& row, float height, float left, float right) {
    float z = transform().position().z;
    // A gap on the left: the tile past the right edge comes round, or a new one is added.
    while (X(row.front()) - HALF_BOUND > left) {
        engine::SpriteRenderer* tile = X(row.back()) - HALF_BOUND > right ? row.back() : Copy(*row.front());
        if (tile == row.back()) row.pop_back();
        tile->transform().SetPosition({X(row.front()) - BOUND, height, z});
        row.push_front(tile);
    }
    while (X(row.back()) + HALF_BOUND < right) {
        engine::SpriteRenderer* tile = X(row.front()) + HALF_BOUND < left ? row.front() : Copy(*row.back());
        if (tile == row.front()) row.pop_front();
        tile->transform().SetPosition({X(row.back()) + BOUND, height, z});
        row.push_back(tile);
    }
}

void BackgroundScroller::CoverView() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || upper.size() < 2 || lower.size() < 2) return;
    float c = camera->transform().position().x;
    float half = camera->orthographicSize * camera->aspect() + MARGIN;
    Cover(upper, HALF_BOUND, c - half, c + half);
    Cover(lower, -HALF_BOUND, c - half, c + half);
}

void BackgroundScroller::OnUpdate() { CoverView(); }
