/*
 * Builds the skins part of the menu: the button on the main menu, the tabbed page of skin lists,
 * and the two cards that tell how to unlock a skin and announce a new one. BuildSkinsPages is the
 * entry point; each builder lays out widgets, then puts pointers to them into the page component
 * that drives them. Button listeners capture no widget: they look up a page through its static `i`
 * when pressed and do nothing if it is null. The arrays LISTS and TAB_LABELS and the tab wiring
 * share one index order, so a change to one must be made in the others.
 */
#include "scenes/SkinsPagesScene.h"

#include <algorithm>
#include <string>

#include "core/ProgressionBar.h"
#include "core/SubpageButton.h"
#include "engine/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "records/GameCenterButton.h"
#include "scenes/Art.h"
#include "scenes/Widgets.h"
#include "skins/Skin.h"
#include "skins/SkinCatalogue.h"
#include "skins/SkinHowToUnlockPage.h"
#include "skins/SkinUnlockedPage.h"
#include "skins/SkinUnlocks.h"
#include "skins/SkinsMenuLink.h"
#include "skins/SkinsPage.h"
#include "ui/MainMenuPage.h"
#include "ui/MenuPage.h"
#include "ui/SkinsMenuButton.h"

using engine::Color;
using engine::GameObject;
using engine::UiImage;
using engine::UiRect;
using engine::UiText;
using engine::Vec2;
using namespace widgets;

