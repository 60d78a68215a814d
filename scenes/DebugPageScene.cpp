/*
 * Builds the debug page and its opening button out of widgets, then wires the controls to one
 * DebugPage component. Small helpers make each kind of control; a switch or field passes itself to
 * its handler, which calls the matching DebugPage method. The objects that the page changes are
 * looked up by path while it is being built, so the camera, background, game page and main menu
 * have to exist beforehand. The handlers keep a plain pointer to the component, which sits on the
 * page's own root object.
 */
#include "scenes/DebugPageScene.h"

#include <functional>
#include <string>

#include "effects/Negative.h"
#include "engine/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"
#include "scenes/Art.h"
#include "scenes/Widgets.h"
#include "ui/ChallengesMenuButton.h"
#include "ui/DebugPage.h"
#include "ui/DebugPageButton.h"
#include "ui/SkinsMenuButton.h"

using engine::GameObject;
using engine::Vec2;
using namespace widgets;

namespace {

// A plain tool page: dark panel, light controls, English only (players never see it).
constexpr Color PANEL{0.08f, 0.10f, 0.16f, 0.94f};
constexpr Color CONTROL{0.20f, 0.24f, 0.34f, 1};
constexpr Color ACCENT{0.98f, 0.76f, 0.16f, 1};
constexpr Color FAINT{1, 1, 1, 0.6f};
constexpr float ROW = 118;  // between rows of controls

// Positions are centres, so left-aligned text starts at half the width to the left: at x -250 and
// 500 wide, it begins at x -500. The text is returned so that Field can hand it to the input
// field.
engine::UiText& Caption(GameObject* parent, const std::string& name, const std::string& text, Vec2 at, Vec2 size,
                        float fontSize, Color color = WHITE) {
    auto& t = Text(Widget(name, parent, at, size), text, fontSize, color);
    t.alignment = engine::TextAlignment::MiddleLeft;
    return t;
}

// A switch: a box with a check mark and its label; the whole row is the toggle.
engine::UiToggle& Switch(GameObject* page, const std::string& name, const std::string& label, Vec2 at, bool on,
                         std::function<void(const engine::UiToggle&)> changed) {
    // Box and label share the 470 wide row: the box covers x -221 to -149 and the label -125 to
    // 225, measured from the row's centre.
    GameObject* o = Widget(name, page, at, {470, 100});
    Picture(o, "", CONTROL, true);
    GameObject* box = Widget("Box", o, {-185, 0}, {72, 72});
    Picture(box, "", {0.05f, 0.06f, 0.10f, 1});
    GameObject* mark = GameObject::Create("Check", box);
    mark->AddComponent<engine::UiRect>().Stretch();
    auto& check = Icon(mark, "iconCheck", ACCENT);
    Caption(o, "Label", label, {50, 0}, {350, 90}, 40);
    auto& toggle = o->AddComponent<engine::UiToggle>();
    toggle.graphic = &check;
    // Sets the starting state without running the handler, so building the page changes nothing in
    // the game.
    toggle.SetIsOnWithoutNotify(on);
    // The handler is copied because the parameter is gone once Switch returns. The toggle can be
    // held by reference, as the listener belongs to that same toggle.
    toggle.onValueChanged.AddListener([&toggle, changed](bool) { changed(toggle); });
    return toggle;
}

// A one-line text field; what is typed is handed over when editing ends (Enter, or a press elsewhere).
engine::UiInputField& Field(GameObject* page, const std::string& name, const std::string& hint, Vec2 at, Vec2 size,
                            int limit, std::function<void(const engine::UiInputField&)> done) {
    GameObject* o = Widget(name, page, at, size);
    Picture(o, "", {0.02f, 0.03f, 0.06f, 1}, true);
    // Typed text and hint fill the same rectangle, 15 units in from the sides and 5 from top and
    // bottom: a 670 by 96 field leaves 640 by 86.
    auto& text = Caption(o, "Text", "", {0, 0}, size - Vec2{30, 10}, 44);
    auto& placeholder = Caption(o, "Placeholder", hint, {0, 0}, size - Vec2{30, 10}, 40, {1, 1, 1, 0.35f});
    auto& field = o->AddComponent<engine::UiInputField>();
    field.textComponent = &text;
    field.placeholder = &placeholder;
    field.characterLimit = limit;
    field.onEndEdit.AddListener([&field, done](const std::string&) { done(field); });
    return field;
}

engine::UiButton& Action(GameObject* page, const std::string& name, const std::string& label, Vec2 at, Vec2 size,
                         std::function<void()> clicked) {
    GameObject* o = Widget(name, page, at, size);
    Picture(o, "", ACCENT, true);
    Text(Widget("Label", o, {0, 0}, size - Vec2{20, 10}), label, 40, {0.08f, 0.08f, 0.1f, 1});
    auto& button = o->AddComponent<engine::UiButton>();
    button.onClick.AddListener(std::move(clicked));
    return button;
}

// A colour field: its name over a field that takes six hexadecimal digits.
void ColourField(GameObject* page, const std::string& name, const std::string& label, Vec2 at, float width,
                 std::function<void(const engine::UiInputField&)> done) {
    // The label spans 30 to 80 above the given point and the field 28 above to 58 below. That
    // makes 138 in height, more than one ROW of 118, which is why two rows of these need a wider
    // step.
    Caption(page, name + "Label", label, at + Vec2{0, 55}, {width, 50}, 34, FAINT);
    Field(page, name, "rrggbb", at - Vec2{0, 15}, {width, 86}, 6, std::move(done));
}

std::vector<engine::Sprite> Pictures(std::initializer_list<const char*> names) {
    std::vector<engine::Sprite> out;
    // The order of the names is kept, so a picture's index in the result is its place in the
    // caller's list.
    for (const char* n : names) out.push_back(art::SpriteOf(std::string("blackyellow/") + n, 1));
    return out;
}

// The scene objects the black-and-yellow design recolours, found by the names the game scene gives them.
void TakeSceneParts(DebugPage& page) {
    // Inactive objects are searched too, since a page may be hidden while this runs. When an
    // object is not found, its field on the page is left as it was.
    if (GameObject* camera = GameObject::FindIncludingInactive("Main Camera")) {
        page.negative = camera->GetComponent<Negative>();
        if (GameObject* groundStrip = camera->FindChild("Ground"))
            groundStrip->GetComponentsInChildren(page.ground);
    }
    page.backgroundScroller = GameObject::FindIncludingInactive("Background");
    if (GameObject* icon = GameObject::FindIncludingInactive("Interface/GamePage/PauseButton/Icon"))
        page.pauseIcon = icon->GetComponent<engine::UiImage>();
    if (GameObject* skins = GameObject::FindIncludingInactive("Interface/MenuPage/MainMenuPage/Skins"))
        page.skinsMenuButton = skins->GetComponent<SkinsMenuButton>();
    // This path has to match the names given where the button is built: BuildChallengesMenuButton
    // creates "Challenges" under the main menu page and must run first.
    if (GameObject* challenges = GameObject::FindIncludingInactive("Interface/MenuPage/MainMenuPage/Challenges"))
        page.challengessMenuButton = challenges->GetComponent<ChallengesMenuButton>();
}

// Finds the main menu by path, not through the canvas; without a main menu no opener is made, but
// the page itself is still built.
void BuildOpener(GameObject& canvas) {
    GameObject* mainMenu = GameObject::FindIncludingInactive("Interface/MenuPage/MainMenuPage");
    if (!mainMenu) return;
    GameObject* o = Widget("DebugButton", mainMenu, TOP_LEFT, {110, -90}, {180, 90});
    o->AddComponent<engine::UiGroup>();
    Picture(o, "", {0.08f, 0.10f, 0.16f, 0.75f}, true);
    Text(Widget("Label", o, {0, 0}, {170, 80}), "DEBUG", 36, ACCENT);
    o->AddComponent<engine::UiButton>();
    o->AddComponent<DebugPageButton>();
    (void)canvas;
}

}  // namespace

