// Skins as a player meets them: earned in a run and announced back in the
// menu, browsed on the skins page, selected, explained, tried and held.
#include <gtest/gtest.h>

#include <string>

#include "core/App.h"
#include "core/SubpageButton.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/LocalTime.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "publisher/Calyx.h"
#include "run/Bobble.h"
#include "run/Fever.h"
#include "skins/Skin.h"
#include "skins/SkinHowToUnlockPage.h"
#include "skins/SkinSprite.h"
#include "skins/SkinUnlockedPage.h"
#include "skins/SkinsPage.h"
#include "tests/helpers/GameHarness.h"
#include "ui/MainMenuPage.h"
#include "ui/MenuPage.h"

using engine::GameObject;
using State = Skin::State;

namespace {

// Prefix of the paths to the page's list entries. It ends in a slash, so "BallsSubpage/green" can
// be added directly, and it is a std::string so that + works with a literal.
const std::string LISTS = "MenuPage/SkinsPage/Content/";

// gtest builds a new fixture for each test, so each scenario plays its own GameHarness from the
// start. Helpers that use ASSERT return void, as gtest's fatal assertions demand.
class SkinsScenario : public ::testing::Test {
protected:
    // The date is pretended in the body, so it takes effect only after the game member has been
    // built.
    SkinsScenario() : game(7, GameHarness::FlatWideStaticHoops()) {
        engine::LocalTime::PretendDate(*engine::LocalTime::ParseDate("2026-05-20"));
    }
    // The pretended date is set through a static call and would outlive the fixture, so it is
    // cleared here for the tests that follow.
    ~SkinsScenario() override { engine::LocalTime::Override(nullptr); }

    // One endless run: hoops passed at these offsets (0 a swish, 0.8 on the
    // rim), then a fall, the second chance declined, back to the menu.
    void PlayRun(const std::vector<float>& drops) {
        game.PressPlay();
        game.Tap();
        game.Tick();
        for (float offset : drops) ASSERT_TRUE(game.Drop(offset));
        // The ball keeps its own x and is put at y -8, so the run ends by a fall and not by one
        // more hoop.
        game.PutBall({Bobble::i->transform().position().x, -8}, {0, -5});
        ASSERT_TRUE(game.TickUntil([] { return App::GetState() == App::State::GameOver; }, 60));
        game.DeclineContinue();
        ASSERT_TRUE(game.TickUntil([] { return App::GetState() == App::State::Menu; }, 300));
        game.Tick(2);
    }
    // 2 + 3 + ... + 8 for seven swishes in a row, then seven on the rim: 42.
    void PlayFortyTwo() {
        // Fourteen drops in order: seven swishes first, so that they form one unbroken row, then
        // seven on the rim at one point each (35 + 7 = 42).
        std::vector<float> drops(7, 0.0f);
        drops.insert(drops.end(), 7, 0.8f);
        PlayRun(drops);
    }
    void OpenSkinsPage() {
        // The null test on MenuPage::i comes first, so the condition can be polled before there is
        // a menu page. The click waits until the menu has stopped sliding and shows its main page,
        // which means an open announcement must be closed before calling this.
        ASSERT_TRUE(game.TickUntil(
            [] { return MenuPage::i && MenuPage::i->IsVisible() && !MenuPage::i->IsSliding() && MainMenuPage::i->IsVisible(); },
            240));
        ASSERT_TRUE(game.Click("MenuPage/MainMenuPage/Skins"));
        game.Tick();
        ASSERT_TRUE(SkinsPage::i->IsVisible());
    }
    // Clicks and then ticks once, so that the game has handled the press before the caller checks
    // anything. The path goes into the failure message because every failed press would otherwise
    // report this same line.
    void Press(const std::string& path) {
        ASSERT_TRUE(game.Click(path)) << path;
        game.Tick();
    }
    static State Of(const char* name) { return Skin::Get(name).GetState(); }
    // The picture on the run's ball. It is read apart from the menu logo because the two differ
    // during a trial: the body then wears the tried skin and the logo the selected one.
    static std::string BodyPicture() {
        return GameObject::Find("Bobble/Body")->GetComponent<engine::SpriteRenderer>()->sprite.name;
    }
    static std::string LogoPicture() {
        return GameObject::Find("MenuPage/MainMenuPage/Logo/Ball")->GetComponent<engine::UiImage>()->sprite.name;
    }
    static std::string TextOf(const std::string& path) {
        return GameObject::Find(path)->GetComponent<engine::UiText>()->text;
    }
    // An object that has no UiImage counts as not drawn, but the object itself must exist, since
    // the result of Find is used without a check.
    static bool Drawn(const std::string& path) {
        auto* image = GameObject::Find(path)->GetComponent<engine::UiImage>();
        return image && image->enabled();
    }

