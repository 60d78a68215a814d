#pragma once
#include "core/Neuron.h"

namespace engine { class SpriteRenderer; }

// A sprite shown fully during a run that fades out once the player is back
// on the menu.
class FadingSprite : public Neuron {
public:
    static constexpr float FADE_SPEED = 1;  // alpha per second

    void OnCreate() override;
    void OnUpdate() override;
    engine::SpriteRenderer* Sprite() const { return spriteRenderer; }

protected:
    void OnNewGame(Challenge* challenge) override;
    void OnBackToMenu() override;
    EventMask HandledEvents() const override { return HandlersOf<FadingSprite>(); }

private:
    engine::SpriteRenderer* spriteRenderer = nullptr;
};
