#pragma once
#include <cmath>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

// A row of equal tiles carried along by the camera that still looks fixed to
// the world: each frame the tiles shift back by the camera's travel, one tile
// at most. The row is as long as the view is wide, measured every frame (a
// window made wider gets more copies of the first tile). Used for the ground
// and ceiling strips.
class ScrollingStrip : public engine::Component {
public:
    float tileWidth = 4;
    std::vector<engine::GameObject*> tiles;

    // After the camera has moved.
    int ExecutionOrder() const override { return 100; }
    void OnLateUpdate() override {
        Lengthen();
        float x = gameObject().transform().position().x;
        float offset = x - tileWidth * std::floor(x / tileWidth);
        // Centres spread evenly about the camera, so the shift leaves no end short.
        float first = -tileWidth * float(tiles.size() - 1) / 2;
        for (size_t k = 0; k < tiles.size(); ++k) {
            engine::Transform& t = tiles[k]->transform();
            float was = t.localPosition.x;
            t.localPosition.x = first + tileWidth * float(k) - offset;
            // A tile coming round by a whole tile still moved only by the travel:
            // frames drawn between two steps slide it on rather than jump.
            if (float round = tileWidth * std::round((t.localPosition.x - was) / tileWidth); round != 0)
                t.CarryDrawnPose({round, 0, 0});
        }
    }

private:
    // Enough tiles for the view's width, plus one for the shift and one for a shake.
    void Lengthen() {
        engine::Camera* camera = engine::Camera::main();
        if (!camera || tiles.empty()) return;
        float width = 2 * camera->orthographicSize * camera->aspect();
        size_t needed = size_t(std::ceil(width / tileWidth)) + 2;
        const engine::GameObject& model = *tiles.front();
        const auto* picture = model.GetComponent<engine::SpriteRenderer>();
        while (picture && tiles.size() < needed) {
            engine::GameObject* tile = engine::GameObject::Create(model.name, &gameObject());
            tile->transform().localPosition = model.transform().localPosition;
            tile->AddComponent<engine::SpriteRenderer>(picture->sprite, picture->sortingOrder).color = picture->color;
            tiles.push_back(tile);
        }
    }
};
