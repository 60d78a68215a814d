#pragma once
#include <array>
#include <deque>

#include "core/Singleton.h"
#include "engine/render/SpriteRenderer.h"

// Keeps two rows of background tiles around the camera by moving the tile
// that falls behind to the front.
class BackgroundScroller : public Singleton<BackgroundScroller> {
public:
    static constexpr float BOUND = 16;
    static constexpr float HALF_BOUND = 8;

    std::array<engine::SpriteRenderer*, 2> upperRow{};
    std::array<engine::SpriteRenderer*, 2> lowerRow{};

    void OnCreate() override;
    void OnUpdate() override;
    const std::deque<engine::SpriteRenderer*>& Upper() const { return upper; }
    const std::deque<engine::SpriteRenderer*>& Lower() const { return lower; }

protected:
    void OnNewGame(Challenge*) override { Layout(); }

private:
    void Layout();
    void Scroll(std::deque<engine::SpriteRenderer*>& row, float height, float c);

    std::deque<engine::SpriteRenderer*> upper, lower;
};
