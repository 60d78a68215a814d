#pragma once
#include <map>
#include <set>
#include <string>

#include "engine/Component.h"

namespace engine {
class GameObject;
class UiButton;
class UiImage;
class UiText;
}
class ISubpagePage;

// A tab of a page with sub-pages: pressing it opens its sub-page, shows it
// in bold blue with its underline, and puts the other tabs of the same page
// back in plain black. A tab may carry a pin with a count of new things.
class SubpageButton : public engine::Component {
public:
    engine::GameObject* parentPage = nullptr;  // set by the scene
    std::string subpageName;
    engine::UiText* text = nullptr;
    engine::UiImage* underline = nullptr;
    bool isDefault = false;
    engine::UiText* newPinCount = nullptr;
    engine::UiImage* newPin = nullptr;  // none: the tab shows no count

    void OnCreate() override;
    void OnStart() override;
    ~SubpageButton() override;

    void Select();
    void Enable();
    void Disable();
    void SetNew(int newSkins);
    bool IsCurrent() const;

    static const std::set<SubpageButton*>* TabsOf(const ISubpagePage* page);

private:
    static std::map<const ISubpagePage*, std::set<SubpageButton*>>& subpages();
    void ShowPin(bool shown);

    engine::UiButton* button = nullptr;
    ISubpagePage* iParentPage = nullptr;
};
