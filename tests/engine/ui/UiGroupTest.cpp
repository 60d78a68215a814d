/*
 * Checks how nested UiGroups combine their opacity and input flags for the widgets below them,
 * first as StateOf reports it and then as Canvas::Draw writes it into the render queue. The
 * fixture builds one chain of canvas, outer, inner and leaf, with a group on the two middle
 * objects. StateOf and Draw are called again after each change, since a result already taken does
 * not follow it.
 */
#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "engine/render/RenderQueue.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace engine;

namespace {

class UiGroupTest : public ::testing::Test {
protected:
    // Each member uses the ones above it, so the order of declaration is the order in which the
    // tree is built.
    Runtime runtime;
    Canvas& canvas = uitest::MakeCanvas("Canvas");
    GameObject* outer = uitest::MakeWidget(&canvas.gameObject(), "Outer", {0, 0}, {400, 400});
    GameObject* inner = uitest::MakeWidget(outer, "Inner", {0, 0}, {200, 200});
    GameObject* leaf = uitest::MakePanel(inner, "Leaf", {0, 0}, {100, 100});
    UiGroup& outerGroup = outer->AddComponent<UiGroup>();
    UiGroup& innerGroup = inner->AddComponent<UiGroup>();
};

TEST_F(UiGroupTest, NestedGroupsMultiplyOpacityAndCombineFlags) {
    outerGroup.alpha = 0.5f;
    innerGroup.alpha = 0.4f;
    UiGroupState s = UiGroup::StateOf(*leaf);
    // 0.5 times 0.4. The flags start out true in both groups.
    EXPECT_NEAR(s.alpha, 0.2f, 1e-6);
    EXPECT_TRUE(s.interactable);
    EXPECT_TRUE(s.blocksRaycasts);

    outerGroup.interactable = false;
    innerGroup.blocksRaycasts = false;
    // One group saying no is enough: here each flag is refused by a different group.
    s = UiGroup::StateOf(*leaf);
    EXPECT_FALSE(s.interactable);
    EXPECT_FALSE(s.blocksRaycasts);
    EXPECT_FALSE(UiGroup::StateOf(*outer).interactable);
    EXPECT_TRUE(UiGroup::StateOf(*outer).blocksRaycasts);  // the inner group does not reach up

    // A group that ignores its parents starts afresh.
    innerGroup.ignoreParentGroups = true;
    // Set back to true because the inner group's own settings still count; only those above it are
    // left out. The outer group still refuses input, yet the leaf accepts it.
    innerGroup.blocksRaycasts = true;
    s = UiGroup::StateOf(*leaf);
    EXPECT_NEAR(s.alpha, 0.4f, 1e-6);
    EXPECT_TRUE(s.interactable);

    // A disabled group has no say.
    innerGroup.SetEnabled(false);
    s = UiGroup::StateOf(*leaf);
    EXPECT_NEAR(s.alpha, 0.5f, 1e-6);
    EXPECT_FALSE(s.interactable);
}

TEST_F(UiGroupTest, ShownAndHiddenSwitchAllThreeTogether) {
    outerGroup.SetShown(false);
    EXPECT_EQ(outerGroup.alpha, 0);
    EXPECT_FALSE(outerGroup.interactable);
    EXPECT_FALSE(outerGroup.blocksRaycasts);
    outerGroup.SetShown(true);
    EXPECT_EQ(outerGroup.alpha, 1);
    EXPECT_TRUE(outerGroup.interactable);
    EXPECT_TRUE(outerGroup.blocksRaycasts);
}

TEST_F(UiGroupTest, DrawnOpacityIsTheColourTimesEveryGroupAbove) {
    outerGroup.alpha = 0.5f;
    innerGroup.alpha = 0.5f;
    leaf->GetComponent<UiImage>()->color = Color{1, 0, 0, 0.8f};
    RenderQueue queue;
    canvas.Draw(queue);
    // Only the leaf has an image, so the canvas yields one item.
    ASSERT_EQ(queue.overlay().size(), 1u);
    // 0.8 times 0.5 times 0.5. The red channel stays 1, so opacity is not multiplied into the
    // colour.
    EXPECT_NEAR(queue.overlay()[0].color.a, 0.2f, 1e-6);
    EXPECT_EQ(queue.overlay()[0].color.r, 1);

    // A fully transparent group draws nothing below it.
    outerGroup.alpha = 0;
    // Draw adds to the queue, so the item from the first pass has to go before the queue can show
    // as empty.
    queue.Clear();
    canvas.Draw(queue);
    EXPECT_TRUE(queue.overlay().empty());

    // A group above the canvas object applies to the whole canvas.
    outerGroup.alpha = 1;
    GameObject* holder = GameObject::Create("Holder");
    holder->AddComponent<UiGroup>().alpha = 0.5f;
    canvas.gameObject().SetParent(holder);
    queue.Clear();
    canvas.Draw(queue);
    ASSERT_EQ(queue.overlay().size(), 1u);
    // The holder takes over the outer group's half: 0.5 times 1 times 0.5 times 0.8.
    EXPECT_NEAR(queue.overlay()[0].color.a, 0.2f, 1e-6);
}

}  // namespace
