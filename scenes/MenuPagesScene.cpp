#include "scenes/MenuPagesScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/TextTraduction.h"
#include "engine/GameObject.h"
#include "engine/image/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Textures.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "records/GameCenterButton.h"
#include "scenes/Art.h"
#include "scenes/SettingsButtonsScene.h"
#include "skins/SkinSprite.h"
#include "ui/MainMenuPage.h"
#include "ui/MenuPage.h"

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr engine::Color WHITE{1, 1, 1, 1};
constexpr engine::Color INK{0.09f, 0.18f, 0.33f, 1};  // dark text on the sky
constexpr engine::Color TEXT_SHADOW{0.05f, 0.12f, 0.25f, 0.35f};
constexpr engine::Color PLAY_COLOR{1.0f, 0.52f, 0.12f, 1};
constexpr engine::Color BUTTON_SHADOW{0.35f, 0.16f, 0.02f, 0.45f};
constexpr Vec2 PLAY_SIZE{640, 210};

GameObject* Widget(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
    GameObject* o = GameObject::Create(name, parent);
    auto& rect = o->AddComponent<engine::UiRect>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return o;
}

GameObject* FullScreen(const std::string& name, GameObject* parent) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<engine::UiRect>().Stretch();
    o->AddComponent<engine::UiGroup>();
    return o;
}

engine::UiText& Text(GameObject* o, const std::string& text, float size, engine::Color color) {
    auto& t = o->AddComponent<engine::UiText>();
    t.text = text;
    t.fontSize = size;
    t.minFontSize = size * 0.7f;  // a longer translation shrinks a little before it wraps
    t.fontStyle = engine::FontStyle::Bold;
    t.alignment = engine::TextAlignment::MiddleCenter;
    t.color = color;
    t.raycastTarget = false;
    return t;
}

// A white rounded rectangle of exactly this many canvas units, drawn once,
// for buttons to tint. Drawn at its own size so the corners stay round.
engine::Sprite RoundedPanel(int width, int height, float radius) {
    std::string name = "uiPanel" + std::to_string(width) + "x" + std::to_string(height);
    engine::TextureId id = engine::Textures::Find(name);
    if (!id) {
        engine::Image image(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Distance outside the rounded rectangle, from the pixel's centre.
                float px = std::fabs(x + 0.5f - width / 2.0f) - (width / 2.0f - radius);
                float py = std::fabs(y + 0.5f - height / 2.0f) - (height / 2.0f - radius);
                float outside = std::hypot(std::max(px, 0.0f), std::max(py, 0.0f)) +
                                std::min(std::max(px, py), 0.0f) - radius;
                uint8_t* p = image.Pixel(x, y);
                p[0] = p[1] = p[2] = 255;
                p[3] = uint8_t(std::lround(255 * engine::Clamp01(0.5f - outside)));
            }
        }
        id = engine::Textures::Add(name, std::move(image));
    }
    engine::Sprite sprite = engine::Sprite::FromTexture(id);
    sprite.name = name;
    return sprite;
}

engine::UiImage& Picture(GameObject* o, const char* picture) {
    auto& image = o->AddComponent<engine::UiImage>();
    image.sprite = art::SpriteOf(picture, 1);
    image.preserveAspect = true;
    image.raycastTarget = false;
    return image;
}

void FollowSkin(engine::UiImage& image, Skin::SkinType type, int index) {
    auto& skin = image.gameObject().AddComponent<SkinSprite>();
    skin.type = type;
    skin.imageIndex = index;
}

// The winged ball over the game's name.
void BuildLogo(GameObject* page) {
    GameObject* logo = Widget("Logo", page, {0, 600}, {700, 300});
    // The wings' roots meet the ball a little above its middle.
    // The logo wears the player's skins.
    FollowSkin(Picture(Widget("WingLeft", logo, {-178, 62}, {190, 173}), "wingLeft"), Skin::SkinType::Wing, 0);
    FollowSkin(Picture(Widget("WingRight", logo, {178, 62}, {190, 173}), "wingRight"), Skin::SkinType::Wing, 1);
    FollowSkin(Picture(Widget("Ball", logo, {0, 0}, {260, 260}), "ball"), Skin::SkinType::Ball, 0);
    GameObject* title = Widget("Title", page, {0, 340}, {1000, 190});
    for (bool shadow : {true, false}) {
        GameObject* o = GameObject::Create(shadow ? "Shadow" : "Text", title);
        auto& rect = o->AddComponent<engine::UiRect>();
        rect.Stretch();
        if (shadow) rect.anchoredPosition = {0, -11};
        Text(o, "SKYLOOP", 160, shadow ? TEXT_SHADOW : WHITE);
    }
}

engine::UiButton& BuildPlayButton(GameObject* page) {
    Vec2 position{0, -200};
    GameObject* shadow = Widget("PlayShadow", page, position + Vec2{0, -14}, PLAY_SIZE);
    auto& shade = shadow->AddComponent<engine::UiImage>();
    shade.sprite = RoundedPanel(int(PLAY_SIZE.x), int(PLAY_SIZE.y), PLAY_SIZE.y / 2);
    shade.color = BUTTON_SHADOW;
    shade.raycastTarget = false;

    GameObject* play = Widget("Play", page, position, PLAY_SIZE);
    auto& face = play->AddComponent<engine::UiImage>();
    face.sprite = RoundedPanel(int(PLAY_SIZE.x), int(PLAY_SIZE.y), PLAY_SIZE.y / 2);
    face.color = PLAY_COLOR;
    auto& button = play->AddComponent<engine::UiButton>();
    Picture(Widget("Icon", play, {-165, 0}, {130, 130}), "iconPlay");
    // Clear of the icon, so a long word shrinks rather than touch it.
    GameObject* label = Widget("Label", play, {62, 0}, {340, 150});
    Text(label, "PLAY", 104, WHITE);
    label->AddComponent<TextTraduction>().caps = true;
    return button;
}

void BuildMainMenuPage(GameObject* menu) {
    GameObject* o = FullScreen("MainMenuPage", menu);
    BuildLogo(o);
    auto& best = Text(Widget("BestScore", o, {0, 150}, {1000, 100}), "", 76, INK);
    auto& last = Text(Widget("LastScore", o, {0, 60}, {1000, 80}), "", 56, INK);
    last.color = INK.WithAlpha(0.8f);
    engine::UiButton& play = BuildPlayButton(o);
    // Below the play button: the challenges and skins buttons side by side,
    // and along the bottom edge the sound, vibration, share and privacy buttons.
    settings_buttons::BuildMenuRow(*o);

    // The score records live with the menu; their object is never drawn.
    GameObject* records = Widget("Leaderboards", o, {430, 840}, {120, 120});
    records->AddComponent<engine::UiImage>();
    records->AddComponent<engine::UiButton>();
    records->AddComponent<GameCenterButton>();

    auto& page = o->AddComponent<MainMenuPage>();
    page.bestScoreText = &best;
    page.lastScoreText = &last;
    page.playButton = &play;
}

}  // namespace

GameObject& BuildMenuPages(GameObject& canvas) {
    GameObject* menu = FullScreen("MenuPage", &canvas);
    menu->AddComponent<MenuPage>();
    BuildMainMenuPage(menu);
    return *menu;
}
