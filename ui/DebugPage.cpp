/*
 * Carries out the debug controls and reports what they did through Say, which keeps, displays and
 * logs the message. Typed colours are parsed before anything is changed, so a bad code leaves the
 * picture as it was. The black-and-yellow design saves the current colours, swaps the skin
 * pictures and then recolours the scene; switching it off works from those saved colours. The
 * unlocks change skins or challenges first and then refresh the menu button concerned.
 */
#include "ui/DebugPage.h"

#include <exception>

#include "challenges/ChallengesPage.h"
#include "core/App.h"
#include "core/Challenge.h"
#include "core/Utility.h"
#include "effects/Negative.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"
#include "run/Fever.h"
#include "run/GameCamera.h"
#include "skins/Skin.h"
#include "skins/SkinDebug.h"
#include "skins/SkinSprite.h"
#include "ui/ChallengesMenuButton.h"
#include "ui/GamePage.h"
#include "ui/SkinsMenuButton.h"

namespace {

// The design's own colours.
constexpr engine::Color YELLOW{1, 0.98f, 0, 1};
constexpr engine::Color PURPLE{0.67f, 0.08f, 1, 1};
// The same purple with zero alpha: the ground tiles stop being visible while their objects stay
// active.
constexpr engine::Color INVISIBLE_PURPLE{0.67f, 0.08f, 1, 0};

// The field holds the digits without the hash, so "ff8800" is parsed as "#ff8800". Callers catch
// the exception raised by a text that is no colour.
engine::Color FieldColor(const engine::UiInputField& field) { return Utility::HexToColor("#" + field.text()); }

std::string Hex(const std::string& text) { return "#" + text; }

}  // namespace

void DebugPage::OnCreate() {
    FadingInPage<DebugPage>::OnCreate();
}

void DebugPage::Show() {
    if (App::IsRelease()) return;
    FadingInPage<DebugPage>::Show();
}

void DebugPage::Say(const std::string& text) {
    // Kept apart from the label, so LastStatus answers even when the scene has no status text.
    lastStatus = text;
    if (status) status->text = text;
    engine::Log::Info("debug page: " + text);
}

void DebugPage::PauseVisibility(const engine::UiToggle& toggle) {
    // The toggle means "shown" and the flag means "hidden", hence the inversion. GamePage reads
    // the flag when it is asked to show the button, so a button already on screen stays until it
    // is next hidden.
    dontShowPause = !toggle.isOn();
    Say(std::string("pause button ") + (*dontShowPause ? "hidden" : "shown"));
}

void DebugPage::ScoreVisibility(const engine::UiToggle& toggle) {
    dontShowScore = !toggle.isOn();
    Say(std::string("score ") + (*dontShowScore ? "hidden" : "shown"));
}

void DebugPage::SwishVisibility(const engine::UiToggle& toggle) {
    // GamePage::PlayEventText drops its text while this is set, and that includes the texts sent
    // by the finish line.
    dontShowSwish = !toggle.isOn();
    Say(std::string("swish texts ") + (*dontShowSwish ? "hidden" : "shown"));
}

void DebugPage::ChangeBackgroundColor(const engine::UiInputField& field) {
    try {
        // Parsed before the camera is looked up, so a mistyped code is reported as such even when
        // there is no camera.
        engine::Color c = FieldColor(field);
        engine::Camera* camera = GameCamera::i ? GameCamera::i->GetCamera() : nullptr;
        if (!camera) return Say("there is no game camera");
        camera->backgroundColor = c;
        Say("background " + Hex(field.text()));
    } catch (const std::exception& e) {
        Say("background: \"" + field.text() + "\" is no colour (" + e.what() + ")");
    }
}

void DebugPage::ChangeFeverColor(const engine::UiInputField& field) {
    try {
        engine::Color c = FieldColor(field);
        if (!Fever::i) return Say("there is no fever flame");
        Fever::i->SetColor(c);
        Say("fever " + Hex(field.text()));
    } catch (const std::exception& e) {
        Say("fever: \"" + field.text() + "\" is no colour (" + e.what() + ")");
    }
}

void DebugPage::ChangeXColor(int index, const engine::UiInputField& field) {
    // Index 0 stands for x2, so index 2 gives "x4".
    std::string name = "x" + std::to_string(index + 2);
    try {
        engine::Color c = FieldColor(field);
        if (!GamePage::i) return Say("there is no game page");
        // GamePage looks the colour up at each announced swish, so the change shows from the next
        // one. The x4 entry also serves longer chains, and the black-and-yellow design uses none
        // of these.
        GamePage::i->ChangexXColor(index, c);
        Say(name + " " + Hex(field.text()));
    } catch (const std::exception& e) {
        Say(name + ": \"" + field.text() + "\" is no colour (" + e.what() + ")");
    }
}

void DebugPage::NegativeMode(const engine::UiToggle& toggle) {
    // On, the interface is drawn through the camera too, so it inverts with the world.
    Negative* filter = negative ? negative : Negative::i;
    if (!filter) return Say("there is no negative filter on the camera");
    filter->Switch(toggle.isOn());
    Say(std::string("negative ") + (toggle.isOn() ? "on" : "off"));
}

