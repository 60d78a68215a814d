#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/Page.h"

class Skin;
namespace engine {
class UiImage;
class UiText;
}

// Opens on a skin the player does not own yet: its picture (a question mark
// for a mystery skin), what earns it and how far the player is. Depending on
// the skin and on whether a video can be shown, it offers a plain close
// button, videos that earn the skin, or trying the skin for one run.
class SkinHowToUnlockPage : public FadingInPage<SkinHowToUnlockPage> {
public:
    enum class Layout { OneButton, TwoButtons, TryButtons };

    // Set by the scene.
    engine::UiImage* ballSkinIcon = nullptr;
    engine::UiImage* ballMystery = nullptr;
    engine::UiImage* wingSkinIcon = nullptr;
    engine::UiImage* wingMystery = nullptr;
    std::vector<engine::UiImage*> hoopSkinIcons;
    engine::UiImage* hoopMystery = nullptr;
    engine::UiText* skinDescription = nullptr;
    engine::UiText* skinProgression = nullptr;
    std::vector<engine::UiImage*> nonExtendedElements;
    engine::UiGroup* oneButton = nullptr;
    engine::UiGroup* twoButtons = nullptr;
    engine::UiGroup* tryButtons = nullptr;

    void SetSkinHowToUnlock(Skin* skin);
    Skin* GetCurrentSkin() const { return currentSkin; }
    void RefreshDescription(int special, const std::string& description);
    void Refresh() { RefreshDescription(lastSpecial, lastDescription); }
    void TrySkin();
    void ApplyTrySkin(bool finished);
    void SkinJustSelected(Skin* skin);
    Skin* RealSkin() const { return realSkin; }
    Layout CurrentLayout() const { return layout; }

    // The progress line of a description's kind ("games/30" or "score"), or
    // none for a kind the page does not know.
    static std::optional<std::string> ProgressLine(const std::string& kindAndTarget);

protected:
    void OnNewGame(Challenge* challenge) override;

private:
    void ChooseLayout(Layout chosen);

    Skin* currentSkin = nullptr;
    std::string lastDescription;
    int lastSpecial = -1;
    Skin* realSkin = nullptr;
    Layout layout = Layout::OneButton;
};
