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
#include "scenes/ChallengePagesScene.h"
#include "scenes/SettingsButtonsScene.h"
#include "scenes/Widgets.h"
#include "skins/SkinSprite.h"
#include "ui/MainMenuPage.h"
#include "ui/MenuPage.h"
#include "ui/SaveNotice.h"

using engine::GameObject;
using engine::Vec2;
using namespace widgets;

namespace {

constexpr engine::Color PLAY_COLOR{1.0f, 0.52f, 0.12f, 1};
constexpr engine::Color BUTTON_SHADOW{0.35f, 0.16f, 0.02f, 0.45f};
// The menu's column, from the top: the winged ball, the game's name, the
// two scores, the play button; the buttons other pages add go below it.
constexpr Vec2 LOGO_POSITION{0, 600};
constexpr Vec2 LOGO_SIZE{700, 300};
constexpr Vec2 TITLE_POSITION{0, 340};
constexpr Vec2 TITLE_SIZE{1000, 190};
constexpr Vec2 BEST_SCORE_POSITION{0, 150};
constexpr Vec2 LAST_SCORE_POSITION{0, 60};
constexpr Vec2 SCORE_CARD_POSITION{0, 108};
constexpr Vec2 SCORE_CARD_SIZE{620, 200};
constexpr float SCORE_CARD_RADIUS = 48;
constexpr engine::Color SCORE_CARD_COLOR{1, 1, 1, 0.82f};
constexpr Vec2 PLAY_POSITION{0, -200};
constexpr Vec2 PLAY_SIZE{640, 210};
constexpr Vec2 PLAY_SHADOW_DROP{0, -14};
// Between the scores and the play button, when progress is not being kept.
constexpr Vec2 SAVE_NOTICE_POSITION{0, -38};
constexpr Vec2 SAVE_NOTICE_SIZE{960, 100};
constexpr engine::Color SAVE_NOTICE_COLOR{0.62f, 0.1f, 0.08f, 1};


void FollowSkin(engine::UiImage& image, Skin::SkinType type, int index) {
    auto& skin = image.gameObject().AddComponent<SkinSprite>();
    skin.type = type;
    skin.imageIndex = index;
}

// The winged ball over the game's name.
void BuildLogo(GameObject* page) {
    GameObject* logo = Widget("Logo", page, LOGO_POSITION, LOGO_SIZE);
    // The wings' roots meet the ball a little above its middle.
    // The logo wears the player's skins.
    FollowSkin(Icon(Widget("WingLeft", logo, {-178, 62}, {190, 173}), "wingLeft"), Skin::SkinType::Wing, 0);
    FollowSkin(Icon(Widget("WingRight", logo, {178, 62}, {190, 173}), "wingRight"), Skin::SkinType::Wing, 1);
    FollowSkin(Icon(Widget("Ball", logo, {0, 0}, {260, 260}), "ball"), Skin::SkinType::Ball, 0);
    GameObject* title = Widget("Title", page, TITLE_POSITION, TITLE_SIZE);
    GameObject* o = GameObject::Create("Text", title);
    o->AddComponent<engine::UiRect>().Stretch();
    auto& text = Edged(Text(o, "SKYLOOP", 160, WHITE));
    text.shadowColor = TEXT_SHADOW;
    text.shadowOffset = {0, -11};
    // Its shadow and edge are ten copies of it: drawn once, then shown as one picture.
    text.keepsPicture = true;
}

engine::UiButton& BuildPlayButton(GameObject* page) {
    GameObject* shadow = Widget("PlayShadow", page, PLAY_POSITION + PLAY_SHADOW_DROP, PLAY_SIZE);
    auto& shade = shadow->AddComponent<engine::UiImage>();
    shade.sprite = RoundedPanel(int(PLAY_SIZE.x), int(PLAY_SIZE.y), PLAY_SIZE.y / 2);
    shade.color = BUTTON_SHADOW;
    shade.raycastTarget = false;

    GameObject* play = Widget("Play", page, PLAY_POSITION, PLAY_SIZE);
    auto& face = play->AddComponent<engine::UiImage>();
    face.sprite = RoundedPanel(int(PLAY_SIZE.x), int(PLAY_SIZE.y), PLAY_SIZE.y / 2);
    face.color = PLAY_COLOR;
    auto& button = play->AddComponent<engine::UiButton>();
    Icon(Widget("Icon", play, {-185, 0}, {130, 130}), "iconPlay");
    // Clear of the icon, so a long word ("SPIELEN") shrinks rather than touch it.
    Label(Widget("Label", play, {65, 0}, {340, 150}), "PLAY", 104, WHITE, true).minFontSize = 104 * 0.6f;
    return button;
}

void BuildMainMenuPage(GameObject* menu) {
    GameObject* o = FullScreen("MainMenuPage", menu);
    BuildLogo(o);
    // The two score lines sit on a card, so no hoop or rail of the world behind shows through them.
    auto& card = Picture(Widget("ScoreCard", o, SCORE_CARD_POSITION, SCORE_CARD_SIZE), "", SCORE_CARD_COLOR);
    card.sprite = RoundedPanel(int(SCORE_CARD_SIZE.x), int(SCORE_CARD_SIZE.y), SCORE_CARD_RADIUS);
    auto& best = Text(Widget("BestScore", o, BEST_SCORE_POSITION, {1000, 100}), "", 76, INK);
    auto& last = Text(Widget("LastScore", o, LAST_SCORE_POSITION, {1000, 80}), "", 56, INK);
    last.color = INK.WithAlpha(0.8f);
    engine::UiButton& play = BuildPlayButton(o);
    // Below the play button: the challenges and skins buttons side by side,
    // and along the bottom edge the sound, vibration, share and privacy buttons.
    settings_buttons::BuildMenuRow(*o);
    BuildChallengesMenuButton(*o);

    // The score records live with the menu; their object is never drawn.
    GameObject* records = Widget("Leaderboards", o, {430, 840}, {120, 120});
    records->AddComponent<engine::UiImage>();
    records->AddComponent<engine::UiButton>();
    records->AddComponent<GameCenterButton>();

    // Under the scores: a line when progress is not being kept.
    auto& notice = Text(Widget("SaveNotice", o, SAVE_NOTICE_POSITION, SAVE_NOTICE_SIZE), "", 38, SAVE_NOTICE_COLOR,
                        engine::FontStyle::Regular);
    notice.minFontSize = 28;
    o->AddComponent<SaveNotice>().text = &notice;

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
    BuildChallengePages(*menu);
    return *menu;
}
