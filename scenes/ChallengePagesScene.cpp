#include "scenes/ChallengePagesScene.h"

#include <cmath>
#include <string>

#include "core/Challenge.h"
#include "challenges/ChallengeDescriptionPage.h"
#include "challenges/ChallengesPage.h"
#include "core/SubpageButton.h"
#include "core/TextTraduction.h"
#include "engine/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Textures.h"
#include "engine/image/Image.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiClip.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "scenes/Art.h"
#include "scenes/Widgets.h"
#include "ui/ChallengesMenuButton.h"
#include "ui/MenuPage.h"
#include "core/ProgressionBar.h"

using engine::GameObject;
using engine::Vec2;
using widgets::FullScreen;
using widgets::Widget;
using widgets::INK;
using widgets::WHITE;

namespace {

// The levels of the list: as many buttons as the shipped file has levels.
constexpr int LEVELS = 60;
// Levels up to EASY_LAST are easy, up to MEDIUM_LAST medium, the rest hard.
constexpr int EASY_LAST = 17;
constexpr int MEDIUM_LAST = 40;
// The grid: five columns of buttons big enough for a thumb, scrolling in a
// window between the tabs and the bar that shows about seven rows.
constexpr int COLUMNS = 5;
constexpr Vec2 CELL{192, 192};
constexpr Vec2 BUTTON{172, 172};
constexpr float BUTTON_RADIUS = 44;
constexpr float NUMBER_SIZE = 84;
constexpr float PIN_SIZE = 46;
constexpr float GRID_PADDING = 16;  // above the first row and below the last
constexpr float LIST_TOP = 560, LIST_BOTTOM = -770;
constexpr float LIST_WIDTH = 1000;
// A wheel notch scrolls half a row; the first level still to win shows with
// a strip of the row above it.
constexpr float WHEEL_STEP = CELL.y / 2;
constexpr float FIRST_OPEN_MARGIN = GRID_PADDING + CELL.y * 0.35f;
// The rows fade into the page at the window's edges, and a thin bar on the
// right shows where in the list the window is.
constexpr float FADE_HEIGHT = 56;
constexpr float BAR_WIDTH = 10;

constexpr engine::Color PANEL{0.84f, 0.9f, 0.97f, 0.95f};
constexpr engine::Color PLAY_COLOR{1.0f, 0.52f, 0.12f, 1};
constexpr engine::Color BLUE{0.16f, 0.45f, 0.85f, 1};

// A text of the interface: translated and in capitals, or as given (a
// number), shrinking for the long words of some languages.
engine::UiText& Caption(GameObject* o, const std::string& text, float size, engine::Color color, bool translated) {
    engine::UiText& t = translated ? widgets::Label(o, text, size, color, true) : widgets::Text(o, text, size, color);
    t.minFontSize = size * 0.6f;
    return t;
}

engine::UiImage& Panel(GameObject* o, Vec2 size, float radius, engine::Color color, bool catchesPresses) {
    auto& image = o->AddComponent<engine::UiImage>();
    image.sprite = widgets::RoundedPanel(int(size.x), int(size.y), radius);
    image.color = color;
    image.raycastTarget = catchesPresses;
    return image;
}

Challenge::Difficulty DifficultyOf(int level) {
    if (level <= EASY_LAST) return Challenge::Difficulty::Easy;
    if (level <= MEDIUM_LAST) return Challenge::Difficulty::Medium;
    return Challenge::Difficulty::Hard;
}

// One level's button, hanging from the top of the grid: the number as first
// child, the new-level pin second.
void BuildLevelButton(GameObject* grid, int level) {
    int row = (level - 1) / COLUMNS, column = (level - 1) % COLUMNS;
    Vec2 at{(column - (COLUMNS - 1) / 2.0f) * CELL.x, -GRID_PADDING - (row + 0.5f) * CELL.y};
    GameObject* o = Widget(std::to_string(level), grid, widgets::TOP_CENTRE, at, BUTTON);
    Panel(o, BUTTON, BUTTON_RADIUS, Challenge::whiteColor, true);
    o->AddComponent<engine::UiButton>();
    Caption(Widget("Number", o, {0, 0}, BUTTON), std::to_string(level), NUMBER_SIZE, INK, false);
    Vec2 corner{BUTTON.x / 2 - PIN_SIZE * 0.3f, BUTTON.y / 2 - PIN_SIZE * 0.3f};
    auto& pin = widgets::Icon(Widget("NewPin", o, corner, {PIN_SIZE, PIN_SIZE}), "iconPin");
    pin.SetEnabled(false);
    o->AddComponent<Challenge>().difficulty = DifficultyOf(level);
}

// A white strip that fades out downwards, tinted and turned for either edge.
engine::Sprite FadeStrip() {
    constexpr int HEIGHT = 64;
    const std::string name = "uiFadeStrip";
    engine::TextureId id = engine::Textures::Find(name);
    if (!id)
        id = engine::Textures::AddDrawn(name, 4, HEIGHT, [] {
            engine::Image image(4, HEIGHT);
            for (int y = 0; y < HEIGHT; ++y) {
                float t = (y + 0.5f) / HEIGHT;
                // Eased, so the rows do not meet a visible band.
                auto alpha = uint8_t(std::lround(255 * (1 - t) * (1 - t)));
                for (int x = 0; x < 4; ++x) {
                    uint8_t* p = image.Pixel(x, y);
                    p[0] = p[1] = p[2] = 255;
                    p[3] = alpha;
                }
            }
            return image;
        });
    engine::Sprite sprite = engine::Sprite::FromTexture(id);
    sprite.name = name;
    return sprite;
}

engine::UiImage& EdgeFade(GameObject* holder, const char* name, bool top) {
    Vec2 anchor = top ? widgets::TOP_CENTRE : Vec2{0.5f, 0};
    float y = top ? -FADE_HEIGHT / 2 : FADE_HEIGHT / 2;
    GameObject* o = Widget(name, holder, anchor, {0, y}, {LIST_WIDTH, FADE_HEIGHT});
    auto& fade = o->AddComponent<engine::UiImage>();
    fade.sprite = FadeStrip();
    fade.color = PANEL.WithAlpha(1);
    fade.raycastTarget = false;
    if (!top) o->transform().SetRotationZ(180);
    return fade;
}

// The list: a window onto the grid that a finger or the wheel scrolls; the
// window is the card the Mirror switch flips.
GameObject* BuildLevelList(GameObject* page) {
    GameObject* holder = Widget("Holder", page, {0, (LIST_TOP + LIST_BOTTOM) / 2}, {LIST_WIDTH, LIST_TOP - LIST_BOTTOM});
    // Clear, but it catches the presses between the buttons so they scroll too.
    holder->AddComponent<engine::UiImage>().color = WHITE.WithAlpha(0.0f);
    holder->AddComponent<engine::UiClip>();
    int rows = (LEVELS + COLUMNS - 1) / COLUMNS;
    GameObject* grid = Widget("Levels", holder, widgets::TOP_CENTRE, {0, 0},
                              {COLUMNS * CELL.x, rows * CELL.y + 2 * GRID_PADDING});
    for (int level = 1; level <= LEVELS; ++level) BuildLevelButton(grid, level);
    auto& topFade = EdgeFade(holder, "TopFade", true);
    auto& bottomFade = EdgeFade(holder, "BottomFade", false);
    GameObject* bar = Widget("Bar", holder, widgets::TOP_RIGHT, {-BAR_WIDTH, 0}, {BAR_WIDTH, 100});
    Panel(bar, {BAR_WIDTH, 100}, BAR_WIDTH / 2, INK.WithAlpha(0.25f), false);
    auto& list = holder->AddComponent<engine::UiScrollView>();
    list.content = grid->GetComponent<engine::UiRect>();
    list.indicator = bar->GetComponent<engine::UiRect>();
    list.topEdge = &topFade;
    list.bottomEdge = &bottomFade;
    list.edgeFadeDistance = FADE_HEIGHT;
    list.wheelStep = WHEEL_STEP;
    return holder;
}

SubpageButton& BuildTab(GameObject* page, GameObject* pageObject, const char* name, const char* label, float x) {
    GameObject* tab = Widget(std::string(name) + "Tab", page, {x, 640}, {380, 110});
    auto& face = Panel(tab, {380, 110}, 55, WHITE.WithAlpha(0.0f), true);
    (void)face;
    tab->AddComponent<engine::UiButton>();
    auto& text = Caption(Widget("Label", tab, {0, 0}, {380, 110}), label, 64, {0, 0, 0, 1}, true);
    GameObject* line = Widget("Underline", tab, {0, -58}, {260, 12});
    auto& underline = Panel(line, {260, 12}, 6, {0, 0.5f, 1, 1}, false);
    auto& button = tab->AddComponent<SubpageButton>();
    button.parentPage = pageObject;
    button.subpageName = name;
    button.text = &text;
    button.underline = &underline;
    return button;
}

void BuildChallengesPage(GameObject* menu) {
    GameObject* o = FullScreen("ChallengesPage", menu);
    Panel(Widget("Backdrop", o, {0, -20}, {1020, 1800}), {1020, 1800}, 60, PANEL, true);
    Caption(Widget("Title", o, {70, 790}, {760, 130}), "CHALLENGES", 92, INK, true);
    GameObject* back = Widget("Back", o, {-410, 790}, {140, 140});
    Panel(back, {140, 140}, 70, BLUE, true);
    back->AddComponent<engine::UiButton>().onClick.AddListener([] {
        if (MenuPage::i) MenuPage::i->OpenMainMenuPage();
    });
    widgets::Icon(Widget("Arrow", back, {0, 0}, {80, 80}), "iconPlay").gameObject().transform().SetRotationZ(180);

    auto& page = o->AddComponent<ChallengesPage>();
    BuildTab(o, o, "Normal", "NORMAL", -200).isDefault = true;
    BuildTab(o, o, "Mirror", "MIRROR", 200);

    page.holder = BuildLevelList(o);
    page.firstOpenMargin = FIRST_OPEN_MARGIN;

    GameObject* bar = Widget("Progression", o, {0, -820}, {800, 70});
    Panel(bar, {800, 70}, 35, {0.82f, 0.86f, 0.92f, 1}, false);
    GameObject* fillObject = Widget("Fill", bar, {0, 0}, {800, 70});
    auto& fill = Panel(fillObject, {800, 70}, 35, WHITE, false);
    fill.fillMethod = engine::FillMethod::Horizontal;
    auto& amount = Caption(Widget("Amount", bar, {0, 0}, {800, 70}), "0 / 0", 48, INK, false);
    auto& progression = bar->AddComponent<ProgressionBar>();
    progression.fill = &fill;
    progression.amount = &amount;
    progression.isNewDesign = true;
    page.progressionBar = &progression;
    if (MenuPage* root = menu->GetComponent<MenuPage>()) root->AddChild(&page);
}

void BuildDescriptionPage(GameObject* menu) {
    GameObject* o = FullScreen("ChallengeDescriptionPage", menu);
    // The shade keeps presses off the list behind.
    auto& shade = o->AddComponent<engine::UiImage>();
    shade.color = {0, 0, 0, 0.45f};
    GameObject* panel = Widget("Panel", o, {0, 40}, {920, 980});
    Panel(panel, {920, 980}, 60, WHITE, true);
    auto& title = Caption(Widget("Title", panel, {0, 360}, {800, 130}), "CHALLENGE", 88, INK, false);
    auto& description = Caption(Widget("Description", panel, {0, 90}, {780, 340}), "", 72, INK, false);
    description.color = INK.WithAlpha(0.85f);

    GameObject* play = Widget("Play", panel, {0, -280}, {600, 190});
    Panel(play, {600, 190}, 95, PLAY_COLOR, true);
    auto& playButton = play->AddComponent<engine::UiButton>();
    Caption(Widget("Label", play, {0, 0}, {560, 170}), "START", 96, WHITE, false);

    GameObject* cancel = Widget("Cancel", panel, {400, 430}, {130, 130});
    Panel(cancel, {130, 130}, 65, {0.91f, 0.22f, 0.22f, 1}, true);
    auto& cancelButton = cancel->AddComponent<engine::UiButton>();
    widgets::Icon(Widget("Cross", cancel, {0, 0}, {70, 70}), "iconCross");

    auto& page = o->AddComponent<ChallengeDescriptionPage>();
    page.challengeTitle = &title;
    page.description = &description;
    page.play = &playButton;
    page.cancel = &cancelButton;
    if (MenuPage* root = menu->GetComponent<MenuPage>()) root->AddChild(&page);
}

}  // namespace

