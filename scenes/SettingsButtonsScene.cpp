#include "scenes/SettingsButtonsScene.h"

#include <cmath>
#include <string>

#include "core/TextTraduction.h"
#include "engine/GameObject.h"
#include "engine/image/Image.h"
#include "engine/render/Textures.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"
#include "scenes/Art.h"
#include "scenes/Widgets.h"
#include "ui/ConsentPage.h"
#include "ui/GDPRButton.h"
#include "ui/ShareMenuButton.h"
#include "ui/SoundButton.h"
#include "ui/VibrateButton.h"

using engine::GameObject;
using engine::Vec2;
using namespace widgets;

namespace settings_buttons {
namespace {

constexpr engine::Color BUTTON_FACE{0.13f, 0.42f, 0.80f, 1};
constexpr engine::Color BUTTON_SHADOW{0.04f, 0.14f, 0.32f, 0.45f};
constexpr float MENU_BUTTON_SIZE = 160;
constexpr float MENU_ROW_Y = -770;
constexpr float MENU_ROW_STEP = 215;

// A white disc of this diameter, drawn once, for buttons to tint. With
// `shadowed`, the disc is a little smaller and sits on its own soft shadow,
// so a tinted button needs no second picture.
engine::Sprite Disc(int diameter, bool shadowed = false) {
    const std::string name = std::string(shadowed ? "uiShadowedDisc" : "uiDisc") + std::to_string(diameter);
    engine::TextureId id = engine::Textures::Find(name);
    if (!id) {
        id = art::AddKeptDrawing(name, diameter, diameter, [diameter, shadowed] {
            engine::Image image(diameter, diameter);
            float drop = shadowed ? diameter * 0.05f : 0;
            float r = diameter / 2.0f - drop;
            float cx = diameter / 2.0f, cy = diameter / 2.0f - drop;  // image rows go down
            for (int y = 0; y < diameter; ++y)
                for (int x = 0; x < diameter; ++x) {
                    float face = engine::Clamp01(0.5f - (std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r));
                    float shade = shadowed ? 0.45f * engine::Clamp01(0.5f - (std::hypot(x + 0.5f - cx, y + 0.5f - cy - 2 * drop) - r))
                                           : 0;
                    float alpha = face + shade * (1 - face);
                    float light = alpha > 0 ? (face + 0.3f * shade * (1 - face)) / alpha : 1;
                    uint8_t* p = image.Pixel(x, y);
                    p[0] = p[1] = p[2] = uint8_t(std::lround(255 * light));
                    p[3] = uint8_t(std::lround(255 * alpha));
                }
            return image;
        });
    }
    return engine::Sprite::FromTexture(id);
}

// A round button: its face is what a press lands on. The icons come first,
// as the settings buttons expect their "on" and "off" pictures as children 0 and 1.
GameObject* RoundButton(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, float size,
                        std::initializer_list<std::pair<const char*, const char*>> icons) {
    GameObject* o = Widget(name, parent, anchor, position, {size, size});
    for (const auto& [iconName, picture] : icons) {
        GameObject* holder = GameObject::Create(iconName, o);
        auto& rect = holder->AddComponent<engine::UiRect>();
        rect.Stretch();
        rect.sizeDelta = {-size * 0.36f, -size * 0.36f};  // the icon inside the disc,
        rect.anchoredPosition = {0, size * 0.05f};        // which sits above its shadow
        auto& image = holder->AddComponent<engine::UiImage>();
        image.sprite = art::SpriteOf(picture, 1);
        image.preserveAspect = true;
        image.raycastTarget = false;
    }
    auto& face = o->AddComponent<engine::UiImage>();
    face.sprite = Disc(int(size), true);
    face.color = BUTTON_FACE;
    o->AddComponent<engine::UiButton>();
    return o;
}

// A labelled switch of the consent page: the label on the left, a box with a
// check mark on the right; the whole row is the toggle.
engine::UiToggle& ConsentRow(GameObject* panel, const std::string& name, const std::string& label, float y) {
    GameObject* row = Widget(name, panel, {0, y}, {820, 150});
    auto& hit = row->AddComponent<engine::UiImage>();
    hit.color = {1, 1, 1, 0.0f};
    Label(Widget("Label", row, {-90, 0}, {620, 140}), label, 52, INK, false).alignment =
        engine::TextAlignment::MiddleLeft;
    GameObject* box = Widget("Box", row, {330, 0}, {120, 120});
    auto& back = box->AddComponent<engine::UiImage>();
    back.sprite = Disc(120);
    back.color = {0.84f, 0.89f, 0.96f, 1};  // an empty well while off
    back.raycastTarget = false;
    GameObject* check = GameObject::Create("Check", box);
    check->AddComponent<engine::UiRect>().Stretch();
    engine::UiImage& mark = Icon(check, "iconCheck", BUTTON_FACE);
    auto& toggle = row->AddComponent<engine::UiToggle>();
    toggle.graphic = &mark;
    return toggle;
}

}  // namespace

engine::UiRect& BuildSoundButton(GameObject& parent, Vec2 anchor, Vec2 position, float size) {
    GameObject* o = RoundButton("SoundButton", &parent, anchor, position, size,
                                {{"On", "iconSoundOn"}, {"Off", "iconSoundOff"}});
    o->AddComponent<SoundButton>();
    return *o->GetComponent<engine::UiRect>();
}

engine::UiRect& BuildVibrateButton(GameObject& parent, Vec2 anchor, Vec2 position, float size) {
    GameObject* o = RoundButton("VibrateButton", &parent, anchor, position, size,
                                {{"On", "iconVibrationOn"}, {"Off", "iconVibrationOff"}});
    o->AddComponent<VibrateButton>();
    return *o->GetComponent<engine::UiRect>();
}

void BuildMenuRow(GameObject& page) {
    GameObject* row = Widget("Settings", &page, {0.5f, 0.5f}, {0, MENU_ROW_Y}, {4 * MENU_ROW_STEP, MENU_BUTTON_SIZE});
    const Vec2 middle = CENTRE;
    auto at = [](int k) { return Vec2{(k - 1.5f) * MENU_ROW_STEP, 0}; };
    BuildSoundButton(*row, middle, at(0), MENU_BUTTON_SIZE);
    BuildVibrateButton(*row, middle, at(1), MENU_BUTTON_SIZE);
    // The share button sits in a slot of its own: the cohort without the
    // cross-promotion moves it within it.
    GameObject* slot = Widget("ShareSlot", row, middle, at(2), {MENU_BUTTON_SIZE, MENU_BUTTON_SIZE});
    RoundButton("ShareButton", slot, middle, {0, 0}, MENU_BUTTON_SIZE, {{"Icon", "iconShare"}})
        ->AddComponent<ShareMenuButton>();
    // The privacy button is hidden unless consent applies to the player.
    GameObject* privacy = RoundButton("PrivacyButton", row, middle, at(3), MENU_BUTTON_SIZE, {{"Icon", "iconPrivacy"}});
    privacy->AddComponent<engine::UiGroup>().SetShown(false);
    privacy->AddComponent<GDPRButton>();
}

void BuildConsentPage(GameObject& canvas) {
    GameObject* o = GameObject::Create("ConsentPage", &canvas);
    o->AddComponent<engine::UiRect>().Stretch();
    o->AddComponent<engine::UiGroup>();
    o->AddComponent<engine::UiImage>().color = {0.04f, 0.10f, 0.22f, 0.55f};  // the veil catches stray presses
    GameObject* panel = Widget("Panel", o, {0, 0}, {940, 900});
    auto& card = panel->AddComponent<engine::UiImage>();
    card.color = {0.97f, 0.98f, 1, 1};
    Label(Widget("Title", panel, {0, 330}, {900, 130}), "PRIVACY", 84, INK, true);
    Label(Widget("Explanation", panel, {0, 200}, {840, 150}),
          "Choose what Skyloop may use. You can change it at any time.", 40, INK.WithAlpha(0.8f), false);
    auto& page = o->AddComponent<ConsentPage>();
    page.personalisedAds = &ConsentRow(panel, "PersonalisedAds", "Personalised adverts", 50);
    page.analytics = &ConsentRow(panel, "Analytics", "Analytics", -110);
    GameObject* close = Widget("Close", panel, {0, -320}, {480, 140});
    auto& face = close->AddComponent<engine::UiImage>();
    face.color = BUTTON_FACE;
    page.closeButton = &close->AddComponent<engine::UiButton>();
    Label(Widget("Label", close, {0, 0}, {460, 130}), "OK", 64, WHITE, true);
}

}  // namespace settings_buttons
