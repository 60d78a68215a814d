#include "scenes/GamePagesScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/TextTraduction.h"
#include "engine/GameObject.h"
#include "engine/anim/ObjectAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/image/Image.h"
#include "engine/render/Textures.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "scenes/Art.h"
#include "scenes/SettingsButtonsScene.h"
#include "scenes/Widgets.h"
#include "ui/GamePage.h"
#include "ui/PausePage.h"
#include "ui/TutorialPage.h"

using engine::GameObject;
using engine::Vec2;
using namespace widgets;

namespace {

constexpr engine::Color INK_GLOW{1, 1, 1, 0.6f};
// Top-left corner, clear of the score at the top centre.
constexpr Vec2 CORNER_BUTTON_POSITION{120, -130};
constexpr Vec2 CORNER_BUTTON_SIZE{150, 150};
// The chain announcements, high over the ball.
constexpr Vec2 EVENT_TEXT_POSITION{0, 430};
constexpr Vec2 EVENT_TEXT_SIZE{1000, 320};

struct CaptionLook {
    engine::Color color, shadow;
};
constexpr CaptionLook ON_VEIL{WHITE, TEXT_SHADOW};
constexpr CaptionLook ON_SKY{INK, INK_GLOW};

// A fixed text in the player's language, over a soft shadow.
GameObject* Caption(const std::string& name, GameObject* parent, const std::string& text, Vec2 position,
                    Vec2 size, float fontSize, CaptionLook look, bool caps = true) {
    GameObject* caption = Widget(name, parent, position, size);
    for (bool shadow : {true, false}) {
        GameObject* o = GameObject::Create(shadow ? "Shadow" : "Text", caption);
        auto& rect = o->AddComponent<engine::UiRect>();
        rect.Stretch();
        if (shadow) rect.anchoredPosition = {0, -fontSize * 0.07f};
        Label(o, text, fontSize, shadow ? look.shadow : look.color, caps);
    }
    return caption;
}

// A white icon filling the button, drawn over its backing.
void ButtonIcon(GameObject* button, const char* picture) {
    GameObject* o = GameObject::Create("Icon", button);
    o->AddComponent<engine::UiRect>().Stretch();
    widgets::Icon(o, picture);
}

// A soft dark disc behind a corner button keeps its white icon readable
// over clouds. Drawn once, at the button's own size.
void Backing(GameObject* button, int diameter) {
    const std::string name = "uiDisc" + std::to_string(diameter);
    engine::TextureId id = engine::Textures::Find(name);
    if (!id) {
        id = art::AddKeptDrawing(name, diameter, diameter, [diameter] {
            engine::Image image(diameter, diameter);
            float r = diameter / 2.0f;
            for (int y = 0; y < diameter; ++y) {
                for (int x = 0; x < diameter; ++x) {
                    float outside = std::hypot(x + 0.5f - r, y + 0.5f - r) - r;
                    uint8_t* p = image.Pixel(x, y);
                    p[0] = p[1] = p[2] = 255;
                    p[3] = uint8_t(std::lround(255 * engine::Clamp01(0.5f - outside)));
                }
            }
            return image;
        });
    }
    GameObject* o = GameObject::Create("Backing", button);
    o->AddComponent<engine::UiRect>().Stretch();
    auto& disc = o->AddComponent<engine::UiImage>();
    disc.sprite = engine::Sprite::FromTexture(id);
    disc.color = {0.04f, 0.12f, 0.26f, 0.28f};
    disc.raycastTarget = false;
}

// The chain announcement pops in, holds, and fades away.
engine::AnimationClip Announcement() {
    engine::AnimationClip clip;
    clip.name = "Announce";
    clip.localScale.Add(0, {0.2f, 0.2f, 1})
        .Add(0.18f, {1.15f, 1.15f, 1}, engine::Ease::Out)
        .Add(0.3f, {1, 1, 1}, engine::Ease::InOut);
    clip.alpha.Add(0, 1).Add(0.9f, 1).Add(1.3f, 0, engine::Ease::In);
    return clip;
}

// A gentle beat that draws the eye to the hint.
engine::AnimationClip Pulse() {
    engine::AnimationClip clip;
    clip.name = "Pulse";
    clip.wrap = engine::WrapMode::Loop;
    clip.localScale.Add(0, {1, 1, 1}).Add(0.6f, {1.08f, 1.08f, 1}, engine::Ease::InOut).Add(1.2f, {1, 1, 1},
                                                                                         engine::Ease::InOut);
    return clip;
}

void BuildGamePage(GameObject& canvas) {
    GameObject* o = FullScreen("GamePage", &canvas);
    o->AddComponent<engine::AudioSource>("whistle", 0.7f);
    auto& page = o->AddComponent<GamePage>();

    GameObject* pause = Widget("PauseButton", o, TOP_LEFT, CORNER_BUTTON_POSITION, CORNER_BUTTON_SIZE);
    pause->AddComponent<engine::UiGroup>();
    Backing(pause, int(CORNER_BUTTON_SIZE.x));
    ButtonIcon(pause, "iconPause");
    // The button's own graphic is the whole disc, so a press anywhere on it counts.
    pause->AddComponent<engine::UiImage>().color = engine::Color::Clear();
    page.pauseButton = &pause->AddComponent<engine::UiButton>();

    // The running score sits at the top centre, on its own page.

    GameObject* event = Widget("EventText", o, EVENT_TEXT_POSITION, EVENT_TEXT_SIZE);
    // Coloured by the chain's length: a white edge and a soft shadow keep every colour on sky and cloud.
    page.eventText = &Edged(Text(event, "", 120, WHITE), WHITE);
    page.eventText->shadowColor = TEXT_SHADOW;
    page.eventText->shadowOffset = {0, -9};
    page.eventText->lineSpacing = 0.95f;
    // Ten copies a frame otherwise; drawn again only while it pops in.
    page.eventText->keepsPicture = true;
    event->AddComponent<engine::ObjectAnimation>().AddClip(Announcement());

    GameObject* sounds = GameObject::Create("SwishSounds", o);
    const char* clips[] = {"swish1", "swish2", "swish3"};
    for (int k = 0; k < 3; ++k)
        page.swishSounds[size_t(k)] =
            &GameObject::Create(std::string("Level ") + std::to_string(k + 2), sounds)
                 ->AddComponent<engine::AudioSource>(clips[k], 0.8f);
    page.additionalSwishSound =
        &GameObject::Create("Level 4 Extra", sounds)->AddComponent<engine::AudioSource>("swish4", 0.8f);
}

void BuildTutorialPage(GameObject& canvas) {
    GameObject* o = FullScreen("TutorialPage", &canvas);
    o->AddComponent<TutorialPage>();
    GameObject* hint = Caption("Hint", o, "TAP TO FLAP", {0, -330}, {1000, 150}, 100, ON_SKY);
    auto& beat = hint->AddComponent<engine::ObjectAnimation>();
    beat.AddClip(Pulse());
    beat.playOnAwake = true;
    Caption("Goal", o, "Drop the ball through the hoops!", {0, -450}, {1060, 100}, 52, ON_SKY, false);
}

void BuildPausePage(GameObject& canvas) {
    GameObject* o = FullScreen("PausePage", &canvas);
    // The veil is what a press lands on.
    o->AddComponent<engine::UiImage>().color = {0.04f, 0.10f, 0.22f, 0.55f};
    auto& page = o->AddComponent<PausePage>();
    Caption("Title", o, "PAUSED", {0, 140}, {1000, 180}, 140, ON_VEIL);
    Caption("Hint", o, "TAP TO RESUME", {0, -10}, {1000, 100}, 64, ON_VEIL);
    // Where the pause button was, the run's resume mark. A press on it is a
    // press on the page. The sound and vibration buttons go in the top-right corner.
    page.soundButton = &settings_buttons::BuildSoundButton(*o, TOP_RIGHT, {-120, -130}, CORNER_BUTTON_SIZE.x);
    page.vibrateButton = &settings_buttons::BuildVibrateButton(*o, TOP_RIGHT, {-300, -130}, CORNER_BUTTON_SIZE.x);
    GameObject* resume = Widget("PauseButton", o, TOP_LEFT, CORNER_BUTTON_POSITION, CORNER_BUTTON_SIZE);
    Backing(resume, int(CORNER_BUTTON_SIZE.x));
    ButtonIcon(resume, "iconPlay");
    page.pauseButton = resume->GetComponent<engine::UiRect>();
}

}  // namespace

void BuildGamePages(GameObject& canvas) {
    BuildGamePage(canvas);
    BuildTutorialPage(canvas);
    BuildPausePage(canvas);
}
