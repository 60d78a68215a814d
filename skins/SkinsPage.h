#pragma once
#include "core/Page.h"

class ProgressionBar;
class SubpageButton;
namespace engine { class UiRect; }

// The skins page: four lists (balls, wings, hoops, flames) behind four tabs,
// and a bar of the skins owned. The tabs count the new skins of their list;
// closing the page marks every new skin as seen.
class SkinsPage : public SubpagePage<SkinsPage> {
public:
    static constexpr const char* BALLS = "BallsSubpage";
    static constexpr const char* WINGS = "WingsSubpage";
    static constexpr const char* HOOPS = "HoopsSubpage";
    static constexpr const char* FEVERS = "FeversSubpage";

    ProgressionBar* progressionBar = nullptr;  // set by the scene
    SubpageButton* ballSubpageButton = nullptr;
    SubpageButton* wingSubpageButton = nullptr;
    SubpageButton* hoopSubpageButton = nullptr;
    SubpageButton* feverSubpageButton = nullptr;
    engine::UiRect* content = nullptr;  // the list area

    void OnCreate() override;
    void Show() override;
    void Hide() override;
    void ShowSubpage(const std::string& subpage) override;
    void SetProgression();

    // Height of the list area for each sub-page, in canvas units.
    static float ContentHeightOf(const std::string& subpage);
};
