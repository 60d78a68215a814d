/*
 * Runs the timed offer of a second chance. A failure that can continue queues either the offer or,
 * with no rewarded video ready, the end of the run. Show starts the clock and OnUpdate runs it
 * down; the offer then closes through Abort, which reports the final failure, or through
 * OnContinue.
 */
#include "ui/ContinuePage.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/anim/ObjectAnimation.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "publisher/Calyx.h"
#include "core/ProgressionBar.h"

namespace {
// A sixth, rounded up in its last digit, so a full countdown reads just above 1.
constexpr float SIXTH = 0.1666667f;
}  // namespace

void ContinuePage::OnCreate() {
    Page<ContinuePage>::OnCreate();
    counting = false;
    anim = gameObject().GetComponent<engine::ObjectAnimation>();
}

void ContinuePage::OnGameOver(GameOverType type) {
    if (type != GameOverType::CanContinue) {
        // The run was ended some other way before its offer came up: the offer goes with it.
        CancelDelayed(pending);
        pending = 0;
        return;
    }
    if (Calyx::IsRewardedVideoAvailable()) pending = Delay(OFFER_DELAY, [this] { Show(); });
    else pending = Delay(NO_VIDEO_DELAY, [this] { CannotContinue(); });
}

void ContinuePage::CannotContinue() { Neuron::GameOver(GameOverType::Fail); }

void ContinuePage::Show() {
    Page<ContinuePage>::Show();
    freeze = false;
    if (anim) anim->Play();
    if (secondChance) secondChance->transform().localScale = {0, 0, 1};
    counting = true;
    timer = OFFER_TIME;
    clickable = true;
    graceLeft = PRESS_GRACE;
    SetButtonsTakePresses(false);
}

void ContinuePage::SetButtonsTakePresses(bool take) {
    // While they do not, every press lands on the page itself, which restarts the grace.
    if (buttons) buttons->blocksRaycasts = take;
}

void ContinuePage::OnUpdate() {
    if (!counting) return;
    float dt = engine::Time::deltaTime();
    if (secondChance) {
        engine::Vec3& scale = secondChance->transform().localScale;
        if (scale.x < 1) {
            // Closes a share of the remaining gap: with dt at 0.02 the share is 0.2, so the scale
            // goes from 0 to 0.2, then 0.36. The cap at 1 keeps a long frame from overshooting.
            float s = scale.x + (1 - scale.x) * std::min(1.0f, dt * POP_RATE);
            scale.x = scale.y = s;
        }
    }
    // Tested after the title's growth, so a video request stops the countdown but not the pop-in.
    if (freeze) return;
    if (graceLeft > 0) {
        graceLeft -= dt;
        if (graceLeft <= 0) SetButtonsTakePresses(true);
    }
    timer -= dt;
    if (timer <= 0) {
        Abort();
        return;
    }
    if (fill) {
        // With 3 seconds left, both the fill and the colour sample are taken at about 0.5.
        fill->fillAmount = timer * SIXTH;
        fill->color = ProgressionBar::SampleColor(timer * SIXTH);
    }
}

void ContinuePage::TryContinue() {
    // Set before the video is requested, so the countdown cannot end the run while the player
    // watches.
    freeze = true;
    Calyx::ShowRewardedVideo([this](bool finished) { RewardedVideoClosed(finished); });
}

void ContinuePage::RewardedVideoClosed(bool finished) {
    if (finished) Neuron::Continue();
    else Abort();
}

void ContinuePage::OnPointerDown(const engine::PointerEvent&) {
    // A press 0.5 seconds after the offer appears moves the end of the grace from 0.9 to 1.4
    // seconds.
    if (InGrace()) {
        graceLeft = PRESS_GRACE;
        return;
    }
    if (clickable) Abort();
}

void ContinuePage::Abort() {
    // Hidden first, so the countdown is already off when the failure is announced.
    Hide();
    Neuron::GameOver(GameOverType::Fail);
}

void ContinuePage::OnContinue() { Hide(); }

void ContinuePage::Hide() {
    Page<ContinuePage>::Hide();
    if (anim) anim->Stop();
    counting = false;
    // The grace and the buttons' block end together, even when the page closes in the middle of
    // the grace.
    graceLeft = 0;
    SetButtonsTakePresses(true);
}
