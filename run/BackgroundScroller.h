#pragma once
#include <array>

#include "core/Singleton.h"
#include "engine/RingQueue.h"
#include "engine/render/SpriteRenderer.h"

// Keeps two rows of background tiles under the whole view, whatever the
// window's shape: the view is measured every frame, so a window that turns
// wider is covered at once. The tile that falls off one side of a row moves
// to the other; a row too short for the view gets another copy of its tile.
// The lower row is offset by half a tile, so the seams never line up.
class BackgroundScroller : public Singleton<BackgroundScroller> {
public:
    static constexpr float BOUND = 16;  // a tile's width
    static constexpr float HALF_BOUND = 8;

    // Set by the scene: the first two tiles of each row (the models of any more).
    std::array<engine::SpriteRenderer*, 2> upperRow{};
    std::array<engine::SpriteRenderer*, 2> lowerRow{};

    void OnCreate() override;
    void OnUpdate() override;
    // Each row's tiles in x order, one tile width apart.
    const engine::RingQueue<engine::SpriteRenderer*>& Upper() const { return upper; }
    const engine::RingQueue<engine::SpriteRenderer*>& Lower() const { return lower; }

protected:
    void OnNewGame(Challenge*) override { Layout(); }

private:
    void Layout();
    void CoverView();
    void Cover(engine::RingQueue<engine::SpriteRenderer*>& row, float height, float left, float right);
    engine::SpriteRenderer* Copy(const engine::SpriteRenderer& model);

    engine::RingQueue<engine::SpriteRenderer*> upper, lower;
};
