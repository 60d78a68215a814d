#pragma once
#include <string>

#include "core/Page.h"

namespace engine {
class AudioSource;
class UiImage;
class UiText;
}

// The running score of an endless run. It fades in when the ball is first
// in play and out on the way back to the menu; a failure swaps the score for
// a cross with a fail sound. It never takes presses.
class ScorePage : public Page<ScorePage> {
public:
    static constexpr float FADE_SPEED = 2;  // opacity per second

    // Set by the scene.
    engine::UiText* score = nullptr;
    engine::UiText* scoreShadow = nullptr;  // may be absent; drawn under the score, says the same
    engine::UiImage* cross = nullptr;

    void OnCreate() override;
    void OnUpdate() override;
    void Show() override;
    void Hide() override;

    bool IsCrossShown() const;
    bool IsScoreShown() const;
    bool IsFading() const { return fading; }
    engine::AudioSource* FailSound() const { return failSound; }

protected:
    void OnNewGame(Challenge* challenge) override;
    void OnStartGame() override { Show(); }
    void OnPassHoop(int32_t swish) override;
    void OnGameOver(GameOverType type) override;
    void OnContinue() override { Show(); }
    void OnBackToMenu() override { Hide(); }

private:
    void SetShown(engine::Component* part, bool shown);
    void SetScoreText(const std::string& text);
    void SetScoreShown(bool shown);

    engine::AudioSource* failSound = nullptr;
    Challenge* currentChallenge = nullptr;
    bool fading = false;  // the per-frame step is on
};
