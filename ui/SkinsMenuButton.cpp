/*
 * Counts the skins whenever the main menu shows and turns the result into a progress bar and a pin
 * for new ones. Nothing is cached between showings, so a skin gained meanwhile is counted at the
 * next one.
 */
#include "ui/SkinsMenuButton.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "records/Analytics.h"
#include "skins/Skin.h"
#include "core/ProgressionBar.h"

void SkinsMenuButton::OnCreate() {
    Page<MainMenuPage>::Element::OnCreate();
    if (Analytics::GetCohort() == std::optional<std::string>("NoXPromo"))
        if (auto* rect = gameObject().GetComponent<engine::UiRect>()) rect->anchoredPosition = {40, 0};
}

void SkinsMenuButton::OnPageShown() {
    int total = 0, owned = 0, fresh = 0;
    for (const auto& [name, skin] : Skin::Enumerate()) {
        ++total;
        // The bool adds 1 or 0.
        owned += skin->IsOwned();
        fresh += skin->GetState() == Skin::State::New;
    }
    // 3 owned of 12 fill the bar to 0.25; the casts avoid an integer division, which would give 0.
    // No skins at all also gives 0, which hides the bar.
    SetProgression(total > 0 ? float(owned) / float(total) : 0);
    SetNewCount(fresh);
}

void SkinsMenuButton::SetProgression(float ratio) {
    if (!progressionBar) return;
    if (ratio <= 0) {
        progressionBar->SetEnabled(false);
        return;
    }
    progressionBar->SetEnabled(true);
    progressionBar->fillAmount = ratio;
    progressionBar->color = ProgressionBar::SampleColor(ratio);
}

void SkinsMenuButton::SetNewCount(int count) {
    if (newCountPin) newCountPin->SetEnabled(count != 0);
    if (newCountText) {
        newCountText->SetEnabled(count != 0);
        if (count != 0) newCountText->text = std::to_string(count);
    }
}