    GameHarness game;
};

}  // namespace

// Follows the four skins through their whole path: Locked before the run, New when announced,
// counted by the pins, and Unlocked once the skins page has been closed.
TEST_F(SkinsScenario, ARunOfFortyTwoAnnouncesItsSkinsOneAfterAnotherBackInTheMenu) {
    PlayFortyTwo();
    ASSERT_TRUE(SkinUnlockedPage::i->IsVisible());
    // The x4 swish came first, during the run; the records' skins at its end.
    for (const char* expected : {"purple", "hoopOrangeBack", "green", "yellow"}) {
        // Each Ok must bring up the next announcement at once, so the page has to be visible again
        // at the start of every round. The order of the names is part of the test.
        ASSERT_TRUE(SkinUnlockedPage::i->IsVisible()) << expected;
        ASSERT_NE(SkinUnlockedPage::i->ShownSkin(), nullptr) << expected;
        EXPECT_EQ(SkinUnlockedPage::i->ShownSkin()->Name(), expected);
        EXPECT_EQ(int(Of(expected)), int(State::New));
        Press("MenuPage/SkinUnlockedPage/Card/Ok");
    }
    // The fourth Ok finds nothing left to announce, and the page closes.
    EXPECT_FALSE(SkinUnlockedPage::i->IsVisible());
    EXPECT_EQ(int(Of("football")), int(State::Locked));

    // The menu's button counts the four new skins and fills to 8 of 60.
    EXPECT_TRUE(Drawn("MenuPage/MainMenuPage/Skins/Pin"));
    // The pin counts only skins in state New, while the bar counts all owned ones: four new out of
    // eight, and 8 / 60 is about 0.133.
    EXPECT_EQ(TextOf("MenuPage/MainMenuPage/Skins/Pin/Count"), "4");
    EXPECT_NEAR(GameObject::Find("MenuPage/MainMenuPage/Skins/Bar/Fill")->GetComponent<engine::UiImage>()->fillAmount,
                8.0f / 60, 1e-4);

    // The skins page: its bar, and pins on the tabs that are not open.
    OpenSkinsPage();
    EXPECT_EQ(TextOf("MenuPage/SkinsPage/Progression/Amount"), "8 / 60");
    EXPECT_FALSE(Drawn("MenuPage/SkinsPage/BALLSTab/Pin"));  // the open tab shows no pin
    EXPECT_TRUE(Drawn("MenuPage/SkinsPage/HOOPSTab/Pin"));
    // Of the four new skins only hoopOrangeBack belongs to this tab.
    EXPECT_EQ(TextOf("MenuPage/SkinsPage/HOOPSTab/Pin/Count"), "1");
    EXPECT_FALSE(Drawn("MenuPage/SkinsPage/WINGSTab/Pin"));
    EXPECT_TRUE(Drawn(LISTS + "BallsSubpage/green/New"));
    Press("MenuPage/SkinsPage/HOOPSTab");
    EXPECT_FALSE(Drawn("MenuPage/SkinsPage/HOOPSTab/Pin"));  // a tab hides its pin when opened
    // LISTS alone names the content that holds the lists; its height is checked while the hoops
    // list is open.
    EXPECT_FLOAT_EQ(GameObject::Find(LISTS)->GetComponent<engine::UiRect>()->sizeDelta.y, 914);

    // Closing the page marks them seen: no pins when it opens again.
    Press("MenuPage/SkinsPage/Back");
    EXPECT_FALSE(SkinsPage::i->IsVisible());
    EXPECT_TRUE(MainMenuPage::i->IsVisible());
    // Closing marks every new skin as seen, those on the tab just opened and those on the others
    // alike.
    for (const char* name : {"purple", "hoopOrangeBack", "green", "yellow"}) EXPECT_EQ(int(Of(name)), int(State::Unlocked));
    EXPECT_FALSE(Drawn("MenuPage/MainMenuPage/Skins/Pin"));
    OpenSkinsPage();
    // An open tab hides its pin anyway. Opening the balls tab first makes the hoops tab a closed
    // one, so a missing pin there really means that no hoop skin is new.
    Press("MenuPage/SkinsPage/BALLSTab");
    EXPECT_FALSE(Drawn("MenuPage/SkinsPage/HOOPSTab/Pin"));
    EXPECT_FALSE(Drawn(LISTS + "BallsSubpage/green/New"));
}

