#pragma once
#include <vector>

#include "core/Singleton.h"
#include "engine/Routine.h"

namespace engine {
class AudioSource;
class ObjectAnimation;
class ParticleSystem;
class UiGroup;
class UiRect;
class UiText;
}

// Celebrates a new best score once the player is back on the menu: a banner
// with the new best, a sound, a vibration and bursts of particles one after
// another. The run's final failure decides whether there is anything to
// celebrate; the next return to the menu plays it.
class BestScoreAnimation : public Singleton<BestScoreAnimation> {
public:
    static constexpr float START_DELAY = 0.5f;        // after the return to the menu
    static constexpr float PARTICLE_INTERVAL = 0.2f;  // before each particle system

    // Set by the scene.
    std::vector<engine::ParticleSystem*> particles;
    engine::ObjectAnimation* newDesignAnim = nullptr;  // may be absent
    engine::UiText* bestScoreText = nullptr;           // may be absent
    // The banner behind the text, sized to it (may be absent): the text's
    // width and BANNER_PADDING, within the two widths below (canvas units).
    engine::UiRect* banner = nullptr;
    static constexpr float BANNER_PADDING = 190;
    static constexpr float BANNER_MIN_WIDTH = 620;
    static constexpr float BANNER_MAX_WIDTH = 1060;

    // Just before the other pages: a declined offer makes the game page
    // return to the menu within the same GameOver, and by then the run's
    // final failure must already be judged.
    int32_t GetPriority() const override { return -1; }
    void OnCreate() override;

    bool ShouldPlay() const { return shouldPlay; }
    void SetShouldPlay(bool play) { shouldPlay = play; }
    int Celebrations() const { return celebrations; }

protected:
    void OnNewGame(Challenge* challenge) override { currentChallenge = challenge; }
    void OnGameOver(GameOverType type) override;
    void OnBackToMenu() override;

private:
    engine::Routine Celebrate();

    engine::ObjectAnimation* anim = nullptr;
    engine::AudioSource* source = nullptr;
    engine::UiGroup* canvasGroup = nullptr;
    Challenge* currentChallenge = nullptr;
    bool shouldPlay = false;
    int celebrations = 0;
};
