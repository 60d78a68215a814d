/*
 * Drives UiEventSystem over small widget trees: which object a point hits, who receives a press,
 * and how buttons, groups, toggles and text fields react. Raycast answers at once, but presses,
 * releases and typing are only queued, and take effect when Tick runs a frame. Widget positions
 * and sizes are canvas units from the centre with y upwards, while pointer positions are window
 * pixels with y downwards, at half a pixel per unit on the test canvas.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/render/Screen.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace engine;

namespace {

// A page-like component that takes presses on its own object.
struct PressLog : Component, PointerHandler {
    // Several PressLogs may share one list, which then shows the order of calls across objects.
    // The list belongs to the test and is not freed here.
    std::vector<std::string>* log;
    std::string name;
    PressLog(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void OnPointerDown(const PointerEvent&) override { log->push_back(name + ".down"); }
    void OnPointerUp(const PointerEvent&) override { log->push_back(name + ".up"); }
    void OnPointerClick(const PointerEvent&) override { log->push_back(name + ".click"); }
};

// Overrides the calls but is not marked as a handler: presses pass it by.
struct Unmarked : Component {
    int downs = 0;
    void OnPointerDown(const PointerEvent&) override { ++downs; }
};

class UiEventSystemTest : public ::testing::Test {
protected:
    void Tick() { runtime.Tick(1.0f / 60.0f); }
    void Press(Vec2 p, int id = 0) { Input::QueuePointer(PointerAction::Down, p, id); }
    void Release(Vec2 p, int id = 0) { Input::QueuePointer(PointerAction::Up, p, id); }
    // Press and release are both queued before the one Tick, so this also covers a tap that starts
    // and ends within a single frame.
    void Tap(Vec2 p) { Press(p); Release(p); Tick(); }
    static Vec2 Center(GameObject* o) { return o->GetComponent<UiRect>()->ScreenCenter(); }

    // The listener keeps a reference to the counter, so the counter has to live as long as the
    // button can still be clicked.
    UiButton& AddButton(GameObject* o, int& clicks) {
        auto& b = o->AddComponent<UiButton>();
        b.onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }

    // Members are built in this order: the runtime comes before the canvas and its objects, and
    // root is taken from the finished canvas. On the way out the runtime goes after the event
    // system.
    Runtime runtime;
    UiEventSystem events;
    Canvas& canvas = uitest::MakeCanvas("Canvas");
    GameObject* root = &canvas.gameObject();
    std::vector<std::string> log;
};

// In canvas units Back spans x -200 to 200, Front -100 to 300 and Badge -175 to -125. The overlap
// point is 25 pixels, or 50 units, right of the middle and so in both panels. The point 60 pixels
// to the left is at -120, just between Badge and Front, which leaves Back alone.
TEST_F(UiEventSystemTest, LaterSiblingsAndChildrenAreHitFirst) {
    GameObject* back = uitest::MakePanel(root, "Back", {0, 0}, {400, 400});
    GameObject* front = uitest::MakePanel(root, "Front", {100, 0}, {400, 400});
    GameObject* badge = uitest::MakePanel(back, "Badge", {-150, 0}, {50, 50});
    Vec2 overlap = Center(back) + Vec2{25, 0};
    EXPECT_EQ(events.Raycast(overlap), front);
    EXPECT_EQ(events.Raycast(Center(badge)), badge);
    EXPECT_EQ(events.Raycast(Center(back) - Vec2{60, 0}), back);
    EXPECT_EQ(events.Raycast({2, 2}), nullptr);

    // Not a target, or not active: the press finds what is below.
    front->GetComponent<UiImage>()->raycastTarget = false;
    EXPECT_EQ(events.Raycast(overlap), back);
    front->GetComponent<UiImage>()->raycastTarget = true;
    front->SetActive(false);
    EXPECT_EQ(events.Raycast(overlap), back);
    front->SetActive(true);
    front->GetComponent<UiImage>()->SetEnabled(false);
    EXPECT_EQ(events.Raycast(overlap), back);
}

TEST_F(UiEventSystemTest, GroupThatCatchesNoTouchesIsSeenThrough) {
    GameObject* below = uitest::MakeFullPanel(root, "Below");
    GameObject* page = uitest::MakeFullPanel(root, "Page");
    GameObject* button = uitest::MakePanel(page, "Button", {0, 0}, {300, 120});
    auto& group = page->AddComponent<UiGroup>();

    EXPECT_EQ(events.Raycast(Center(button)), button);
    // Takes the page and the button below it out of the hit test together, so the ray reaches the
    // earlier sibling.
    group.blocksRaycasts = false;
    EXPECT_EQ(events.Raycast(Center(button)), below);
    // A group further down cannot switch touches back on.
    button->AddComponent<UiGroup>().blocksRaycasts = true;
    EXPECT_EQ(events.Raycast(Center(button)), below);
    // Unless it ignores the groups above it.
    button->GetComponent<UiGroup>()->ignoreParentGroups = true;
    EXPECT_EQ(events.Raycast(Center(button)), button);
}

TEST_F(UiEventSystemTest, HigherSortingOrderCanvasIsHitFirst) {
    Canvas& top = uitest::MakeCanvas("Popup", 5);
    GameObject* low = uitest::MakeFullPanel(root, "Low");
    GameObject* high = uitest::MakePanel(&top.gameObject(), "High", {0, 0}, {200, 200});
    EXPECT_EQ(events.Raycast(Center(high)), high);
    // The fixture's canvas has order 0, so -1 puts the popup underneath although it was created
    // later.
    top.sortingOrder = -1;
    EXPECT_EQ(events.Raycast(Center(high)), low);
    top.sortingOrder = 0;  // equal orders: the canvas created later is on top
    EXPECT_EQ(events.Raycast(Center(high)), high);
    // Disabling the canvas component is enough to take its widgets out of the hit test; their
    // objects stay active.
    top.SetEnabled(false);
    EXPECT_EQ(events.Raycast(Center(high)), low);
}

// The bar is 200 by 20 pixels. Turned by 90 degrees it reaches 100 pixels up and down but only 10
// to each side, so an offset of 90 hits vertically and misses horizontally. A test against the
// unturned rectangle would give the opposite answers.
TEST_F(UiEventSystemTest, RotatedWidgetIsHitOnlyInsideItsTurnedRectangle) {
    GameObject* bar = uitest::MakePanel(root, "Bar", {0, 0}, {400, 40});
    bar->transform().localEulerAngles.z = 90;
    Vec2 c = Center(bar);
    EXPECT_EQ(events.Raycast(c + Vec2{0, 90}), bar);
    EXPECT_EQ(events.Raycast(c + Vec2{90, 0}), nullptr);
}

TEST_F(UiEventSystemTest, ClickNeedsPressAndReleaseInside) {
    int clicks = 0;
    GameObject* button = uitest::MakePanel(root, "Button", {0, 0}, {300, 120});
    auto& b = AddButton(button, clicks);
    // The button covers 150 by 60 pixels in the middle of the window, far from the corner point.
    Vec2 inside = Center(button), outside{5, 5};

    Tap(inside);
    EXPECT_EQ(clicks, 1);

    Press(inside);
    Tick();
    EXPECT_TRUE(b.pressed());
    EXPECT_EQ(events.pressedBy(0), button);
    // Letting go elsewhere ends the press without a click; the button must not stay pressed.
    Release(outside);
    Tick();
    EXPECT_FALSE(b.pressed());
    EXPECT_EQ(clicks, 1);

    // The reverse order: a press that began on nothing does not turn into a click by ending on the
    // button.
    Press(outside);
    Release(inside);
    Tick();
    EXPECT_EQ(clicks, 1);

    // Press and release in different frames still click; pointers are kept apart.
    Press(inside, 1);
    Tick();
    // Pointer 2 comes and goes while pointer 1 is still held. With one shared press state, its
    // release would end the first press and the click would be lost.
    Press(outside, 2);
    Release(outside, 2);
    Tick();
    Release(inside, 1);
    Tick();
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiEventSystemTest, PressOnAChildBubblesToTheNearestHandler) {
    GameObject* page = uitest::MakeFullPanel(root, "Page");
    page->AddComponent<PressLog>(&log, "page");
    int clicks = 0;
    GameObject* button = uitest::MakePanel(page, "Button", {0, 300}, {300, 120});
    AddButton(button, clicks);
    button->AddComponent<PressLog>(&log, "button");
    GameObject* label = uitest::MakePanel(button, "Label", {0, 0}, {200, 60});
    auto& unmarked = label->AddComponent<Unmarked>();

    // The label is hit first, but it has no marked handler, so the press climbs to the button.
    // There both UiButton and PressLog receive it, and it goes no higher: the page logs nothing.
    Tap(Center(label));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"button.down", "button.up", "button.click"}));
    EXPECT_EQ(unmarked.downs, 0);

    log.clear();
    // 200 pixels above the middle is 400 units, clear of the button, which spans 240 to 360.
    Tap(Center(page) - Vec2{0, 200});
    EXPECT_EQ(log, (std::vector<std::string>{"page.down", "page.up", "page.click"}));

    // Handlers that are switched off are passed by.
    log.clear();
    // Both components are switched off, since either one left on would still make the button
    // object the nearest handler.
    button->GetComponent<UiButton>()->SetEnabled(false);
    button->GetComponent<PressLog>()->SetEnabled(false);
    Tap(Center(label));
    EXPECT_EQ(log, (std::vector<std::string>{"page.down", "page.up", "page.click"}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventSystemTest, GroupThatAcceptsNoInputStopsButtonsButStillCatchesTheTouch) {
    GameObject* behind = uitest::MakeFullPanel(root, "Behind");
    behind->AddComponent<PressLog>(&log, "behind");
    GameObject* page = uitest::MakeFullPanel(root, "Page");
    auto& group = page->AddComponent<UiGroup>();
    int clicks = 0;
    GameObject* button = uitest::MakePanel(page, "Button", {0, 0}, {300, 120});
    auto& b = AddButton(button, clicks);
    auto* image = button->GetComponent<UiImage>();

    // Only input is refused; blocksRaycasts keeps its default, so the page still stops the touch.
    group.interactable = false;
    // The button takes up the group's new state during a frame, so its tint is right only after a
    // Tick.
    Tick();
    EXPECT_FALSE(b.IsInteractable());
    EXPECT_EQ(image->tint, b.disabledColor);
    Tap(Center(button));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b.pressed());
    // The press is not handed on to the next object under the pointer. Climbing from the button
    // leads to its parents, and Behind is only a sibling of the page.
    EXPECT_TRUE(log.empty());  // nothing behind the page reacts

    group.interactable = true;
    Tick();
    EXPECT_EQ(image->tint, b.normalColor);
    Press(Center(button));
    Tick();
    // Press and release are in separate frames here, because the pressed tint shows only while the
    // pointer is held.
    EXPECT_EQ(image->tint, b.pressedColor);
    Release(Center(button));
    Tick();
    EXPECT_EQ(image->tint, b.normalColor);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventSystemTest, ClickAtPressesAWidgetFoundByItsPath) {
    GameObject* menu = uitest::MakeFullPanel(root, "MenuPage");
    GameObject* mainMenu = uitest::MakeFullPanel(menu, "MainMenuPage");
    GameObject* play = uitest::MakePanel(mainMenu, "Play", {0, -300}, {400, 160});
    int clicks = 0;
    AddButton(play, clicks);
    canvas.gameObject().name = "Canvas";

    // The path names the objects from the root of the scene down, divided by slashes.
    GameObject* found = GameObject::Find("Canvas/MenuPage/MainMenuPage/Play");
    ASSERT_EQ(found, play);
    EXPECT_TRUE(events.IsReachable(*found));
    // True means that a click was queued at the widget, not that a handler has run.
    EXPECT_TRUE(UiEventSystem::ClickAt(*found));
    EXPECT_EQ(clicks, 0);  // queued for the next frame's input
    Tick();
    EXPECT_EQ(clicks, 1);

    // Covered by a later sibling: the click lands on the cover.
    GameObject* cover = uitest::MakeFullPanel(mainMenu, "Cover");
    EXPECT_FALSE(events.IsReachable(*play));
    // ClickAt does not ask IsReachable first. It goes through the ordinary pointer input, so
    // whatever lies on top receives the click, as with a real finger.
    UiEventSystem::ClickAt(*play);
    Tick();
    EXPECT_EQ(clicks, 1);
    cover->SetActive(false);

    // Without a UiRect the object has no place on the screen to click.
    EXPECT_FALSE(UiEventSystem::ClickAt(*GameObject::Create("NoRect")));
}

TEST_F(UiEventSystemTest, DestroyedPressTargetIsForgottenSafely) {
    int clicks = 0;
    GameObject* button = uitest::MakePanel(root, "Button", {0, 0}, {300, 120});
    AddButton(button, clicks);
    // Kept as a plain point, because the release comes after the button is gone and its rectangle
    // can no longer be asked.
    Vec2 at = Center(button);
    Press(at);
    Tick();
    GameObject::Destroy(button);
    // A whole frame passes with the pointer down and its target destroyed. The later release must
    // neither click nor leave the old target recorded.
    Tick();
    Release(at);
    Tick();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(events.pressedBy(0), nullptr);
}

TEST_F(UiEventSystemTest, ToggleFlipsOnClickAndShowsItsMark) {
    GameObject* box = uitest::MakePanel(root, "Box", {0, 0}, {100, 100});
    GameObject* mark = uitest::MakePanel(box, "Mark", {0, 0}, {60, 60});
    // The mark lies over the middle of the box and, as a child, would be hit first.
    mark->GetComponent<UiImage>()->raycastTarget = false;
    auto& toggle = box->AddComponent<UiToggle>();
    toggle.graphic = mark->GetComponent<UiImage>();
    std::vector<bool> changes;
    toggle.onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    // Sets the starting state without a call, so the list of changes begins empty.
    toggle.SetIsOnWithoutNotify(false);
    // The mark is hidden through its tint's alpha; its object stays active.
    EXPECT_EQ(mark->GetComponent<UiImage>()->tint.a, 0);

    Tap(Center(box));
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(mark->GetComponent<UiImage>()->tint.a, 1);
    Tap(Center(box));
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    toggle.SetIsOn(false);  // no change, no call
    EXPECT_EQ(changes.size(), 2u);
    toggle.interactable = false;
    // A toggle that is not interactable ignores the tap and keeps its value.
    Tap(Center(box));
    EXPECT_FALSE(toggle.isOn());
}

TEST_F(UiEventSystemTest, TextFieldTakesTypingWhileFocused) {
    GameObject* fieldObject = uitest::MakePanel(root, "Field", {0, 0}, {600, 100});
    GameObject* textObject = uitest::MakeWidget(fieldObject, "Text", {0, 0}, {580, 90});
    auto& shown = textObject->AddComponent<UiText>();
    // The text and the hint cover nearly the whole field. Neither is a target, so the press lands
    // on the field object itself.
    shown.raycastTarget = false;
    GameObject* hintObject = uitest::MakeWidget(fieldObject, "Placeholder", {0, 0}, {580, 90});
    auto& hint = hintObject->AddComponent<UiText>();
    hint.raycastTarget = false;
    auto& field = fieldObject->AddComponent<UiInputField>();
    field.textComponent = &shown;
    field.placeholder = &hint;
    field.characterLimit = 6;
    std::vector<std::string> ended;
    field.onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
    Tick();
    EXPECT_TRUE(hint.enabled());

    TextInput::QueueText("lost");  // nobody has focus: dropped
    // The text above was queued before this tap gave the field focus, and it must not turn up in
    // the field later.
    Tap(Center(fieldObject));
    ASSERT_TRUE(field.focused());
    EXPECT_TRUE(TextInput::Wanted());
    TextInput::QueueText("ff");
    // The line break is dropped and the rest kept: "ff", then "é8" and "0", makes five characters.
    TextInput::QueueText("é8\n0");
    Tick();
    EXPECT_EQ(field.text(), "ffé80");
    EXPECT_FALSE(hint.enabled());
    // Edits and text apply in the order they were queued: Backspace removes the 0 and leaves four
    // characters, so only two of the three in "<b>" still fit.
    TextInput::QueueEdit(TextEdit::Backspace);
    TextInput::QueueText("<b>");
    Tick();
    EXPECT_EQ(field.text(), "ffé8<b");  // cut at six characters; é counts once
    // Typed text must show as it is, so markup is off for the field's text.
    EXPECT_FALSE(shown.richText);
    // Compares only the beginning, because a caret may follow the text while the field has focus.
    EXPECT_EQ(shown.VisibleText().rfind("ffé8<b", 0), 0u);

    // A press elsewhere ends the editing.
    Tap({5, 5});
    EXPECT_FALSE(field.focused());
    EXPECT_FALSE(TextInput::Wanted());
    EXPECT_EQ(ended, (std::vector<std::string>{"ffé8<b"}));
    EXPECT_EQ(shown.text, "ffé8<b");  // no caret without focus

    Tap(Center(fieldObject));
    TextInput::QueueEdit(TextEdit::Submit);
    TextInput::QueueText("x");  // after the submit: focus is gone
    Tick();
    EXPECT_FALSE(field.focused());
    // Submit reports the end of editing too, even though the text has not changed since the first
    // report.
    EXPECT_EQ(ended.size(), 2u);
    EXPECT_EQ(field.text(), "ffé8<b");
}

}  // namespace
