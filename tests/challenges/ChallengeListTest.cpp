// The challenge list as a player scrolls it, through the real widgets: a
// window onto the sixty levels that a finger drags, that opens at the first
// level still to win and keeps its place across a run, and that still flips
// over like a card.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "challenges/ChallengeDescriptionPage.h"
#include "challenges/ChallengesPage.h"
#include "core/App.h"
#include "core/Challenge.h"
#include "engine/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Store.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiText.h"
#include "tests/helpers/GameHarness.h"
#include "tests/helpers/OffscreenPictures.h"
#include "ui/MenuPage.h"

namespace {

constexpr const char* LIST_BUTTON = "MenuPage/MainMenuPage/Challenges";
constexpr const char* HOLDER = "MenuPage/ChallengesPage/Holder";
constexpr int SECOND = 60;

class ChallengeList : public ::testing::Test {
protected:
    // A fresh save where levels 1..wonUpTo are won in the normal list and
    // the others are announced (or tried: no new-level pins).
    static void FreshSave(int wonUpTo = 0, int others = Challenge::ANNOUNCED) {
        engine::Store::Use(std::make_unique<engine::MemoryStore>());
        for (int n = 1; n <= 60; ++n)
            engine::Store::Current().SetInt(("Challenge " + std::to_string(n)).c_str(),
                                            n <= wonUpTo ? Challenge::COMPLETE : others);
    }
    static bool AtRest() { return MenuPage::i && MenuPage::i->IsVisible() && !MenuPage::i->IsSliding(); }
    static engine::GameObject& Level(int n) {
        return *engine::GameObject::Find(std::string(HOLDER) + "/Levels/" + std::to_string(n));
    }
    static engine::UiScrollView& List() { return *engine::GameObject::Find(HOLDER)->GetComponent<engine::UiScrollView>(); }
    static engine::Vec2 ListCentre() { return engine::GameObject::Find(HOLDER)->GetComponent<engine::UiRect>()->ScreenCenter(); }
    static std::string Title() {
        return engine::GameObject::Find("MenuPage/ChallengeDescriptionPage/Panel/Title")->GetComponent<engine::UiText>()->text;
    }
    static bool Shown(GameHarness& game, int level) { return game.interfaceInput.IsReachable(Level(level)); }

