#pragma once
#include <algorithm>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"

// A settings button with an "on" icon (child 0) and an "off" icon (child 1).
// Every live button of a kind T is registered, so one setting can have a
// button on several pages and all of them switch together. T provides the
// setting: static bool IsOn(), static void Load() (read by the first button
// created) and static void TurnAll() (the click).
template <class T>
class SettingButton : public engine::Component {
public:
    engine::UiButton* button = nullptr;
    engine::UiImage* On = nullptr;
    engine::UiImage* Off = nullptr;

    void OnCreate() override {
        button = gameObject().template GetComponent<engine::UiButton>();
        if (button) button->onClick.AddListener([] { T::TurnAll(); });
        const auto& children = gameObject().children();
        if (children.size() > 0) On = children[0]->template GetComponent<engine::UiImage>();
        if (children.size() > 1) Off = children[1]->template GetComponent<engine::UiImage>();
        // The first button after launch reads the stored value; later ones copy it.
        if (registry.empty()) T::Load();
        ShowState(T::IsOn());
        registry.push_back(static_cast<T*>(this));  // built by now
        bases.push_back(this);
    }
    ~SettingButton() override {
        // Found by its base: the T around this part is already gone.
        auto at = std::find(bases.begin(), bases.end(), this);
        if (at == bases.end()) return;
        registry.erase(registry.begin() + (at - bases.begin()));
        bases.erase(at);
    }

    // Which icon shows.
    bool ShowsOn() const { return On && On->enabled() && !(Off && Off->enabled()); }

protected:
    static void ShowAll(bool on) {
        for (T* b : registry) b->ShowState(on);
    }
    static const std::vector<T*>& Registry() { return registry; }

private:
    void ShowState(bool on) {
        if (On) On->SetEnabled(on);
        if (Off) Off->SetEnabled(!on);
    }
    static inline std::vector<T*> registry;
    static inline std::vector<SettingButton*> bases;  // in step with registry
};
