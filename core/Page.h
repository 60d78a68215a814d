#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"
#include "core/IPage.h"

// A screen of the game: one full-screen interface group whose opacity,
// input and touch catching switch together. A page hides its visible child
// pages with it and brings exactly those back when shown again; elements
// anywhere in the interface hear when the page shows or hides.
template <class T>
class Page : public Singleton<T>, public IPage {
public:
    // A piece of interface that belongs to the page class T, wherever it sits.
    class Element : public engine::Component {
    public:
        virtual void OnPageShown() {}
        virtual void OnPageHidden() {}
        void OnCreate() override {
            if (!T::i) return;
            if (!T::i->elements) T::i->elements = std::make_unique<std::vector<Element*>>();
            T::i->elements->push_back(this);
            page_ = T::i;
        }
        ~Element() override {
            if (page_ && T::i == page_ && page_->elements) std::erase(*page_->elements, this);
        }

    private:
        T* page_ = nullptr;
    };

    void OnCreate() override {
        Neuron::OnCreate();
        self = this->gameObject().template GetComponent<engine::UiGroup>();
        rect = this->gameObject().template GetComponent<engine::UiRect>();
        SetGroupShown(false);
        visible = false;
    }

    bool IsVisible() const override { return visible; }

    void Show() override {
        SetGroupShown(true);
        visible = true;
        if (elements)
            for (size_t k = 0; k < elements->size(); ++k) (*elements)[k]->OnPageShown();
        if (toActivate) {
            auto again = std::move(*toActivate);
            toActivate->clear();
            for (IPage* child : again) child->Show();
        }
    }

    void Hide() override {
        SetGroupShown(false);
        visible = false;
        if (elements)
            for (size_t k = 0; k < elements->size(); ++k) (*elements)[k]->OnPageHidden();
        if (childPages) {
            for (IPage* child : *childPages) {
                if (!child->IsVisible()) continue;
                if (!toActivate) toActivate = std::make_unique<std::vector<IPage*>>();
                if (std::find(toActivate->begin(), toActivate->end(), child) == toActivate->end())
                    toActivate->push_back(child);
                child->Hide();
            }
        }
    }

    void AddChild(IPage* child) {
        if (!childPages) childPages = std::make_unique<std::vector<IPage*>>();
        if (std::find(childPages->begin(), childPages->end(), child) == childPages->end())
            childPages->push_back(child);
    }

    engine::UiGroup* group() const { return self; }
    engine::UiRect* screenRect() const { return rect; }

protected:
    void SetGroupShown(bool shown) {
        if (self) self->SetShown(shown);
    }

    engine::UiGroup* self = nullptr;
    engine::UiRect* rect = nullptr;
    bool visible = false;
    std::unique_ptr<std::vector<IPage*>> childPages;
    std::unique_ptr<std::vector<Element*>> elements;
    std::unique_ptr<std::vector<IPage*>> toActivate;
};

// A page that fades in over 0.1 s of game time (input is on from the start).
template <class T>
class FadingInPage : public Page<T> {
public:
    static constexpr float FADE_RATE = 10;  // opacity per second

    void OnCreate() override {
        Page<T>::OnCreate();
        fading = false;
    }
    void Show() override {
        if (this->visible) return;  // a fade is never restarted
        Page<T>::Show();
        fading = true;
        if (this->self) this->self->alpha = 0;
    }
    void Hide() override {
        Page<T>::Hide();
        fading = false;
    }
    void OnUpdate() override {
        if (!fading || !this->visible || !this->self) return;
        float a = this->self->alpha + engine::Time::deltaTime() * FADE_RATE;
        if (a > 1) {
            a = 1;
            fading = false;
        }
        this->self->alpha = a;
    }
    bool IsFading() const { return fading; }

private:
    bool fading = false;
};

// A page with named sub-pages of which one is shown at a time.
template <class T>
class SubpagePage : public Page<T>, public ISubpagePage {
public:
    std::vector<engine::UiGroup*> subpages;  // set by the scene; named by their objects

    void ShowSubpage(const std::string& subpage) override {
        for (engine::UiGroup* group : subpages)
            if (group) group->SetShown(group->gameObject().name == subpage);
    }
};

// A single button that acts on its own.
template <class T>
class SingletonButton : public Singleton<T> {
public:
    engine::UiButton* button = nullptr;

    void OnCreate() override {
        Neuron::OnCreate();
        button = this->gameObject().template GetComponent<engine::UiButton>();
        if (button) button->onClick.AddListener([this] { OnClick(); });
    }
    virtual void OnClick() = 0;
};
