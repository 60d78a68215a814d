/*
 * Keeps a skin's state, its saved copy and its entry's look in step. OnCreate loads the saved
 * state or stores the default; later changes go through SetState, which saves and then has
 * OnStateChanged redraw the entry and, for Selected, call OnSelected. A shared map holds the
 * selected skin of each type, so a new selection sends the previous one back to Unlocked by the
 * same path. Clicks arrive in Select and rewards in Unlock, while a long press is timed between
 * OnPointerDown and OnUpdate.
 */
#include "skins/Skin.h"

#include "core/Data.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "skins/SkinHowToUnlockPage.h"
#include "skins/SkinSprite.h"
#include "skins/SkinUnlockedPage.h"

using engine::Color;

namespace {
constexpr Color GREY{0.5f, 0.5f, 0.5f, 1};
constexpr Color BLACK{0, 0, 0, 1};
constexpr Color WHITE{1, 1, 1, 1};

void SetOn(engine::UiImage* image, bool on) {
    if (image) image->SetEnabled(on);
}
void Tint(engine::UiImage* image, Color c) {
    if (image) image->color = c;
}
}  // namespace

std::map<Skin::SkinType, Skin*>& Skin::selected() {
    // The holder is allocated once and not deleted, so a skin destroyed while the program exits
    // can still reach the map in its destructor.
    static auto* map = new engine::PerRun<std::map<SkinType, Skin*>>();
    return **map;
}

Skin::~Skin() {
    auto& s = selected();
    auto it = s.find(skinType);
    // Another skin of this type may have taken the place since, and its entry must stay.
    if (it != s.end() && it->second == this) s.erase(it);
}

// Relies on the order of the children: a hoop has its pictures at 0 to 2, check at 3, newIcon at 4
// and questionMark at 5. A missing child or image gives null, which SetOn and Tint skip.
void Skin::TakeEntryWidgets() {
    const auto& children = gameObject().children();
    auto imageOf = [&](size_t k) -> engine::UiImage* {
        return k < children.size() ? children[k]->GetComponent<engine::UiImage>() : nullptr;
    };
    // The pictures first (one per picture of the skin), then the three marks.
    size_t pictureCount = pictures.empty() ? 1 : pictures.size();
    skinElements.clear();
    for (size_t k = 0; k < pictureCount; ++k)
        if (engine::UiImage* image = imageOf(k)) skinElements.push_back(image);
    check = imageOf(pictureCount);
    newIcon = imageOf(pictureCount + 1);
    questionMark = imageOf(pictureCount + 2);
    button = gameObject().GetComponent<engine::UiButton>();
    background = gameObject().GetComponent<engine::UiImage>();
    if (button) button->onClick.AddListener([this] { Select(); });
}

void Skin::OnCreate() {
    // Comes before the state is set, because ShowLook draws through these widgets.
    TakeEntryWidgets();
    Multiton<Skin>::OnCreate();
    // -1 is no State value, so it marks a skin with nothing saved yet.
    int stored = Data::LoadInt(StoredStateKey(), -1);
    if (stored == -1)
        SetState(defaultState);
    else
        OnStateChanged(State(stored));
}

const std::string& Skin::GetDescription() const {
    if (!unlockHint.empty() && currentState <= State::Locked) return unlockHint;
    return description;
}

const std::string& Skin::StoredStateKey() {
    if (stateKey.empty()) stateKey = StateKey(Name());
    return stateKey;
}

void Skin::SetState(State state) {
    Data::SaveInt(StoredStateKey(), int(state));
    OnStateChanged(state);
}

void Skin::OnStateChanged(State newState) {
    currentState = newState;
    if (int(newState) < 0 || int(newState) > int(State::Selected)) return;  // a damaged save: no look, no selection
    ShowLook();
    if (newState == State::Selected) OnSelected();
}

void Skin::ShowLook() {
    const bool owned = IsOwned();
    Tint(background, owned ? WHITE : GREY);
    SetOn(newIcon, currentState == State::New);
    SetOn(check, currentState == State::Selected);
    SetOn(questionMark, currentState == State::Hidden);
    for (engine::UiImage* element : skinElements) {
        if (!element) continue;
        element->SetEnabled(currentState != State::Hidden);
        Color c = element->color;
        // A fever picture keeps its own colour and shows ownership by alpha, 1 or 0.5. The others
        // do the reverse: they keep their alpha and turn white or grey.
        if (isFever)
            element->color = c.WithAlpha(owned ? 1 : 0.5f);
        else
            element->color = owned ? WHITE.WithAlpha(c.a) : GREY.WithAlpha(c.a);
    }
    Color others = currentState == State::Hidden ? BLACK : owned ? WHITE : GREY;
    for (engine::UiImage* image : otherElements) Tint(image, others);
}

void Skin::Select() {
    // A skin that is already selected passes through here too: the map stays as it is, but
    // OnSelected still hands the skin to SkinSprite again.
    if (currentState >= State::Unlocked) {
        SetState(State::Selected);
        return;
    }
    if (SkinHowToUnlockPage::i) SkinHowToUnlockPage::i->SetSkinHowToUnlock(this);
}

void Skin::OnSelected() {
    auto& s = selected();
    auto it = s.find(skinType);
    if (it == s.end()) {
        s[skinType] = this;
    } else if (it->second != this) {
        // Also settles a save with two selected skins of one type: the one created later wins and
        // the earlier is saved as Unlocked.
        Skin* previous = it->second;
        it->second = this;
        previous->SetState(State::Unlocked);
    }
    SkinSprite::SetSkin(this, false);
}

void Skin::Unlock(bool alreadyHad) {
    if (currentState >= State::Unlocked) return;
    if (alreadyHad) {
        SetState(State::Unlocked);
        return;
    }
    // The page gets the skin before it becomes New, so during this call GetDescription still
    // returns the unlock hint if there is one.
    if (SkinUnlockedPage::i) SkinUnlockedPage::i->SetSkinUnlocked(this);
    SetState(State::New);
}

void Skin::Seen() {
    // A Selected skin must not pass through here, or it would lose its selected state.
    if (currentState == State::New) SetState(State::Unlocked);
}

void Skin::OnPointerDown(const engine::PointerEvent&) { pressTime = engine::Time::time(); }
void Skin::OnPointerUp(const engine::PointerEvent&) { pressTime = -1; }

void Skin::OnUpdate() {
    if (currentState < State::Unlocked || pressTime <= 0) return;
    if (engine::Time::time() - pressTime <= LONG_PRESS) return;
    // Ends the press, so one hold opens the page once and not on each later update.
    pressTime = -1;
    if (SkinUnlockedPage::i) SkinUnlockedPage::i->SetSkinUnlocked(this);
}

Skin* Skin::GetSelected(SkinType type) {
    auto& s = selected();
    auto it = s.find(type);
    return it == s.end() ? nullptr : it->second;
}

int Skin::GetUnlockedSkinAmount() {
    int n = 0;
    for (const auto& [name, skin] : Enumerate()) n += skin->IsOwned();
    return n;
}

int Skin::GetUnlockedMysterySkinAmount() {
    int n = 0;
    for (const auto& [name, skin] : Enumerate()) n += skin->IsOwned() && skin->IsMystery();
    return n;
}

const char* SkinTypeName(Skin::SkinType type) {
    switch (type) {
        case Skin::SkinType::Ball: return "ball";
        case Skin::SkinType::Wing: return "wing";
        case Skin::SkinType::Hoop: return "hoop";
        case Skin::SkinType::Fever: return "fever";
    }
    return "?";
}
