#pragma once
#include <string>
#include <vector>

#include "core/Page.h"
#include "engine/Math.h"
#include "engine/PerRun.h"
#include "engine/render/Sprite.h"

class Negative;
class ChallengesMenuButton;
class SkinsMenuButton;
namespace engine {
class Canvas;
class GameObject;
class SpriteRenderer;
class UiImage;
class UiInputField;
class UiText;
class UiToggle;
}  // namespace engine

// The switches of development builds: hiding parts of the interface, trying
// colours typed as hexadecimal codes, the negative screen, the black-and-
// yellow design, and unlocking skins and challenges. A release build never
// shows it. Nothing of it is stored, except what the unlocks store.
class DebugPage : public FadingInPage<DebugPage> {
public:
    // Read by the game and score pages; all off at the start of each run.
    static inline engine::PerRun<bool> dontShowPause{false};
    static inline engine::PerRun<bool> dontShowScore{false};
    static inline engine::PerRun<bool> dontShowSwish{false};
    static inline engine::PerRun<bool> isBlackAndYellow{false};

    // Set by the scene.
    Negative* negative = nullptr;
    engine::Canvas* canvas = nullptr;
    std::vector<engine::Sprite> blackYellowBall, blackYellowWing, blackYellowHoop;
    engine::GameObject* backgroundScroller = nullptr;
    engine::UiImage* pauseIcon = nullptr;
    std::vector<engine::SpriteRenderer*> ground;  // the ground's tiles
    SkinsMenuButton* skinsMenuButton = nullptr;
    ChallengesMenuButton* challengessMenuButton = nullptr;
    engine::UiText* status = nullptr;  // what the last control did, or why it could not

    // Saved when the black-and-yellow design starts.
    engine::Color cameraColor{0, 0, 0, 0}, pauseColor{0, 0, 0, 0}, groundColor{0, 0, 0, 0};
    // Until the design has started once there is nothing to put back: switching
    // it off then leaves the colours alone rather than turning them all to zero.
    bool colorsSaved = false;

    void OnCreate() override;
    void Show() override;

    void PauseVisibility(const engine::UiToggle& toggle);
    void ScoreVisibility(const engine::UiToggle& toggle);
    void SwishVisibility(const engine::UiToggle& toggle);
    void ChangeBackgroundColor(const engine::UiInputField& field);
    void ChangeFeverColor(const engine::UiInputField& field);
    void ChangeX2Color(const engine::UiInputField& field) { ChangeXColor(0, field); }
    void ChangeX3Color(const engine::UiInputField& field) { ChangeXColor(1, field); }
    void ChangeX4Color(const engine::UiInputField& field) { ChangeXColor(2, field); }
    void NegativeMode(const engine::UiToggle& toggle);
    void BlackAndYellowMode(const engine::UiToggle& toggle);
    void UnlockSkin(const engine::UiInputField& field);
    void UnlockAllSkins();
    void UnlockChallenge(const engine::UiInputField& field);
    void UnlockAllChallenges();

    void EnableBlackAndYellowDesign();
    void DisableBlackAndYellowDesign();

    const std::string& LastStatus() const { return lastStatus; }

private:
    void ChangeXColor(int index, const engine::UiInputField& field);
    void ApplyDesignPictures();
    void ReapplySelectedSkins();
    void RefreshSkinsButton();
    void RefreshChallengesButton();
    void CompleteInBothLists(Challenge& challenge);
    void Say(const std::string& text);
    std::string lastStatus;
};
