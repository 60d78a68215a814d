/*
 * Groups tabs by their parent page, so that selecting one can reset the others and open its
 * sub-page. A tab joins its page's set in OnCreate and leaves it in the destructor; Select walks
 * that set, so it reaches only tabs that have already joined.
 */
#include "core/SubpageButton.h"

#include "core/IPage.h"
#include "engine/GameObject.h"
#include "engine/PerRun.h"
#include "engine/Runtime.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace {
constexpr engine::Color CURRENT{0, 0.5f, 1, 1};
constexpr engine::Color OTHER{0, 0, 0, 1};
}  // namespace

std::map<const ISubpagePage*, std::set<SubpageButton*>>& SubpageButton::subpages() {
    // Never deleted, so a tab destroyed while the program ends can still take itself out.
    static auto* map = new engine::PerRun<std::map<const ISubpagePage*, std::set<SubpageButton*>>>();
    return **map;
}

const std::set<SubpageButton*>* SubpageButton::TabsOf(const ISubpagePage* page) {
    auto it = subpages().find(page);
    return it == subpages().end() ? nullptr : &it->second;
}

void SubpageButton::OnCreate() {
    button = gameObject().GetComponent<engine::UiButton>();
    if (button) button->onClick.AddListener([this] { Select(); });
    // Tabs without a parent page share the null key and so form one group.
    iParentPage = parentPage ? parentPage->GetComponent<ISubpagePage>() : nullptr;
    subpages()[iParentPage].insert(this);
}

SubpageButton::~SubpageButton() {
    auto it = subpages().find(iParentPage);
    if (it != subpages().end()) it->second.erase(this);
}

void SubpageButton::OnStart() {
    if (isDefault) Select();
}

void SubpageButton::Select() {
    for (SubpageButton* tab : subpages()[iParentPage])
        if (tab != this) tab->Disable();
    Enable();
    // Opening the tab counts as seeing what is new, so its pin goes away.
    if (newPin) ShowPin(false);
}

void SubpageButton::Enable() {
    if (text) {
        text->fontStyle = engine::FontStyle::Bold;
        text->color = CURRENT;
    }
    if (underline) underline->SetEnabled(true);
    if (iParentPage) iParentPage->ShowSubpage(subpageName);
}

void SubpageButton::Disable() {
    if (text) {
        text->fontStyle = engine::FontStyle::Regular;
        text->color = OTHER;
    }
    if (underline) underline->SetEnabled(false);
}

// The underline is the only record of the state: a tab without one never counts as current.
bool SubpageButton::IsCurrent() const { return underline && underline->enabled(); }

void SubpageButton::ShowPin(bool shown) {
    if (newPin) newPin->SetEnabled(shown);
    if (newPinCount) newPinCount->SetEnabled(shown);
}

void SubpageButton::SetNew(int newSkins) {
    // The current tab ignores new counts, since its content is already open.
    if (IsCurrent() || !newPin) return;
    ShowPin(newSkins != 0);
    if (newSkins != 0 && newPinCount) newPinCount->text = std::to_string(newSkins);
}
