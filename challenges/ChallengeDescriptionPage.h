#pragma once
#include <string>
#include <vector>

#include "core/Page.h"

class Challenge;
namespace engine { class UiText; }

// One level's title and rule, with START (RETRY once it has been shown for
// this level) to play it. After a won run it stays hidden once, so the
// player sees the list with the new completion.
class ChallengeDescriptionPage : public FadingInPage<ChallengeDescriptionPage> {
public:
    engine::UiText* challengeTitle = nullptr;  // set by the scene
    engine::UiText* description = nullptr;
    engine::UiButton* play = nullptr;
    engine::UiButton* cancel = nullptr;

    void OnCreate() override;
    void Show() override;
    void ShowChallengeInfo(Challenge* challenge);
    void PlayChallenge();
    Challenge* PendingChallenge() const { return pendingChallenge; }
    const std::string& PlayText() const;
    // The text of a description key: "Upside down|Only swishes!" is two rules.
    static std::string TranslateDescription(const std::string& key);
    static std::vector<std::string> DescriptionParts(const std::string& key);

protected:
    void OnGameOver(GameOverType type) override;

private:
    engine::UiText* playText = nullptr;
    Challenge* pendingChallenge = nullptr;
    bool isRetry = false;
    bool shouldNotShow = false;
};
