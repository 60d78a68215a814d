#pragma once
#include <array>
#include <string>

#include "engine/Math.h"
#include "core/Page.h"

namespace engine {
class AudioSource;
class ObjectAnimation;
class UiText;
}

// The play screen. Presses start the run and flap the ball; the pause button
// shows while the ball is in play; swish chains are announced with a text, a
// colour and sounds; a finished run is closed by going back to the menu.
//
// The window pauses a run too: losing focus or pressing Escape while the
// ball is in play raises Pause, as a phone does when the game goes to the
// background.
class GamePage : public Page<GamePage> {
public:
    static constexpr float BACK_TO_MENU_DELAY = 2;          // after a run that cannot go on
    static constexpr float BACK_TO_MENU_AFTER_SUCCESS = 3;  // after a completed challenge

    engine::UiButton* pauseButton = nullptr;  // set by the scene
    engine::UiText* eventText = nullptr;
    // By chain level: 2, 3, and 4 or more; the additional one joins the last.
    std::array<engine::AudioSource*, 3> swishSounds{};
    engine::AudioSource* additionalSwishSound = nullptr;

    void OnCreate() override;
    ~GamePage() override;
    void OnUpdate() override;

    void TryBackToMenu();
    // Announces `text` in capitals over the run, restarting the pop-in.
    void PlayEventText(const std::string& text, engine::Color color);
    // Takes the announcement on screen away at once.
    void HideEventText();
    // The colour of chain level 2 (i = 0), 3 (i = 1) or 4 and more (i = 2).
    void ChangexXColor(int i, engine::Color c);
    engine::Color GetxXColor(int i) const { return xXColors.at(size_t(i)); }
    bool IsPauseButtonShown() const;

protected:
    void OnNewGame(Challenge* challenge) override;
    void OnStartGame() override;
    void OnPause() override;
    void OnUnpause() override;
    void OnPassHoop(int32_t swish) override;
    void OnGameOver(GameOverType type) override;
    void OnContinue() override;
    void OnBackToMenu() override;

private:
    bool PressedThisFrame() const;
    void ShowPauseButton(bool shown);
    // "swish!" in the player's language, then a line with the chain ("x3",
    // or the bare number in the design's own colours).
    void AnnounceSwish(int32_t swish, bool withX, engine::Color color);

    engine::AudioSource* whistleSound = nullptr;
    engine::UiGroup* pauseButtonGroup = nullptr;
    engine::ObjectAnimation* eventTextAnimation = nullptr;
    bool isLastChance = false;
    Challenge* currentChallenge = nullptr;
    std::array<engine::Color, 3> xXColors{engine::Color{0, 0.4f, 0, 1}, engine::Color{0.6f, 0.4f, 0, 1},
                                          engine::Color{0.6f, 0.2f, 0, 1}};
    // The frame whose press started the run or resumed it: that press has
    // done its work and is not a flap as well.
    uint64_t pressHandledFrame = 0;
    // Translated at the start of a run and built in place, so that an
    // announcement in the middle of a run allocates nothing.
    std::string swishWord;
    std::string announcement;
};