namespace {

constexpr Color CARD{0.97f, 0.98f, 1, 1};
constexpr Color SHADE{0.03f, 0.06f, 0.14f, 0.62f};
constexpr Color PANEL_BACK{0.88f, 0.93f, 0.99f, 0.96f};
constexpr Color BAR_TRACK{0.8f, 0.85f, 0.92f, 1};
constexpr Color CLOSE_COLOR{0.55f, 0.6f, 0.7f, 1};
constexpr Color ACTION_COLOR{1.0f, 0.52f, 0.12f, 1};
constexpr Color SHARE_COLOR{0.2f, 0.62f, 0.95f, 1};
constexpr Color CHECK_GREEN{0.25f, 0.75f, 0.3f, 1};

// The sprite is drawn for this exact size, cut to whole pixels, so a panel resized later would
// stretch its corners. Presses pass through unless asked for, which lets a decoration lie on a
// button without blocking it.
UiImage& Panel(GameObject* o, Vec2 size, float radius, Color color, bool catchesPresses = false) {
    auto& image = o->AddComponent<UiImage>();
    image.sprite = RoundedPanel(int(size.x), int(size.y), radius);
    image.color = color;
    image.raycastTarget = catchesPresses;
    return image;
}

// Keeps the picture's proportions inside its box and lets presses through to the button beneath.
UiImage& Picture(GameObject* o, const engine::Sprite& sprite, Color color = WHITE) {
    auto& image = o->AddComponent<UiImage>();
    image.sprite = sprite;
    image.color = color;
    image.preserveAspect = true;
    image.raycastTarget = false;
    return image;
}

UiImage& Picture(GameObject* o, const char* picture, Color color = WHITE) { return Icon(o, picture, color); }

// A fixed text, translated, or a text the page fills in.
UiText& Caption(GameObject* o, const std::string& text, float size, Color color, bool translated = true,
                bool caps = false) {
    // The caps flag counts only for translated text; with translated false it is ignored.
    return translated ? Label(o, text, size, color, caps) : Text(o, text, size, color);
}

// A rounded button with a translated label.
engine::UiButton& Button(const std::string& name, GameObject* parent, Vec2 at, Vec2 size, Color color,
                         const std::string& label) {
    // A corner radius of half the height gives fully round ends: a button 140 high gets 70. The
    // button is returned so that the caller can add its listener.
    GameObject* o = Widget(name, parent, at, size);
    Panel(o, size, size.y / 2, color, true);
    auto& button = o->AddComponent<engine::UiButton>();
    Caption(Widget("Label", o, {0, 0}, {size.x - 20, size.y - 20}), label, 58, WHITE, true, true);
    return button;
}

// Keeps the entry's own order, because BuildEntry matches picture k to placement k.
std::vector<engine::Sprite> PicturesOf(const SkinEntry& entry) {
    std::vector<engine::Sprite> pictures;
    for (const std::string& name : entry.pictures) pictures.push_back(art::SpriteOf(name, 1));
    return pictures;
}

// Where each picture of a skin sits in a list entry of this size, and its size.
struct Placement {
    // The offset of the picture's centre from the middle of the entry, y upwards.
    Vec2 at, size;
};
std::vector<Placement> PlacementsOf(Skin::SkinType type, float cell) {
    // Pictures fill 72% of the cell and everything below scales with it; a cell of 230 gives s of
    // about 166.
    const float s = cell * 0.72f;
    switch (type) {
        case Skin::SkinType::Wing:  // a pair, hinges towards the middle
            // For a cell of 230 each wing is about 113 wide and centred about 51 from the middle,
            // so the two overlap by some 10 units there.
            return {{{-s * 0.31f, 0}, {s * 0.68f, s * 0.62f}}, {{s * 0.31f, 0}, {s * 0.68f, s * 0.62f}}};
        case Skin::SkinType::Hoop:  // the ring's halves over its net
            // Both halves share one box, so their pictures join into a ring. The net's top edge
            // lies at 0.25 s, just under the ring's centre at 0.26 s, so it seems to hang from it.
            return {{{0, s * 0.26f}, {s, s * 0.31f}}, {{0, s * 0.26f}, {s, s * 0.31f}}, {{0, -s * 0.14f}, {s, s * 0.78f}}};
        default:
            return {{{0, 0}, {s, s}}};
    }
}

// One list entry: background, the skin's pictures, then its check, new and
// question marks, in the order the skin takes them.
Skin& BuildEntry(GameObject* list, const SkinEntry& entry, Vec2 at, float cell) {
    GameObject* o = Widget(entry.name, list, at, {cell, cell});
    Panel(o, {cell, cell}, 28, WHITE, true);
    o->AddComponent<engine::UiButton>();
    std::vector<engine::Sprite> pictures = PicturesOf(entry);
    std::vector<Placement> places = PlacementsOf(entry.type, cell);
    for (size_t k = 0; k < pictures.size(); ++k) {
        // A skin with more pictures than places puts the extra ones in the last place. Each case
        // of PlacementsOf returns at least one place, so the subtraction cannot wrap below zero.
        const Placement& p = places[std::min(k, places.size() - 1)];
        Picture(Widget("Picture" + std::to_string(k), o, p.at, p.size), pictures[k]);
    }
    // The marks scale with the cell. The check stays inside the lower right corner, while the new
    // mark touches the right edge and sticks out above the top by 4% of the cell, about 8 units
    // for a cell of 190.
    Picture(Widget("Check", o, {cell * 0.34f, -cell * 0.34f}, {cell * 0.3f, cell * 0.3f}), "iconCheck", CHECK_GREEN);
    Picture(Widget("New", o, {cell * 0.3f, cell * 0.34f}, {cell * 0.4f, cell * 0.4f}), "iconNew");
    Picture(Widget("Mystery", o, {0, 0}, {cell * 0.6f, cell * 0.6f}), "iconQuestion", INK);
    // Added last, once all the child widgets exist. The sprites can be moved here because the loop
    // above is done with them.
    return o->AddComponent<Skin>(entry, std::move(pictures));
}

// One list of the skins page: the name of its subpage, the skins it takes, and its grid.
struct ListLayout {
    const char* subpage;
    Skin::SkinType type;
    int columns;
    float cell;
};
// In tab order. With gaps of 16 a row of balls is 5 * 190 + 4 * 16 = 1014 wide and the other rows
// are 4 * 230 + 3 * 16 = 968, so both fit the 1080 of the content area; check this sum before
// changing columns or cell.
constexpr ListLayout LISTS[] = {
    {SkinsPage::BALLS, Skin::SkinType::Ball, 5, 190},
    {SkinsPage::WINGS, Skin::SkinType::Wing, 4, 230},
    {SkinsPage::HOOPS, Skin::SkinType::Hoop, 4, 230},
    {SkinsPage::FEVERS, Skin::SkinType::Fever, 4, 230},
};
// Entry k labels the tab of LISTS[k]. The text is both the key for translation and the start of
// the tab's object name, so rewording it renames the object too.
constexpr const char* TAB_LABELS[] = {"BALLS", "WINGS", "HOOPS", "FLAMES"};

// The track, the fill and the amount share one box, created in that order so that the number comes
// after the fill. The fill has the track's size and radius, which makes a full bar cover the track
// exactly.
ProgressionBar& BuildBar(GameObject* parent, Vec2 at, Vec2 size) {
    GameObject* bar = Widget("Progression", parent, at, size);
    Panel(bar, size, size.y / 2, BAR_TRACK);
    GameObject* fill = Widget("Fill", bar, {0, 0}, size);
    auto& fillImage = Panel(fill, size, size.y / 2, WHITE);
    GameObject* label = Widget("Amount", bar, {0, 0}, size);
    auto& amount = Caption(label, "", 40, INK, false);
    auto& progression = bar->AddComponent<ProgressionBar>();
    progression.fill = &fillImage;
    progression.amount = &amount;
    return progression;
}

// Builds the header, the tabs and then one list per tab. Tabs and lists are tied by name: both
// take it from the same LISTS entry.
void BuildSkinsPage(GameObject* menu, const std::vector<SkinEntry>& catalogue) {
    GameObject* o = FullScreen("SkinsPage", menu);
    GameObject* back = Widget("Background", o, {0, 0}, {1080, 1920});
    back->GetComponent<UiRect>()->Stretch();
    back->AddComponent<UiImage>().color = PANEL_BACK;  // catches presses: nothing behind reacts
    Caption(Widget("Title", o, {60, 830}, {560, 130}), "SKINS", 100, INK, true, true);
    engine::UiButton& close = Button("Back", o, {-375, 830}, {270, 110}, CLOSE_COLOR, "BACK");
    auto& page = o->AddComponent<SkinsPage>();
    page.progressionBar = &BuildBar(o, {0, 700}, {820, 70});

    // The tabs.
    SubpageButton* tabs[4] = {};
    for (int k = 0; k < 4; ++k) {
        // The tabs are centred at -390, -130, 130 and 390; being 250 wide they leave gaps of 10.
        GameObject* tab = Widget(std::string(TAB_LABELS[k]) + "Tab", o, {-390.0f + 260 * k, 580}, {250, 110});
        tab->AddComponent<UiImage>().color = Color(1, 1, 1, 0.01f);  // the whole tab takes presses
        tab->AddComponent<engine::UiButton>();
        auto& text = Caption(Widget("Label", tab, {0, 6}, {250, 80}), TAB_LABELS[k], 50, {0, 0, 0, 1}, true, true);
        auto& underline = Panel(Widget("Underline", tab, {0, -44}, {200, 12}), {200, 12}, 6, {0, 0.5f, 1, 1});
        // The pin sits over the tab's upper right corner, reaching 19 units past its side and 25
        // above its top.
        GameObject* pinObject = Widget("Pin", tab, {108, 44}, {72, 72});
        auto& pin = Picture(pinObject, "iconPin");
        auto& count = Caption(Widget("Count", pinObject, {0, 2}, {72, 60}), "", 40, WHITE, false);
        auto& button = tab->AddComponent<SubpageButton>();
        button.parentPage = o;
        // The same string names the list's object below, so the two must keep coming from LISTS.
        button.subpageName = LISTS[k].subpage;
        button.text = &text;
        button.underline = &underline;
        // Only the first tab, the balls, is the default.
        button.isDefault = k == 0;
        button.newPin = &pin;
        button.newPinCount = &count;
        tabs[k] = &button;
    }
    // These indices follow LISTS; reordering that array without changing them would give the page
    // the wrong tabs.
    page.ballSubpageButton = tabs[0];
    page.wingSubpageButton = tabs[1];
    page.hoopSubpageButton = tabs[2];
    page.feverSubpageButton = tabs[3];

    // The lists, hanging from the top of the list area.
    GameObject* content = Widget("Content", o, {0, 500}, {1080, 1999});
    auto& contentRect = *content->GetComponent<UiRect>();
    // With the pivot on the top edge, the y of 500 is where the lists begin, and a change of
    // height moves only the bottom edge.
    contentRect.pivot = {0.5f, 1};
    page.content = &contentRect;
    for (const ListLayout& list : LISTS) {
        GameObject* sub = GameObject::Create(list.subpage, content);
        auto& subRect = sub->AddComponent<UiRect>();
        subRect.Stretch();
        auto& group = sub->AddComponent<engine::UiGroup>();
        // Every list starts hidden, the default tab's included; nothing in this builder shows one.
        group.SetShown(false);
        // Pushed in LISTS order, so subpages[k] belongs to tab k.
        page.subpages.push_back(&group);
        const float gap = 16;
        const float step = list.cell + gap;
        // Centres the row: five columns with a step of 206 run from -412 to 412, four with a step
        // of 246 from -369 to 369.
        const float left = -(list.columns - 1) * step / 2;
        int index = 0;
        for (const SkinEntry& entry : catalogue) {
            // The index counts only skins of this list's type, so others in the catalogue leave no
            // holes, and the catalogue's order is the order shown. In the ball list, index 7 lands
            // in row 1, column 2.
            if (entry.type != list.type) continue;
            int row = index / list.columns, column = index % list.columns;
            ++index;
            // Named after the skin, so scripts can press it.
            Skin& skin = BuildEntry(sub, entry, {left + column * step, -list.cell / 2 - row * step - 10}, list.cell);
            // Anchored to the middle of the list's top edge, which is what the offsets above are
            // measured from.
            skin.gameObject().GetComponent<UiRect>()->SetAnchors({0.5f, 1}, {0.5f, 1});
        }
    }
    close.onClick.AddListener([] {
        if (SkinsPage::i) SkinsPage::i->Hide();
        if (MainMenuPage::i) MainMenuPage::i->Show();
    });
}

// The picture area shared by both skin pages: a ball, a wing (or flame) and a
// hoop of three parts, one of which shows at a time.
struct Pictures {
    // Plain pointers to components that belong to the card's objects. The hoop's parts are in the
    // order a Skin takes them, not the order they are drawn in.
    UiImage* ball;
    UiImage* wing;
    std::vector<UiImage*> hoop;
};
Pictures BuildPictures(GameObject* card, Vec2 at) {
    Pictures p;
    // The pictures named here are only what the icons start with; the pages receive the pointers
    // and can change them.
    p.ball = &Picture(Widget("Ball", card, at, {330, 330}), "ball");
    p.wing = &Picture(Widget("Wing", card, at, {300, 280}), "wingLeft");
    // Drawn back half, net, front half; listed in the skin's order back, front, net.
    UiImage* back = &Picture(Widget("HoopBack", card, at + Vec2{0, 90}, {400, 125}), "hoopBack");
    UiImage* net = &Picture(Widget("HoopNet", card, at + Vec2{0, -70}, {400, 312}), "net");
    UiImage* front = &Picture(Widget("HoopFront", card, at + Vec2{0, 90}, {400, 125}), "hoopFront");
    p.hoop = {back, front, net};
    return p;
}

// Lays a shade over the whole page, then the card on it. Both take presses, so none reaches the
// pages behind; the shade has no listener, so pressing beside the card does not close it.
GameObject* Card(GameObject* page, Vec2 size) {
    GameObject* shade = Widget("Shade", page, {0, 0}, {1080, 1920});
    shade->GetComponent<UiRect>()->Stretch();
    shade->AddComponent<UiImage>().color = SHADE;  // catches presses
    GameObject* card = Widget("Card", page, {0, 0}, size);
    Panel(card, size, 60, CARD, true);
    return card;
}

void BuildHowToUnlockPage(GameObject* menu) {
    GameObject* o = FullScreen("SkinHowToUnlockPage", menu);
    GameObject* card = Card(o, {920, 1180});
    Caption(Widget("Title", card, {0, 480}, {840, 110}), "HOW TO UNLOCK", 70, INK, true, true);
    Pictures pictures = BuildPictures(card, {0, 190});
    auto& page = o->AddComponent<SkinHowToUnlockPage>();
    page.ballSkinIcon = pictures.ball;
    page.wingSkinIcon = pictures.wing;
    page.hoopSkinIcons = pictures.hoop;
    // The question marks are centred on the same point as the pictures, so each covers the icon it
    // stands for.
    page.ballMystery = &Picture(Widget("BallMystery", card, {0, 190}, {300, 300}), "iconQuestion", INK);
    page.wingMystery = &Picture(Widget("WingMystery", card, {0, 190}, {300, 300}), "iconQuestion", INK);
    page.hoopMystery = &Picture(Widget("HoopMystery", card, {0, 190}, {300, 300}), "iconQuestion", INK);
    page.skinDescription = &Caption(Widget("Description", card, {0, -90}, {800, 190}), "", 56, INK, false);
    page.skinProgression = &Caption(Widget("Progression", card, {0, -230}, {800, 90}), "", 60, ACTION_COLOR, false);
    // The three groups lie on the same spot, so showing two at once would stack their buttons.
    // Each must be created before its buttons, which take it as their parent.
    auto group = [&](const char* name) {
        GameObject* g = Widget(name, card, {0, -420}, {880, 160});
        return &g->AddComponent<engine::UiGroup>();
    };
    page.oneButton = group("OneButton");
    page.twoButtons = group("TwoButtons");
    page.tryButtons = group("TryButtons");
    auto hide = [] {
        if (SkinHowToUnlockPage::i) SkinHowToUnlockPage::i->Hide();
    };
    Button("Close", &page.oneButton->gameObject(), {0, 0}, {420, 140}, CLOSE_COLOR, "CLOSE").onClick.AddListener(hide);
    // In the groups with two buttons the left one spans -410 to -30 and the right one 0 to 420,
    // within the group's half width of 440.
    Button("Close", &page.twoButtons->gameObject(), {-220, 0}, {380, 140}, CLOSE_COLOR, "CLOSE").onClick.AddListener(hide);
    Button("Video", &page.twoButtons->gameObject(), {210, 0}, {420, 140}, ACTION_COLOR, "WATCH A VIDEO")
        .onClick.AddListener([] {
            // The video is asked of SkinUnlocks rather than of this page, and this listener leaves
            // the page open.
            if (SkinUnlocks::i) SkinUnlocks::i->WatchVideo();
        });
    Button("Close", &page.tryButtons->gameObject(), {-220, 0}, {380, 140}, CLOSE_COLOR, "CLOSE").onClick.AddListener(hide);
    Button("Try", &page.tryButtons->gameObject(), {210, 0}, {420, 140}, ACTION_COLOR, "TRY IT").onClick.AddListener([] {
        if (SkinHowToUnlockPage::i) SkinHowToUnlockPage::i->TrySkin();
    });
}

// Uses the same card and picture area as the how-to-unlock page, but without question marks or
// progress, and with one fixed pair of buttons.
void BuildUnlockedPage(GameObject* menu) {
    GameObject* o = FullScreen("SkinUnlockedPage", menu);
    GameObject* card = Card(o, {920, 1100});
    Caption(Widget("Title", card, {0, 440}, {840, 120}), "NEW SKIN!", 84, ACTION_COLOR, true, true);
    Pictures pictures = BuildPictures(card, {0, 160});
    auto& page = o->AddComponent<SkinUnlockedPage>();
    page.ballSkin = pictures.ball;
    page.wingSkin = pictures.wing;
    page.hoopSkin = pictures.hoop;
    page.skinDescription = &Caption(Widget("Description", card, {0, -160}, {800, 190}), "", 56, INK, false);
    Button("Ok", card, {-210, -400}, {380, 140}, CHECK_GREEN, "OK").onClick.AddListener([] {
        if (SkinUnlockedPage::i) SkinUnlockedPage::i->Hide();
    });
    engine::UiButton& share = Button("Share", card, {210, -400}, {380, 140}, SHARE_COLOR, "SHARE");
    // Unlike the OK button, this one gets no listener here; the component on the button's own
    // object is left to handle sharing.
    share.gameObject().AddComponent<ShareSkinButton>();
}

// The main menu's skins button, right of its middle below the play button.
void BuildSkinsMenuButton(GameObject* mainMenu) {
    const Vec2 size{330, 230};
    GameObject* o = Widget("Skins", mainMenu, {185, -480}, size);
    Panel(o, size, 50, SHARE_COLOR, true);
    auto& button = o->AddComponent<engine::UiButton>();
    Picture(Widget("Icon", o, {0, 28}, {130, 130}), "iconSkins");
    Caption(Widget("Label", o, {0, -56}, {300, 60}), "SKINS", 46, WHITE, true, true);
    GameObject* track = Widget("Bar", o, {0, -98}, {250, 18});
    Panel(track, {250, 18}, 9, {1, 1, 1, 0.35f});
    // The fill has the track's full size, and the page component is given it to show progress by
    // its fill amount along the horizontal.
    auto& fill = Panel(Widget("Fill", track, {0, 0}, {250, 18}), {250, 18}, 9, WHITE);
    fill.fillMethod = engine::FillMethod::Horizontal;
    GameObject* pinObject = Widget("Pin", o, {150, 100}, {90, 90});
    auto& pin = Picture(pinObject, "iconPin");
    auto& count = Caption(Widget("Count", pinObject, {0, 2}, {90, 70}), "", 48, WHITE, false);
    auto& skins = o->AddComponent<SkinsMenuButton>();
    skins.progressionBar = &fill;
    skins.newCountPin = &pin;
    skins.newCountText = &count;
    button.onClick.AddListener([] {
        if (MenuPage::i) MenuPage::i->OpenSkinsPage();
    });
}

}  // namespace

