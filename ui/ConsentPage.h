#pragma once
#include "core/Page.h"

namespace engine { class UiToggle; }

// Our own privacy-consent page, opened by the privacy button (and once by
// the menu where consent applies and nothing was chosen yet): the player
// turns personalised adverts and analytics on or off; each change is stored
// at once and applies at once.
class ConsentPage : public FadingInPage<ConsentPage> {
public:
    engine::UiToggle* personalisedAds = nullptr;  // set by the scene
    engine::UiToggle* analytics = nullptr;
    engine::UiButton* closeButton = nullptr;

    void OnCreate() override;
    void Show() override;

private:
    void Store();
};
