#include "ui/BestScoreAnimation.h"

#include <algorithm>
#include <string>

#include "core/Device.h"
#include "core/Translator.h"
#include "engine/GameObject.h"
#include "engine/anim/ObjectAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "records/GameCenterButton.h"
#include "run/Stats.h"

void BestScoreAnimation::OnCreate() {
    Neuron::OnCreate();
    anim = gameObject().GetComponent<engine::ObjectAnimation>();
    source = gameObject().GetComponent<engine::AudioSource>();
    canvasGroup = gameObject().GetComponent<engine::UiGroup>();
    shouldPlay = false;
}

void BestScoreAnimation::OnGameOver(GameOverType type) {
    if (type != GameOverType::Fail || currentChallenge || !Stats::i) return;
    // The records hear of this failure after us, so they still hold the previous best.
    if (Stats::i->GetScore() > GameCenterButton::GetScore("Best Score")) shouldPlay = true;
}

void BestScoreAnimation::OnBackToMenu() {
    if (canvasGroup) canvasGroup->alpha = 0;
    if (!shouldPlay) return;
    shouldPlay = false;
    StartRoutine(Celebrate());
}

engine::Routine BestScoreAnimation::Celebrate() {
    co_await engine::WaitSeconds{START_DELAY};
    // Written as the banner comes up: when the menu returns within the
    // failure itself, the records have not taken the new best yet.
    if (bestScoreText) {
        bestScoreText->text = "<color=#ff8800>" + UpperCase(Translator::Translate("New Best:")) + "</color> " +
                              std::to_string(GameCenterButton::GetScore("Best Score"));
        // As wide as this text needs, so the number never wraps or meets the banner's edge.
        if (banner)
            banner->sizeDelta.x =
                std::clamp(bestScoreText->preferredWidth() + BANNER_PADDING, BANNER_MIN_WIDTH, BANNER_MAX_WIDTH);
    }
    ++celebrations;
    if (anim) anim->Play();
    if (newDesignAnim) newDesignAnim->Play();
    if (source) source->Play();
    Device::Vibrate(Vibration::Success);
    for (engine::ParticleSystem* system : particles) {
        co_await engine::WaitSeconds{PARTICLE_INTERVAL};
        if (system) system->Play();
    }
}
