#pragma once
#include <cmath>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

// A row of equal tiles carried along by the camera that still looks fixed to
// the world: each frame the tiles shift back by the camera's travel, one tile
// at most. Used for the ground and ceiling strips.
class ScrollingStrip : public engine::Component {
public:
    float tileWidth = 4;
    std::vector<engine::GameObject*> tiles;

    // After the camera has moved.
    int ExecutionOrder() const override { return 100; }
    void OnLateUpdate() override {
        float x = gameObject().transform().position().x;
        float offset = x - tileWidth * std::floor(x / tileWidth);
        float first = -tileWidth * float(tiles.size()) / 2;
        for (size_t k = 0; k < tiles.size(); ++k)
            tiles[k]->transform().localPosition.x = first + tileWidth * float(k) - offset;
    }
};