TEST_F(SkinsScenario, SelectingABallDressesTheBallAndTheMenuAndTheNextRun) {
    PlayFortyTwo();
    // The run leaves its announcements open over the menu; they have to go before the skins page
    // can be reached.
    game.CloseSkinAnnouncements();
    OpenSkinsPage();
    Press(LISTS + "BallsSubpage/green");
    EXPECT_EQ(int(Of("green")), int(State::Selected));
    // Only one ball is selected at a time: choosing green puts the former choice back to Unlocked,
    // still owned but without its check mark.
    EXPECT_EQ(int(Of("normal")), int(State::Unlocked));
    EXPECT_TRUE(Drawn(LISTS + "BallsSubpage/green/Check"));
    EXPECT_FALSE(Drawn(LISTS + "BallsSubpage/normal/Check"));
    EXPECT_EQ(BodyPicture(), "skins/green");
    EXPECT_EQ(LogoPicture(), "skins/green");
    // The best-score celebration throws little balls of the same skin.
    EXPECT_EQ(GameObject::Find("Main Camera/BestScoreParticles/Middle")->GetComponent<engine::ParticleSystem>()->textureName,
              "skins/green");
    // A hoop skin reaches the hoops of the next run, laid out after the choice.
    Press("MenuPage/SkinsPage/HOOPSTab");
    Press(LISTS + "HoopsSubpage/hoopOrangeBack");
    Press("MenuPage/SkinsPage/Back");
    game.PressPlay();
    game.Tick(2);
    engine::GameObject* ring = game.CurrentRing();
    ASSERT_NE(ring, nullptr);
    // One hoop skin dresses two parts of the ring, the back and the net, each with its own
    // picture.
    EXPECT_EQ(ring->FindChild("Net/Back")->GetComponent<engine::SpriteRenderer>()->sprite.name, "skins/hoopOrangeBack");
    EXPECT_EQ(ring->FindChild("Net/NetPicture")->GetComponent<engine::SpriteRenderer>()->sprite.name, "skins/netOrange");
    // Selection is kept per type, so choosing a hoop has not touched the ball.
    EXPECT_EQ(BodyPicture(), "skins/green");
}

