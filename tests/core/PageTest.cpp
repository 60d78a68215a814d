/*
 * Checks pages, which show or hide a whole UiGroup through its alpha, interactable and
 * blocksRaycasts values. A page also passes its visibility on to its child pages and to the
 * elements bound to its class. Fading pages need runtime ticks to reach full alpha, while the
 * other changes are checked right after the call.
 */
#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "core/Page.h"

using engine::GameObject;

namespace {

// Page takes the derived class as its parameter, so each page under test has a type of its own.
class Parent : public Page<Parent> {};
class Child : public Page<Child> {};
class Other : public Page<Other> {};
class Fader : public FadingInPage<Fader> {};
class Tabs : public SubpagePage<Tabs> {};

// Bound to Parent by type alone, with no pointer to the page object.
class Badge : public Page<Parent>::Element {
public:
    int shown = 0, hidden = 0;
    void OnPageShown() override { ++shown; }
    void OnPageHidden() override { ++hidden; }
};

class PageTest : public ::testing::Test {
protected:
    template <class P>
    P& MakePage(const char* name) {
        GameObject* o = GameObject::Create(name);
        // Added before the page, which needs the group to hide itself from the start.
        o->AddComponent<engine::UiGroup>();
        return o->AddComponent<P>();
    }
    // IPage is not a Component, so this casts across to the object's other base. A page that isn't
    // a component would throw std::bad_cast.
    float Alpha(IPage& p) { return dynamic_cast<engine::Component&>(p).gameObject().GetComponent<engine::UiGroup>()->alpha; }
    engine::Runtime runtime;
};

TEST_F(PageTest, PagesStartHiddenAndSwitchTheirGroupAsOne) {
    auto& p = MakePage<Parent>("Parent");
    auto state = engine::UiGroup::StateOf(p.gameObject());
    EXPECT_FALSE(p.IsVisible());
    EXPECT_EQ(state.alpha, 0);
    EXPECT_FALSE(state.interactable);
    EXPECT_FALSE(state.blocksRaycasts);
    p.Show();
    state = engine::UiGroup::StateOf(p.gameObject());
    EXPECT_TRUE(state.interactable && state.blocksRaycasts && state.alpha == 1);
}

TEST_F(PageTest, HidingAParentRemembersExactlyTheChildrenThatWereVisible) {
    auto& parent = MakePage<Parent>("Parent");
    auto& shownChild = MakePage<Child>("Child");
    auto& hiddenChild = MakePage<Other>("Other");
    parent.AddChild(&shownChild);
    parent.AddChild(&hiddenChild);
    parent.Show();
    shownChild.Show();
    // Hides the shown child as well and remembers it. The next Show brings back that child and
    // leaves the other hidden.
    parent.Hide();
    EXPECT_FALSE(shownChild.IsVisible());
    parent.Show();
    EXPECT_TRUE(shownChild.IsVisible());
    EXPECT_FALSE(hiddenChild.IsVisible());
}

TEST_F(PageTest, ElementsHearTheirPageClassWhereverTheySit) {
    auto& parent = MakePage<Parent>("Parent");
    auto& badge = GameObject::Create("Somewhere else")->AddComponent<Badge>();
    parent.Show();
    parent.Show();  // a plain page tells its elements again
    parent.Hide();
    EXPECT_EQ(badge.shown, 2);
    EXPECT_EQ(badge.hidden, 1);
}

TEST_F(PageTest, FadingPageFadesOnceAndStopsWhenHidden) {
    auto& fader = MakePage<Fader>("Fader");
    // The page takes input at once, although its alpha still starts from 0.
    fader.Show();
    EXPECT_EQ(Alpha(fader), 0);
    EXPECT_TRUE(engine::UiGroup::StateOf(fader.gameObject()).interactable);
    runtime.Tick(0.05f);
    // Half the alpha after 0.05 seconds means that a full fade takes 0.1 seconds.
    EXPECT_NEAR(Alpha(fader), 0.5f, 1e-4);
    fader.Show();  // not restarted
    EXPECT_NEAR(Alpha(fader), 0.5f, 1e-4);
    // Brings the total to 0.15 seconds, past the end, so alpha must stop at exactly 1.
    runtime.Tick(0.1f);
    EXPECT_EQ(Alpha(fader), 1);
    EXPECT_FALSE(fader.IsFading());
    fader.Hide();
    fader.Show();
    runtime.Tick(0.03f);
    // Hidden in mid-fade. The long tick after it would raise the alpha again if the fade were
    // still running.
    fader.Hide();
    runtime.Tick(0.1f);
    EXPECT_EQ(Alpha(fader), 0);
}

TEST_F(PageTest, ShowSubpageShowsOnlyTheNamedGroup) {
    auto& tabs = MakePage<Tabs>("Tabs");
    for (const char* name : {"BallsSubpage", "WingsSubpage", "HoopsSubpage"})
        tabs.subpages.push_back(&GameObject::Create(name, &tabs.gameObject())->AddComponent<engine::UiGroup>());
    tabs.ShowSubpage("WingsSubpage");
    EXPECT_EQ(tabs.subpages[0]->alpha, 0);
    EXPECT_EQ(tabs.subpages[1]->alpha, 1);
    EXPECT_EQ(tabs.subpages[2]->alpha, 0);
    // An unknown name matches no group, so the one shown before is hidden too and none is left
    // visible.
    tabs.ShowSubpage("Nothing");
    EXPECT_EQ(tabs.subpages[1]->alpha, 0);
}

}  // namespace
