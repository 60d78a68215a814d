#include "run/BackgroundScroller.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"

namespace {
float X(engine::SpriteRenderer* r) { return r->transform().position().x; }
}

void BackgroundScroller::OnCreate() {
    Neuron::OnCreate();
    Layout();
}

void BackgroundScroller::Layout() {
    if (!upperRow[0] || !upperRow[1] || !lowerRow[0] || !lowerRow[1]) return;
    upper = {upperRow[0], upperRow[1]};
    lower = {lowerRow[0], lowerRow[1]};
    float z = transform().position().z;
    upperRow[0]->transform().SetPosition({-HALF_BOUND, HALF_BOUND, z});
    upperRow[1]->transform().SetPosition({HALF_BOUND, HALF_BOUND, z});
    lowerRow[0]->transform().SetPosition({0, -HALF_BOUND, z});
    lowerRow[1]->transform().SetPosition({BOUND, -HALF_BOUND, z});
}

void BackgroundScroller::Scroll(std::deque<engine::SpriteRenderer*>& row, float height, float c) {
    float z = transform().position().z;
    if (c - X(row[0]) > BOUND) {
        engine::SpriteRenderer* tile = row.front();
        tile->transform().SetPosition({X(row[1]) + BOUND, height, z});
        row.pop_front();
        row.push_back(tile);
    }
}

void BackgroundScroller::OnUpdate() {
    if (upper.size() != 2 || lower.size() != 2) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    float c = camera->transform().position().x;
    float z = transform().position().z;
    Scroll(upper, HALF_BOUND, c);
    Scroll(lower, -HALF_BOUND, c);
    if (X(upper[1]) - c > BOUND) {
        engine::SpriteRenderer* tile = upper.back();
        tile->transform().SetPosition({X(upper[0]) - BOUND, HALF_BOUND, z});
        upper.pop_back();
        upper.push_front(tile);
    }
    if (X(lower[1]) - c > BOUND) {
        engine::SpriteRenderer* tile = lower.back();
        tile->transform().SetPosition({X(lower[0]) - BOUND, -HALF_BOUND, z});
        lower.pop_back();
        lower.push_front(tile);
    }
}