// Opens the explanation of one skin for each kind of condition, after a single run of 42 points,
// so that the progress shown has known values.
TEST_F(SkinsScenario, ALockedSkinExplainsItselfWithItsProgress) {
    PlayFortyTwo();
    game.CloseSkinAnnouncements();
    OpenSkinsPage();
    struct Case {
        const char* entry;
        const char* description;
        const char* progress;
        SkinHowToUnlockPage::Layout layout;
    };
    // The progress follows from that run: one game played of 30, a best score of 42, a best row of
    // 7 swishes, and 8 owned skins of 15. Tennis and brain show no progress, and brain does not
    // give its condition away.
    const Case cases[] = {
        {"BallsSubpage/red", "Play 30 games", "(1/30)", SkinHowToUnlockPage::Layout::TryButtons},
        {"BallsSubpage/bowling", "Score 150 points in one game", "Best: 42", SkinHowToUnlockPage::Layout::TryButtons},
        {"BallsSubpage/pink", "Make 10 swishes in a row", "Best: 7", SkinHowToUnlockPage::Layout::TryButtons},
        {"BallsSubpage/tennis", "Watch a video to unlock", "", SkinHowToUnlockPage::Layout::TwoButtons},
        {"BallsSubpage/beachball", "Unlock 15 skins", "(8/15)", SkinHowToUnlockPage::Layout::TryButtons},
        {"BallsSubpage/brain", "Keep playing to find out!", "", SkinHowToUnlockPage::Layout::OneButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // The skin's name is what follows the slash: in "BallsSubpage/red" the slash is at 12, so
        // substr(13) gives "red". The state is read before the press, to be compared afterwards.
        State before = Skin::Get(std::string(c.entry).substr(std::string(c.entry).find('/') + 1)).GetState();
        Press(LISTS + c.entry);
        ASSERT_TRUE(SkinHowToUnlockPage::i->IsVisible());
        EXPECT_EQ(TextOf("MenuPage/SkinHowToUnlockPage/Card/Description"), c.description);
        EXPECT_EQ(TextOf("MenuPage/SkinHowToUnlockPage/Card/Progression"), c.progress);
        EXPECT_EQ(int(SkinHowToUnlockPage::i->CurrentLayout()), int(c.layout));
        EXPECT_EQ(int(SkinHowToUnlockPage::i->GetCurrentSkin()->GetState()), int(before));  // a look changes nothing
        // Each layout has its own group of buttons with its own Close, so the path depends on the
        // layout the case expects.
        Press("MenuPage/SkinHowToUnlockPage/Card/" +
              std::string(c.layout == SkinHowToUnlockPage::Layout::OneButton    ? "OneButton"
                          : c.layout == SkinHowToUnlockPage::Layout::TwoButtons ? "TwoButtons"
                                                                                : "TryButtons") +
              "/Close");
        EXPECT_FALSE(SkinHowToUnlockPage::i->IsVisible());
    }
    // The mystery skin: a question mark and no picture, in the list and on its page.
    EXPECT_TRUE(Drawn(LISTS + "BallsSubpage/brain/Mystery"));
    EXPECT_FALSE(Drawn(LISTS + "BallsSubpage/brain/Picture0"));
    Press(LISTS + "BallsSubpage/brain");
    EXPECT_TRUE(Drawn("MenuPage/SkinHowToUnlockPage/Card/BallMystery"));
    EXPECT_FALSE(Drawn("MenuPage/SkinHowToUnlockPage/Card/Ball"));
}

TEST_F(SkinsScenario, TryingASkinLastsOneRun) {
    OpenSkinsPage();
    Press(LISTS + "BallsSubpage/bowling");
    // The outcome must be set before Try is pressed, since that press starts the video.
    Calyx::SetNextVideoOutcome(true);
    int newGames = game.Count(Neuron::Event::NewGame);
    Press("MenuPage/SkinHowToUnlockPage/Card/TryButtons/Try");
    // The new game starts some ticks after the press, once the video is over, so the test waits
    // for the event count to rise above the one read before.
    ASSERT_TRUE(game.TickUntil([&] { return game.Count(Neuron::Event::NewGame) > newGames; }, 600));
    game.Tick();
    EXPECT_FALSE(SkinsPage::i->IsVisible());
    EXPECT_EQ(App::GetState(), App::State::WaitForStart);
    EXPECT_EQ(BodyPicture(), "skins/bowling");  // the run's ball wears it
    EXPECT_EQ(LogoPicture(), "ball");           // the menu keeps the selected one
    EXPECT_EQ(int(Of("bowling")), int(State::Locked));
    // During a trial RealSkin remembers the selected skin that the trial covers.
    EXPECT_EQ(SkinHowToUnlockPage::i->RealSkin(), &Skin::Get("normal"));

    // The run ends; the menu comes back with the main page; the next run
    // gives the selected ball back.
    game.Tap();
    game.Tick();
    game.PutBall({Bobble::i->transform().position().x, -8}, {0, -5});
    ASSERT_TRUE(game.TickUntil([] { return App::GetState() == App::State::GameOver; }, 60));
    game.DeclineContinue();
    ASSERT_TRUE(game.TickUntil([] { return App::GetState() == App::State::Menu; }, 300));
    EXPECT_TRUE(MainMenuPage::i->IsVisible());
    // The trial outlasts the return to the menu; it is the next press of Play that ends it and
    // clears RealSkin.
    EXPECT_EQ(BodyPicture(), "skins/bowling");
    game.PressPlay();
    EXPECT_EQ(BodyPicture(), "ball");
    EXPECT_EQ(SkinHowToUnlockPage::i->RealSkin(), nullptr);
}

TEST_F(SkinsScenario, AnUnfinishedVideoTriesNothing) {
    OpenSkinsPage();
    Press(LISTS + "BallsSubpage/bowling");
    Calyx::SetNextVideoOutcome(false);
    int newGames = game.Count(Neuron::Event::NewGame);
    Press("MenuPage/SkinHowToUnlockPage/Card/TryButtons/Try");
    // Waits for the full 600, the limit within which a finished video must start its run, so that
    // a late start would still be noticed.
    game.Tick(600);
    EXPECT_EQ(game.Count(Neuron::Event::NewGame), newGames);
    EXPECT_EQ(BodyPicture(), "ball");
    EXPECT_EQ(SkinHowToUnlockPage::i->RealSkin(), nullptr);
}

TEST_F(SkinsScenario, HoldingAnOwnedSkinShowsItsUnlockedPageAgain) {
    OpenSkinsPage();
    // Holds the pointer on the middle of an entry for the given frames. The last tick handles the
    // release, so the checks after a hold also cover what the release does.
    auto hold = [&](const std::string& path, int frames) {
        engine::Vec2 at = GameObject::Find(path)->GetComponent<engine::UiRect>()->ScreenCenter();
        engine::Input::QueuePointer(engine::PointerAction::Down, at);
        game.Tick(frames);
        engine::Input::QueuePointer(engine::PointerAction::Up, at);
        game.Tick();
    };
    hold(LISTS + "BallsSubpage/red", 45);  // a locked one: nothing
    EXPECT_FALSE(SkinUnlockedPage::i->IsVisible());
    // Releasing a locked entry can count as a press and open its explanation, which must not be in
    // the way of the next hold.
    SkinHowToUnlockPage::i->Hide();
    hold(LISTS + "BallsSubpage/normal", 20);  // too short
    EXPECT_FALSE(SkinUnlockedPage::i->IsVisible());
    hold(LISTS + "BallsSubpage/normal", 45);
    ASSERT_TRUE(SkinUnlockedPage::i->IsVisible());
    EXPECT_EQ(SkinUnlockedPage::i->ShownSkin(), &Skin::Get("normal"));
    EXPECT_EQ(TextOf("MenuPage/SkinUnlockedPage/Card/Description"), "Available from the start");
}

// A flame has no picture to compare, so the trial is followed through the colour of the fire.
TEST_F(SkinsScenario, TryingAFlameColoursTheFireForOneRun) {
    // Taken by value before the trial, so it still holds the own colour after the fire has
    // changed.
    const engine::Color own = Fever::i->GetColor();
    OpenSkinsPage();
    Press("MenuPage/SkinsPage/FLAMESTab");
    Press(LISTS + "FeversSubpage/PurpleFever");
    Calyx::SetNextVideoOutcome(true);
    int newGames = game.Count(Neuron::Event::NewGame);
    Press("MenuPage/SkinHowToUnlockPage/Card/TryButtons/Try");
    ASSERT_TRUE(game.TickUntil([&] { return game.Count(Neuron::Event::NewGame) > newGames; }, 600));
    // The tried flame replaces red, green and blue but keeps the fire's own alpha.
    EXPECT_EQ(Fever::i->GetColor(), engine::Color(0.7f, 0.35f, 1, own.a));
    // Hiding the skins page while it is closed leaves new marks alone.
    Skin::Get("green").SetState(State::New);
    // Hide normally turns New into Unlocked, as the first scenario shows. Starting the trial has
    // already closed the page, so this second Hide must do nothing.
    SkinsPage::i->Hide();
    EXPECT_EQ(int(Of("green")), int(State::New));
    game.Tap();
    game.Tick();
    game.PutBall({Bobble::i->transform().position().x, -8}, {0, -5});
    ASSERT_TRUE(game.TickUntil([] { return App::GetState() == App::State::GameOver; }, 60));
    game.DeclineContinue();
    game.PressPlay();
    EXPECT_EQ(Fever::i->GetColor(), own);  // the flame's own colours again
}