// Left of the middle below the play button, the skins button's twin.
void BuildChallengesMenuButton(GameObject& mainMenuPage) {
    constexpr Vec2 SIZE{330, 230};
    GameObject* o = Widget("Challenges", &mainMenuPage, {-185, -480}, SIZE);
    Panel(o, SIZE, 50, BLUE, true);
    auto& button = o->AddComponent<engine::UiButton>();
    widgets::Icon(Widget("Icon", o, {0, 28}, {130, 130}), "iconChallenges");
    // The longest translations need a smaller size to fit the button.
    Caption(Widget("Label", o, {0, -56}, {310, 60}), "CHALLENGES", 46, WHITE, true).minFontSize = 22;
    GameObject* track = Widget("Bar", o, {0, -98}, {250, 18});
    Panel(track, {250, 18}, 9, {1, 1, 1, 0.35f}, false);
    auto& bar = Panel(Widget("Fill", track, {0, 0}, {250, 18}), {250, 18}, 9, WHITE, false);
    bar.fillMethod = engine::FillMethod::Horizontal;
    bar.SetEnabled(false);
    GameObject* pinObject = Widget("Pin", o, {150, 100}, {90, 90});
    auto& pin = widgets::Icon(pinObject, "iconPin");
    pin.SetEnabled(false);
    auto& count = Caption(Widget("Count", pinObject, {0, 2}, {90, 70}), "0", 48, WHITE, false);
    count.SetEnabled(false);
    auto& challenges = o->AddComponent<ChallengesMenuButton>();
    challenges.progressionBar = &bar;
    challenges.pin = &pin;
    challenges.pinCount = &count;
    button.onClick.AddListener([&challenges] {
        if (MenuPage::i) MenuPage::i->OpenChallengesPage();
        if (ChallengesPage::i) ChallengesPage::i->ShowFirstOpenLevel();
        challenges.SetChecked();
    });
}

void BuildChallengePages(GameObject& menu) {
    BuildChallengesPage(&menu);
    BuildDescriptionPage(&menu);
}