    static void OpenList(GameHarness& game) {
        ASSERT_TRUE(game.TickUntil(AtRest, 240));
        ASSERT_TRUE(game.Click(LIST_BUTTON));
        game.Tick();
        ASSERT_TRUE(ChallengesPage::i->IsVisible());
    }
    static float ListHeight() { return engine::GameObject::Find(HOLDER)->GetComponent<engine::UiRect>()->ScreenRect().h; }
    // A finger drags the list `pixels` up the screen (down when negative)
    // across its middle, then the list comes to rest. A finger lifted while
    // still moving sends it gliding on; `glide` false holds it still first.
    static void Scroll(GameHarness& game, float pixels, bool glide = true) {
        engine::Vec2 from = ListCentre() + engine::Vec2{0, pixels / 2};
        game.Drag(from, from - engine::Vec2{0, pixels}, 12, glide ? 0 : 30);
        ASSERT_TRUE(game.TickUntil([] { return !List().IsMoving(); }, 5 * SECOND));
    }
    static void ScrollToTheEnd(GameHarness& game) {
        for (int k = 0; k < 6 && List().offset() < List().maxOffset(); ++k) Scroll(game, 0.8f * ListHeight());
    }
};

TEST_F(ChallengeList, ScrollDownAndTapLevel45ToReadItsDescription) {
    FreshSave();
    GameHarness game(3);
    OpenList(game);
    EXPECT_TRUE(Shown(game, 1));
    EXPECT_FALSE(Shown(game, 45));
    // Level 36 lies just under the list's window, over the page: a press
    // where it would be opens nothing.
    EXPECT_FALSE(Shown(game, 36));
    ASSERT_TRUE(game.Click(std::string(HOLDER) + "/Levels/36"));
    game.Tick();
    EXPECT_FALSE(ChallengeDescriptionPage::i->IsVisible());

    // The finger goes down on a level and drags up: the list scrolls and
    // the level it started on does not open.
    Scroll(game, 300);
    EXPECT_GT(List().offset(), 0);
    EXPECT_FALSE(ChallengeDescriptionPage::i->IsVisible());
    EXPECT_FALSE(Shown(game, 1));
    ASSERT_TRUE(Shown(game, 45));
    ASSERT_TRUE(game.Click(std::string(HOLDER) + "/Levels/45"));
    game.Tick();
    ASSERT_TRUE(ChallengeDescriptionPage::i->IsVisible());
    EXPECT_EQ(Title(), "CHALLENGE 45");

    // Played and lost, the list comes back where it was, with RETRY on top.
    float offset = List().offset();
    ASSERT_TRUE(game.Click("MenuPage/ChallengeDescriptionPage/Panel/Play"));
    game.Tick();
    ASSERT_EQ(App::GetState(), App::State::WaitForStart);
    game.Tap();
    ASSERT_TRUE(game.TickUntil([] { return App::GetState() == App::State::GameOver; }, 20 * SECOND));
    if (game.events.back().type == GameOverType::CanContinue) game.DeclineContinue();
    ASSERT_TRUE(game.TickUntil([] { return AtRest() && ChallengesPage::i->IsVisible(); }, 10 * SECOND));
    EXPECT_FLOAT_EQ(List().offset(), offset);
    EXPECT_TRUE(ChallengeDescriptionPage::i->IsVisible());
    EXPECT_EQ(Title(), "CHALLENGE 45");
    EXPECT_EQ(ChallengeDescriptionPage::i->PlayText(), "RETRY");
}

TEST_F(ChallengeList, OpensAtTheFirstLevelStillToWin) {
    struct Case {
        const char* name;
        int wonUpTo;
        bool mirror;   // the mirrored list chosen before it is opened again
        int first;     // the level that must be in view
        int hidden;    // one that must not be (0: none)
    };
    const Case cases[] = {
        {"nothing won: the top", 0, false, 1, 45},
        {"the easy levels won: the list begins at 18", 17, false, 18, 1},
        {"up to 44 won: 45 is in view", 44, false, 45, 10},
        {"everything won: the top", 60, false, 1, 45},
        {"the mirrored list has its own progress", 44, true, 1, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshSave(c.wonUpTo);
        GameHarness game(3);
        OpenList(game);
        if (c.mirror) {
            ASSERT_TRUE(game.Click("MenuPage/ChallengesPage/MirrorTab"));
            game.Tick(SECOND);
            ASSERT_TRUE(game.Click("MenuPage/ChallengesPage/Back"));
            game.Tick();
            ASSERT_TRUE(game.Click(LIST_BUTTON));
            game.Tick();
        }
        EXPECT_TRUE(Shown(game, c.first));
        if (c.hidden) {
            EXPECT_FALSE(Shown(game, c.hidden));
        }
        // The level's row shows whole, under a strip of the row before it,
        // unless the end of the list comes first.
        auto* button = Level(c.first).GetComponent<engine::UiRect>();
        engine::Rect window = engine::GameObject::Find(HOLDER)->GetComponent<engine::UiRect>()->ScreenRect();
        engine::Rect seen = button->ScreenRect();
        EXPECT_GE(seen.y, window.y);
        if (List().offset() < List().maxOffset()) {
            EXPECT_LE(seen.y, window.y + window.h * 0.2f);
        }
    }
}

TEST_F(ChallengeList, TheMirroredListScrollsAndTapsTheSame) {
    FreshSave();
    GameHarness game(3);
    OpenList(game);
    ScrollToTheEnd(game);
    float offset = List().offset();
    ASSERT_TRUE(game.Click("MenuPage/ChallengesPage/MirrorTab"));
    game.Tick(7);  // mid-flip: squeezed, still scrolled as it was
    float squeezed = engine::GameObject::Find(HOLDER)->transform().localScale.x;
    EXPECT_GT(squeezed, 0.3f);
    EXPECT_LT(squeezed, 0.7f);
    EXPECT_FLOAT_EQ(List().offset(), offset);
    ASSERT_TRUE(game.TickUntil([] { return !ChallengesPage::i->IsFlipping(); }, SECOND));
    // Drawn mirror-inverted: the first column is on the right now.
    EXPECT_GT(Level(41).GetComponent<engine::UiRect>()->ScreenCenter().x, engine::Screen::width() / 2.0f);
    Scroll(game, -100, false);  // back up a little, the way a finger does on the plain list
    EXPECT_NEAR(List().offset(), offset - 100 * 1920.0f / engine::Screen::height(), 1);
    ASSERT_TRUE(Shown(game, 41));
    ASSERT_TRUE(game.Click(std::string(HOLDER) + "/Levels/41"));
    game.Tick();
    ASSERT_TRUE(ChallengeDescriptionPage::i->IsVisible());
    EXPECT_EQ(Title(), "CHALLENGE 41");
}

// The list drawn as a player sees it, kept under test-output/challenges/.
class ChallengeListPictures : public ChallengeList, public ::testing::WithParamInterface<engine::Vec2> {};

// Pixels of the picture near this colour, above the window's top (`above`)
// or inside the rows [top, bottom) of it.
long Near(const engine::Image& image, engine::Color colour, int top, int bottom) {
    long n = 0;
    for (int y = std::max(0, top); y < std::min(image.height, bottom); ++y)
        for (int x = 0; x < image.width; ++x) {
            engine::Color c = image.At(x, y);
            if (std::abs(c.r - colour.r) < 0.07f && std::abs(c.g - colour.g) < 0.07f && std::abs(c.b - colour.b) < 0.07f)
                ++n;
        }
    return n;
}

// Where the coloured numbers reach across the window: their leftmost and rightmost pixel.
int Width(const engine::Image& image, engine::Color colour, int top, int bottom) {
    int lo = image.width, hi = -1;
    for (int y = std::max(0, top); y < std::min(image.height, bottom); ++y)
        for (int x = 0; x < image.width; ++x) {
            engine::Color c = image.At(x, y);
            if (std::abs(c.r - colour.r) < 0.07f && std::abs(c.g - colour.g) < 0.07f && std::abs(c.b - colour.b) < 0.07f) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        }
    return hi - lo;
}

TEST_P(ChallengeListPictures, AtTheTopScrolledAndMidFlip) {
    engine::Vec2 size = GetParam();
    FreshSave(5, Challenge::TRIED);  // no pins: their red is the hard levels' red
    GameHarness game(3);
    std::unique_ptr<OffscreenPictures> pictures;
    try {
        pictures = std::make_unique<OffscreenPictures>(game.runtime, int(size.x), int(size.y));
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no offscreen OpenGL context: " << e.what();
    }
    std::string suffix = std::to_string(int(size.x)) + "x" + std::to_string(int(size.y));
    OpenList(game);
    game.Tick(SECOND / 2);
    engine::Rect window = engine::GameObject::Find(HOLDER)->GetComponent<engine::UiRect>()->ScreenRect();
    const int top = int(window.y), bottom = int(window.y + window.h);
    const engine::Color easy = Challenge::DifficultyColor(Challenge::Difficulty::Easy);
    const engine::Color hard = Challenge::DifficultyColor(Challenge::Difficulty::Hard);

    engine::Image atTop = OffscreenPictures::Keep("challenges", "list-top-" + suffix);
    EXPECT_GT(Near(atTop, easy, top, bottom), 200);
    EXPECT_EQ(Near(atTop, hard, 0, atTop.height), 0) << "the hard levels wait out of view";

    ScrollToTheEnd(game);
    EXPECT_FLOAT_EQ(List().offset(), List().maxOffset());
    game.Tick();
    engine::Image scrolled = OffscreenPictures::Keep("challenges", "list-scrolled-" + suffix);
    EXPECT_GT(Near(scrolled, hard, top, bottom), 200);
    // The rows that went up under the tabs are cut at the window's edge.
    EXPECT_EQ(Near(scrolled, easy, 0, top), 0);
    EXPECT_EQ(Near(scrolled, hard, bottom, scrolled.height), 0);

    ASSERT_TRUE(game.Click("MenuPage/ChallengesPage/MirrorTab"));
    game.Tick(7);
    engine::Image flipping = OffscreenPictures::Keep("challenges", "list-mid-flip-" + suffix);
    int wide = Width(scrolled, hard, top, bottom), squeezed = Width(flipping, hard, top, bottom);
    EXPECT_LT(squeezed, 0.75 * wide);
    EXPECT_GT(squeezed, 0.25 * wide);
    EXPECT_EQ(Near(flipping, hard, 0, top), 0);
}

INSTANTIATE_TEST_SUITE_P(PhoneAndDesktop, ChallengeListPictures,
                         ::testing::Values(engine::Vec2{540, 960}, engine::Vec2{1280, 720}),
                         [](const auto& info) {
                             return std::to_string(int(info.param.x)) + "x" + std::to_string(int(info.param.y));
                         });

}  // namespace