void DebugPage::BlackAndYellowMode(const engine::UiToggle& toggle) {
    try {
        if (toggle.isOn()) EnableBlackAndYellowDesign();
        else DisableBlackAndYellowDesign();
    } catch (const std::exception& e) {
        Say(std::string("black and yellow: ") + e.what());
    }
}

void DebugPage::EnableBlackAndYellowDesign() {
    engine::Camera* camera = GameCamera::i ? GameCamera::i->GetCamera() : nullptr;
    // Saved before any recolouring, or switching the design off would put back the design's own
    // colours.
    if (camera) cameraColor = camera->backgroundColor;
    if (pauseIcon) pauseColor = pauseIcon->color;
    // One colour stands for the whole ground: the first tile's is saved, and each tile gets it
    // back.
    if (!ground.empty() && ground.front()) groundColor = ground.front()->color;
    colorsSaved = true;
    isBlackAndYellow = true;
    // Comes before the recolouring because it can throw: the camera, scroller, icon and tiles then
    // still look as they did, and BlackAndYellowMode reports the reason.
    ApplyDesignPictures();
    if (camera) camera->backgroundColor = YELLOW;
    if (backgroundScroller) backgroundScroller->SetActive(false);
    if (pauseIcon) pauseIcon->color = PURPLE;
    for (engine::SpriteRenderer* tile : ground)
        if (tile) tile->color = INVISIBLE_PURPLE;
    Say("black and yellow on");
}

void DebugPage::DisableBlackAndYellowDesign() {
    isBlackAndYellow = false;
    ReapplySelectedSkins();
    if (colorsSaved) {
        if (GameCamera::i && GameCamera::i->GetCamera()) GameCamera::i->GetCamera()->backgroundColor = cameraColor;
        if (pauseIcon) pauseIcon->color = pauseColor;
        for (engine::SpriteRenderer* tile : ground)
            if (tile) tile->color = groundColor;
    }
    if (backgroundScroller) backgroundScroller->SetActive(true);
    Say("black and yellow off");
}

void DebugPage::ApplyDesignPictures() {
    // Fails with "No Skin sprite registered !" when nothing shows skins; the design stops here.
    SkinSprite::SetSkin(Skin::SkinType::Ball, blackYellowBall);
    SkinSprite::SetSkin(Skin::SkinType::Wing, blackYellowWing);
    SkinSprite::SetSkin(Skin::SkinType::Hoop, blackYellowHoop);
}

void DebugPage::ReapplySelectedSkins() { skin_debug::ReapplySelectedSkins(); }

void DebugPage::RefreshSkinsButton() {
    // Without a button from the scene, the search includes inactive objects, so it can be found
    // while its menu page is switched off.
    SkinsMenuButton* button = skinsMenuButton;
    if (!button)
        if (engine::GameObject* o = engine::GameObject::FindIncludingInactive("MenuPage/MainMenuPage/SkinsButton"))
            button = o->GetComponent<SkinsMenuButton>();
    if (button) button->OnPageShown();
}

void DebugPage::UnlockSkin(const engine::UiInputField& field) {
    // A name no skin bears is ignored.
    if (!skin_debug::UnlockSkin(field.text())) return Say("there is no skin named \"" + field.text() + "\"");
    RefreshSkinsButton();
    Say("skin " + field.text() + " unlocked");
}

void DebugPage::UnlockAllSkins() {
    skin_debug::UnlockAllSkins();
    RefreshSkinsButton();
    Say("all " + std::to_string(Skin::GetCount()) + " skins unlocked");
}

void DebugPage::RefreshChallengesButton() {
    ChallengesMenuButton* button = challengessMenuButton ? challengessMenuButton : ChallengesMenuButton::i;
    // Reuses the button's own page-shown step, which recomputes the bar from the new completions
    // and may introduce the pin. It has no effect until the button has started.
    if (button) button->OnPageShown();
}

// Completed in the mirrored list, then in the normal one, which the list
// shows afterwards.
void DebugPage::CompleteInBothLists(Challenge& challenge) {
    challenge.CompleteIn(true);
    challenge.CompleteIn(false);
}

void DebugPage::UnlockChallenge(const engine::UiInputField& field) {
    // A text that names no challenge changes nothing, the list's mode included.
    Challenge* challenge = nullptr;
    // Only the lookup is guarded, so a failure while completing is not mistaken for a missing
    // challenge. Typing 7 looks up "Challenge 7".
    try {
        challenge = &Challenge::Get("Challenge " + field.text());
    } catch (const std::exception&) {
        return Say("there is no challenge " + field.text());
    }
    CompleteInBothLists(*challenge);
    if (ChallengesPage::i) ChallengesPage::i->ShowSubpage("Normal");
    RefreshChallengesButton();
    Say("challenge " + field.text() + " completed in both lists");
}

void DebugPage::UnlockAllChallenges() {
    // Challenge 1 stays as it was.
    int count = 0;
    for (const auto& [name, challenge] : Challenge::Enumerate()) {
        // The test is on the game object's name, not on the enumeration's key. The skipped
        // challenge is not counted either: with 20 challenges the message says 19.
        if (challenge->gameObject().name == "1") continue;
        CompleteInBothLists(*challenge);
        ++count;
    }
    if (ChallengesPage::i) ChallengesPage::i->ShowSubpage("Normal");
    RefreshChallengesButton();
    Say(std::to_string(count) + " challenges completed in both lists, challenge 1 left as it was");
}
