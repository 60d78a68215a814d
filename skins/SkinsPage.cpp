/*
 * Keeps the skins page's counts and list height in step with what it shows. Show recounts before
 * the page appears; Hide turns New skins into Unlocked ones, so the next count leaves them out.
 */
#include "skins/SkinsPage.h"

#include <array>

#include "core/Device.h"
#include "core/SubpageButton.h"
#include "engine/ui/UiRect.h"
#include "skins/Skin.h"
#include "core/ProgressionBar.h"

void SkinsPage::OnCreate() {
    SubpagePage<SkinsPage>::OnCreate();
    if (Device::IsIPhoneX() && rect) {
        rect->anchorMax.y = 0.95f;
        rect->anchoredPosition.y = 0;
    }
}

void SkinsPage::Show() {
    SetProgression();
    SubpagePage<SkinsPage>::Show();
}

void SkinsPage::Hide() {
    // Without this return, a Hide on a page that isn't open would mark skins as seen that the
    // player has not looked at.
    if (!visible) return;
    for (const auto& [name, skin] : Skin::Enumerate())
        if (skin->GetState() == Skin::State::New) skin->SetState(Skin::State::Unlocked);
    SubpagePage<SkinsPage>::Hide();
}

void SkinsPage::SetProgression() {
    int total = 0, owned = 0;
    std::array<int, 4> fresh{};
    for (const auto& [name, skin] : Skin::Enumerate()) {
        ++total;
        owned += skin->IsOwned();
        // The skin type's number is the index here, so the tabs array below has to keep the same
        // order, and a fifth type would need both arrays to grow.
        if (skin->GetState() == Skin::State::New) ++fresh[size_t(skin->GetSkinType())];
    }
    SubpageButton* tabs[4] = {ballSubpageButton, wingSubpageButton, hoopSubpageButton, feverSubpageButton};
    for (size_t k = 0; k < 4; ++k)
        if (tabs[k]) tabs[k]->SetNew(fresh[k]);
    if (progressionBar && total > 0) progressionBar->SetValue(owned, total);
}

float SkinsPage::ContentHeightOf(const std::string& subpage) {
    if (subpage == BALLS) return 1999;
    if (subpage == WINGS || subpage == HOOPS) return 914;
    if (subpage == FEVERS) return 604;
    return -1;
}

void SkinsPage::ShowSubpage(const std::string& subpage) {
    SubpagePage<SkinsPage>::ShowSubpage(subpage);
    float height = ContentHeightOf(subpage);
    // An unknown sub-page gives -1, which leaves the height as it was.
    if (content && height > 0) content->sizeDelta.y = height;
}
