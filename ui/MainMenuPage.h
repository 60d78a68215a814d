#pragma once
#include <string>

#include "core/Page.h"

namespace engine { class UiText; }

// The menu's front page: the play button that starts an endless run, and the
// best and last scores. While it is visible the publisher may show its
// cross-promotion.
class MainMenuPage : public Page<MainMenuPage> {
public:
    engine::UiText* bestScoreText = nullptr;  // set by the scene
    engine::UiText* lastScoreText = nullptr;
    engine::UiButton* playButton = nullptr;

    void OnCreate() override;
    ~MainMenuPage() override;
    void OnStart() override;
    void Show() override;
    void Hide() override;

    void PlayGame();
    void UpdateScoreTexts();

private:
    // The labels in capitals, made once for the language in use, so that the
    // lines are rebuilt in place after every run.
    std::string labelsLanguage, bestLabel, lastLabel;
};