// The canvas must be the object named "Interface", because the two UNLOCK buttons find their
// fields by paths that start there.
void BuildDebugPage(GameObject& canvas) {
    BuildOpener(canvas);
    GameObject* o = FullScreen("DebugPage", &canvas);
    Picture(o, "", PANEL, true);  // catches every press behind the page
    auto& page = o->AddComponent<DebugPage>();
    page.canvas = canvas.GetComponent<engine::Canvas>();
    TakeSceneParts(page);
    page.blackYellowBall = Pictures({"ball"});
    page.blackYellowWing = Pictures({"wingLeft", "wingRight"});
    page.blackYellowHoop = Pictures({"hoopBack", "hoopFront", "net"});

    DebugPage* p = &page;
    Text(Widget("Title", o, TOP_CENTRE, {0, -90}, {600, 110}), "DEBUG", 80, ACCENT);
    Action(o, "Close", "CLOSE", {390, 870}, {230, 90}, [p] { p->Hide(); });

    // The height of the current row, lowered step by step, so changing one step moves everything
    // below it. A heading is followed by 0.8 of a ROW: 700 becomes 605.6 for the first switches.
    float y = 700;
    Caption(o, "ShowHeading", "Show", {-250, y}, {500, 60}, 38, FAINT);
    y -= ROW * 0.8f;
    // The starting states are fixed here and no handler runs for them, so they have to agree with
    // how the scene starts.
    Switch(o, "PauseVisibility", "Pause button", {-250, y}, true, [p](auto& t) { p->PauseVisibility(t); });
    Switch(o, "ScoreVisibility", "Score", {250, y}, true, [p](auto& t) { p->ScoreVisibility(t); });
    y -= ROW;
    Switch(o, "SwishVisibility", "Swish texts", {-250, y}, true, [p](auto& t) { p->SwishVisibility(t); });
    Switch(o, "NegativeMode", "Negative", {250, y}, false, [p](auto& t) { p->NegativeMode(t); });
    y -= ROW;
    Switch(o, "BlackAndYellowMode", "Black and yellow", {-250, y}, false, [p](auto& t) { p->BlackAndYellowMode(t); });

    y -= ROW;
    Caption(o, "ColourHeading", "Colours (six hex digits, Enter)", {0, y}, {1000, 60}, 38, FAINT);
    y -= ROW;
    ColourField(o, "BackgroundColor", "Background", {-250, y}, 470, [p](auto& f) { p->ChangeBackgroundColor(f); });
    ColourField(o, "FeverColor", "Fever", {250, y}, 470, [p](auto& f) { p->ChangeFeverColor(f); });
    y -= ROW * 1.35f;
    // Three fields of 300 with gaps of 35 cover x -485 to 485, the same outer edges as the pair
    // above.
    ColourField(o, "X2Color", "x2", {-335, y}, 300, [p](auto& f) { p->ChangeX2Color(f); });
    ColourField(o, "X3Color", "x3", {0, y}, 300, [p](auto& f) { p->ChangeX3Color(f); });
    ColourField(o, "X4Color", "x4", {335, y}, 300, [p](auto& f) { p->ChangeX4Color(f); });

    y -= ROW * 1.2f;
    Caption(o, "SkinHeading", "Skins", {-250, y}, {500, 60}, 38, FAINT);
    y -= ROW * 0.8f;
    Field(o, "SkinName", "skin name", {-150, y}, {670, 96}, 40, [p](auto& f) { p->UnlockSkin(f); });
    Action(o, "UnlockSkin", "UNLOCK", {350, y}, {280, 96}, [p] {
        // Looked up at the press, when the page is showing. If the field or a parent is renamed
        // without changing this path, the button silently does nothing.
        auto* field = GameObject::Find("Interface/DebugPage/SkinName");
        if (field) p->UnlockSkin(*field->GetComponent<engine::UiInputField>());
    });
    y -= ROW;
    Action(o, "UnlockAllSkins", "UNLOCK ALL SKINS", {0, y}, {970, 96}, [p] { p->UnlockAllSkins(); });

    y -= ROW * 1.2f;
    Caption(o, "ChallengeHeading", "Challenges", {-250, y}, {500, 60}, 38, FAINT);
    y -= ROW * 0.8f;
    Field(o, "ChallengeNumber", "challenge number", {-150, y}, {670, 96}, 4,
          [p](auto& f) { p->UnlockChallenge(f); });
    // The field also hands over its number when editing ends, so one entry may reach
    // UnlockChallenge twice.
    Action(o, "UnlockChallenge", "UNLOCK", {350, y}, {280, 96}, [p] {
        auto* field = GameObject::Find("Interface/DebugPage/ChallengeNumber");
        if (field) p->UnlockChallenge(*field->GetComponent<engine::UiInputField>());
    });
    y -= ROW;
    Action(o, "UnlockAllChallenges", "UNLOCK ALL BUT CHALLENGE 1", {0, y}, {970, 96},
           [p] { p->UnlockAllChallenges(); });

    // The rows above end at about -782 and this line begins at -840, so another full row would run
    // into it.
    page.status = &Text(Widget("Status", o, {0, -880}, {1000, 80}), "", 36, ACCENT);
}