// MainMenuPage must already be a child of the menu: if it is not found, its skins button is left
// out without a message while the three pages are still built. The hooks set at the end are
// static, so building the menu again replaces them; they hold no pointers and look the pages up on
// each call.
void BuildSkinsPages(GameObject& menu, const std::vector<SkinEntry>& catalogue) {
    if (GameObject* mainMenu = menu.FindChild("MainMenuPage")) BuildSkinsMenuButton(mainMenu);
    BuildSkinsPage(&menu, catalogue);
    BuildHowToUnlockPage(&menu);
    BuildUnlockedPage(&menu);
    SkinsMenuLink::refreshMainMenu = [] {
        // The visibility test matters: Show on a hidden main menu would open it over whatever page
        // is up.
        if (MainMenuPage::i && MainMenuPage::i->IsVisible()) MainMenuPage::i->Show();
    };
    SkinsMenuLink::leaveMenuForRun = [] {
        // The main menu is shown before the whole menu is hidden, which leaves it as the page last
        // shown.
        if (MainMenuPage::i) MainMenuPage::i->Show();
        if (MenuPage::i) MenuPage::i->Hide();
    };
    SkinsMenuLink::record = [](const std::string& name) {
        // Without a GameCenterButton the record counts as 0, so callers need no check of their
        // own.
        return GameCenterButton::i ? GameCenterButton::GetScore(name) : 0;
    };
}
