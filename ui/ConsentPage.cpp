/*
 * Shows two consent switches with the values Calyx holds and writes both back whenever either
 * changes. The page registers itself as Calyx's consent screen when created.
 */
#include "ui/ConsentPage.h"

#include "engine/ui/UiToggle.h"
#include "publisher/Calyx.h"

void ConsentPage::OnCreate() {
    FadingInPage<ConsentPage>::OnCreate();
    for (engine::UiToggle* toggle : {personalisedAds, analytics})
        if (toggle) toggle->onValueChanged.AddListener([this](bool) { Store(); });
    if (closeButton) closeButton->onClick.AddListener([this] { Hide(); });
    Calyx::SetConsentScreen([] {
        if (ConsentPage::i) ConsentPage::i->Show();
    });
}

void ConsentPage::Show() {
    // Filled without notifying, or setting the first toggle would store the second one's outdated
    // state.
    if (personalisedAds) personalisedAds->SetIsOnWithoutNotify(Calyx::PersonalisedAdsConsent());
    if (analytics) analytics->SetIsOnWithoutNotify(Calyx::AnalyticsConsent());
    FadingInPage<ConsentPage>::Show();
}

void ConsentPage::Store() {
    Calyx::SetConsent(personalisedAds && personalisedAds->isOn(), analytics && analytics->isOn());
}
