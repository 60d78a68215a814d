/*
 * Checks two answers the engine keeps between asks: whether an object is active through all its
 * parents, and which UI groups lie above a control. Each table row gets a fresh runtime and scene,
 * asks once so that there is an answer to go stale, makes its change, and compares the new answer
 * with the expected one and with one worked out afresh. Several changes ask again halfway, because
 * their end result equals the first answer and a cache that never updated would pass unnoticed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace engine;

namespace {

// The answer walked afresh up the parents, which a kept one must always equal.
bool WalkedActive(const GameObject& o) {
    // Starts at the object itself and ends past the root, whose parent is null. One object
    // switched off anywhere on the way is enough for false.
    for (const GameObject* p = &o; p; p = p->parent())
        if (!p->activeSelf()) return false;
    return true;
}

// Whether the engine has told the component it is on (OnEnable last) or off.
struct Switch : Component {
    bool on = false;
    void OnEnable() override { on = true; }
    void OnDisable() override { on = false; }
};

// grandparent/parent/leaf, an inactive root, and an active one.
struct Tree {
    // Members are initialised in the order they are declared, so each parent has to stand above
    // its children, and leaf above the component added to it.
    GameObject* grandparent = GameObject::Create("grandparent");
    GameObject* parent = GameObject::Create("parent", grandparent);
    GameObject* leaf = GameObject::Create("leaf", parent);
    GameObject* inactiveRoot = GameObject::Create("inactive");
    GameObject* otherRoot = GameObject::Create("other");
    Switch& leafSwitch = leaf->AddComponent<Switch>();
    Tree() { inactiveRoot->SetActive(false); }
    // Lists only the objects built here; one that a change creates later has to be checked
    // separately.
    std::vector<GameObject*> All() const { return {grandparent, parent, leaf, inactiveRoot, otherRoot}; }
};

struct ActiveCase {
    const char* name;
    std::function<void(Tree&)> change;
    bool leafActive;
};

// Each change comes after every object has been asked once, so a stale kept
// answer would show.
TEST(ActiveInHierarchyKept, FollowsEveryChangeAboveAnObject) {
    const ActiveCase cases[] = {
        {"grandparent switched off", [](Tree& t) { t.grandparent->SetActive(false); }, false},
        {"grandparent off, asked, then on again",
         [](Tree& t) {
             // The ask between the two switches makes the leaf keep "inactive", which switching
             // back on must then drop.
             t.grandparent->SetActive(false);
             (void)t.leaf->activeInHierarchy();
             t.grandparent->SetActive(true);
         },
         true},
        {"parent moved under an inactive root", [](Tree& t) { t.parent->SetParent(t.inactiveRoot); }, false},
        {"moved under an inactive root, which is then switched on",
         [](Tree& t) {
             // No active flag changes in this call, only the parent, so the move itself has to
             // renew the answers of the whole branch.
             t.parent->SetParent(t.inactiveRoot);
             (void)t.leaf->activeInHierarchy();
             t.inactiveRoot->SetActive(true);
         },
         true},
        {"moved out from under a switched-off grandparent",
         [](Tree& t) {
             t.grandparent->SetActive(false);
             (void)t.leaf->activeInHierarchy();
             t.parent->SetParent(t.otherRoot);
         },
         true},
        {"leaf moved up to the root level", [](Tree& t) {
             // Without a parent only the leaf's own flag counts, so the parent it left behind may
             // stay off.
             t.parent->SetActive(false);
             (void)t.leaf->activeInHierarchy();
             t.leaf->SetParent(nullptr);
         },
         true},
        {"leaf off itself, grandparent off and on",
         [](Tree& t) {
             // Switching the grandparent back on must not wake a leaf that is off by its own flag.
             t.leaf->SetActive(false);
             t.grandparent->SetActive(false);
             (void)t.leaf->activeInHierarchy();
             t.grandparent->SetActive(true);
         },
         false},
        {"a new object under the switched-off parent", [](Tree& t) {
             t.parent->SetActive(false);
             // The new object starts under the inactive parent and then moves one level deeper, so
             // its answer has to be right after both steps. The loop over the leaf's children
             // checks it.
             GameObject::Create("late", t.parent)->SetParent(t.leaf);
         },
         false},
    };
    for (const ActiveCase& c : cases) {
        // Declared before the tree, which creates its objects while it is being constructed.
        Runtime runtime;
        Tree tree;
        for (GameObject* o : tree.All()) ASSERT_EQ(o->activeInHierarchy(), WalkedActive(*o)) << c.name;
        // Proves that OnEnable has arrived; otherwise the rows that expect the switch to be off
        // could pass without any OnDisable.
        ASSERT_TRUE(tree.leafSwitch.on);
        c.change(tree);
        EXPECT_EQ(tree.leaf->activeInHierarchy(), c.leafActive) << c.name;
        for (GameObject* o : tree.All()) EXPECT_EQ(o->activeInHierarchy(), WalkedActive(*o)) << c.name << ": " << o->name;
        for (GameObject* child : tree.leaf->children())
            EXPECT_EQ(child->activeInHierarchy(), WalkedActive(*child)) << c.name << ": " << child->name;
        // No frame is run in between, so OnEnable or OnDisable has to come during the change
        // itself, also when the change is only a move to another parent.
        EXPECT_EQ(tree.leafSwitch.on, c.leafActive) << c.name << ": the component was told otherwise";
        EXPECT_EQ(tree.leafSwitch.isActiveAndEnabled(), c.leafActive) << c.name;
    }
}

// A control under two widgets; which groups lie above it is kept between
// frames, so adding, moving and switching groups must all be seen.
struct Panel {
    // Closed lies beside Outer on the same canvas and not above the control, so its closed group
    // has no effect until a row moves Inner under it.
    Canvas& canvas = uitest::MakeCanvas("Canvas");
    GameObject* outer = uitest::MakeWidget(&canvas.gameObject(), "Outer", {0, 0}, {400, 400});
    GameObject* inner = uitest::MakeWidget(outer, "Inner", {0, 0}, {200, 200});
    GameObject* control = uitest::MakePanel(inner, "Control", {0, 0}, {100, 100});
    GameObject* closed = uitest::MakeWidget(&canvas.gameObject(), "Closed", {0, 0}, {400, 400});
    UiButton& button = control->AddComponent<UiButton>();
    Panel() { closed->AddComponent<UiGroup>().interactable = false; }
};

struct GroupCase {
    const char* name;
    std::function<void(Panel&)> change;
    bool interactable;
};

TEST(UiGroupsAboveKept, FollowsGroupsAddedMovedAndSwitched) {
    const GroupCase cases[] = {
        {"a closed group added to the grandparent",
         [](Panel& p) { p.outer->AddComponent<UiGroup>().interactable = false; }, false},
        {"a second, open group on the same object as a closed one",
         [](Panel& p) {
             p.inner->AddComponent<UiGroup>().interactable = false;
             // An open group does not make up for a closed one on the same object: every group
             // there has to allow interaction.
             p.inner->AddComponent<UiGroup>();
         },
         false},
        {"the parent moved under a closed group", [](Panel& p) { p.inner->SetParent(p.closed); }, false},
        {"moved under a closed group, then back out",
         [](Panel& p) {
             p.inner->SetParent(p.closed);
             (void)p.button.IsInteractable();
             // The ask before this left an answer with the closed group above; moving back has to
             // drop it.
             p.inner->SetParent(p.outer);
         },
         true},
        {"the closed group above switched off",
         [](Panel& p) {
             p.inner->SetParent(p.closed);
             (void)p.button.IsInteractable();
             p.closed->GetComponent<UiGroup>()->SetEnabled(false);
         },
         true},
        {"the group above opened",
         [](Panel& p) {
             p.inner->SetParent(p.closed);
             (void)p.button.IsInteractable();
             // Only a field of the group changes and the groups above stay the same, so the state
             // of a kept group has to be read at each ask.
             p.closed->GetComponent<UiGroup>()->interactable = true;
         },
         true},
        {"an ignoring group in between",
         [](Panel& p) {
             p.inner->SetParent(p.closed);
             (void)p.button.IsInteractable();
             // This group allows interaction itself and cuts off those further up, so the closed
             // one above no longer counts.
             p.inner->AddComponent<UiGroup>().ignoreParentGroups = true;
         },
         true},
        {"the closed group destroyed once the control moved away",
         [](Panel& p) {
             p.inner->SetParent(p.closed);
             (void)p.button.IsInteractable();
             p.inner->SetParent(p.outer);
             // The control was moved out first and so outlives the destruction. What it keeps must
             // no longer lead to the destroyed group.
             Runtime::Current().DestroyNow(p.closed);
         },
         true},
    };
    for (const GroupCase& c : cases) {
        Runtime runtime;
        Panel panel;
        runtime.Tick(1.0f / 60.0f);
        // Every row starts from an interactable button, and this ask fills the kept answer that
        // the change must then overturn or leave.
        ASSERT_TRUE(panel.button.IsInteractable()) << c.name;
        c.change(panel);
        // Asked before the next frame runs, so the new answer may not wait for a tick.
        EXPECT_EQ(panel.button.IsInteractable(), c.interactable) << c.name;
        EXPECT_EQ(UiGroup::StateOf(*panel.control).interactable, c.interactable) << c.name << ": walked afresh";
        // The tint follows within the frame.
        runtime.Tick(1.0f / 60.0f);
        const UiImage* image = panel.control->GetComponent<UiImage>();
        // Compares both ways: the disabled colour must appear when the button is closed and must
        // be gone when it is open again.
        EXPECT_EQ(image->tint == panel.button.disabledColor, !c.interactable) << c.name;
    }
}

}  // namespace
