#pragma once
#include <deque>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "core/Page.h"

class Skin;
namespace engine {
class UiImage;
class UiText;
}

// Announces a skin just earned. Skins earned during a run, or while the page
// is open, wait in a queue and are shown one after another back in the menu.
class SkinUnlockedPage : public FadingInPage<SkinUnlockedPage> {
public:
    engine::UiImage* ballSkin = nullptr;  // set by the scene
    engine::UiImage* wingSkin = nullptr;
    std::vector<engine::UiImage*> hoopSkin;
    std::vector<engine::UiImage*> nonExtendedElements;
    engine::UiText* skinDescription = nullptr;

    void SetSkinUnlocked(Skin* skin);
    void ShowSkinUnlocked(Skin* skin);
    void Hide() override;
    void Share();

    Skin* ShownSkin() const { return shownSkin; }
    const std::deque<Skin*>& PendingSkins() const { return pendingSkins; }

    static constexpr const char* SHARE_TEXT = "Hey! I just unlocked this new skin on Skyloop! Try to get it, too!";
    // Waits for the end of the frame, then shares the screen with the message.
    static engine::Routine ShareRoutine();

protected:
    void OnBackToMenu() override;

private:
    std::deque<Skin*> pendingSkins;
    Skin* shownSkin = nullptr;
};

// The share button of the unlocked page.
class ShareSkinButton : public SingletonButton<ShareSkinButton> {
public:
    void OnClick() override;
};
