#pragma once
#include "engine/ui/PointerHandler.h"
#include "core/Page.h"

namespace engine {
class GameObject;
class ObjectAnimation;
class UiGroup;
class UiImage;
}

// The second-chance offer after a failure that allows one: a six-second
// countdown during which a rewarded video continues the run. A press on the
// page, the countdown running out or a video left unfinished end the run.
class ContinuePage : public Page<ContinuePage>, public engine::PointerHandler {
public:
    static constexpr float OFFER_DELAY = 1;     // after the failure, before the offer shows
    static constexpr float NO_VIDEO_DELAY = 2;  // with no video, before the run ends
    static constexpr float OFFER_TIME = 6;
    static constexpr float POP_RATE = 10;       // the title's scale closes this share of the gap per second
    // A player still tapping for the run when the offer appears has not chosen
    // yet: presses this soon after it appears, or after the previous such
    // press, are ignored (the countdown runs on meanwhile).
    static constexpr float PRESS_GRACE = 0.9f;

    // Set by the scene.
    engine::GameObject* secondChance = nullptr;  // the title, popped in at every offer
    engine::UiImage* fill = nullptr;             // the countdown indicator
    engine::UiGroup* buttons = nullptr;          // looked through while the grace lasts

    void OnCreate() override;
    void OnUpdate() override;
    void Show() override;
    void Hide() override;

    // The page's continue button.
    void TryContinue();
    void CannotContinue();
    void RewardedVideoClosed(bool finished);
    void Abort();
    void OnPointerDown(const engine::PointerEvent& event) override;

    float TimeLeft() const { return timer; }
    bool IsFrozen() const { return freeze; }
    bool IsCounting() const { return counting; }
    bool InGrace() const { return counting && graceLeft > 0; }

protected:
    void OnGameOver(GameOverType type) override;
    void OnContinue() override;

private:
    void SetButtonsTakePresses(bool take);

    engine::ObjectAnimation* anim = nullptr;
    engine::DelayedCallId pending = 0;  // the offer, or the end of the run without one
    float timer = 0;
    float graceLeft = 0;
    bool freeze = false;
    bool clickable = false;
    bool counting = false;  // the per-frame step is on
};
