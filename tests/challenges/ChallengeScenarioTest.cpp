// Challenges as a player meets them: the menu's button, the list, a level's
// description, the run and its end, through the real widgets.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "challenges/ChallengeDescriptionPage.h"
#include "challenges/ChallengeParser.h"
#include "challenges/ChallengesPage.h"
#include "challenges/FinishLine.h"
#include "core/Challenge.h"
#include "core/Data.h"
#include "engine/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Store.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "run/Bobble.h"
#include "run/Stats.h"
#include "tests/helpers/GameHarness.h"
#include "ui/ChallengesMenuButton.h"
#include "ui/GamePage.h"
#include "ui/MainMenuPage.h"
#include "ui/MenuPage.h"

namespace {

constexpr const char* LIST_BUTTON = "MenuPage/MainMenuPage/Challenges";

class ChallengeScenario : public ::testing::Test {
protected:
    // A fresh save, with these values in it before the game starts.
    static void FreshSave(std::initializer_list<std::pair<const char*, int>> values = {}) {
        engine::Store::Use(std::make_unique<engine::MemoryStore>());
        for (const auto& [key, value] : values) engine::Store::Current().SetInt(key, value);
    }
    static bool AtRest() { return MenuPage::i && MenuPage::i->IsVisible() && !MenuPage::i->IsSliding(); }
    static engine::UiText& Text(const std::string& path) {
        return *engine::GameObject::Find(path)->GetComponent<engine::UiText>();
    }
    // Starts the level from the list as a player does; returns once it waits for the first press.
    void Open(GameHarness& game, int level) {
        ASSERT_TRUE(game.TickUntil(AtRest, 240));
        if (!ChallengesPage::i->IsVisible()) {
            ASSERT_TRUE(game.Click(LIST_BUTTON));
            game.Tick();
        }
        ASSERT_TRUE(game.Click("MenuPage/ChallengesPage/Holder/Levels/" + std::to_string(level)));
        game.Tick();
    }
    void Start(GameHarness& game) {
        ASSERT_TRUE(game.Click("MenuPage/ChallengeDescriptionPage/Panel/Play"));
        game.Tick();
        ASSERT_EQ(App::GetState(), App::State::WaitForStart);
        game.Tap();
        game.Tick();
        ASSERT_EQ(App::GetState(), App::State::Playing);
    }
};

TEST_F(ChallengeScenario, MenuListLevelStartWinAndBackToTheList) {
    FreshSave();
    GameHarness game(3);
    ASSERT_TRUE(game.TickUntil(AtRest, 240));
    auto* menuBar = engine::GameObject::Find(LIST_BUTTON + std::string("/Bar/Fill"))->GetComponent<engine::UiImage>();
    EXPECT_FALSE(menuBar->enabled());  // nothing won yet

    Open(game, 2);
    EXPECT_EQ(Text("MenuPage/ChallengesPage/Progression/Amount").text, "0 / 120");
    EXPECT_FALSE(MainMenuPage::i->IsVisible());
    EXPECT_TRUE(ChallengesPage::i->IsVisible());
    ASSERT_TRUE(ChallengeDescriptionPage::i->IsVisible());
    EXPECT_EQ(Text("MenuPage/ChallengeDescriptionPage/Panel/Title").text, "CHALLENGE 2");
    EXPECT_EQ(Text("MenuPage/ChallengeDescriptionPage/Panel/Description").text, "Only swishes!");
    EXPECT_EQ(ChallengeDescriptionPage::i->PlayText(), "START");
    Start(game);
    ASSERT_EQ(game.events.front().challenge, Challenge::Find(2));  // the NewGame of the level
    EXPECT_EQ(Data::LoadInt("Challenge 2", -9), 0);                // tried

    // Four clean drops, then the finish line.
    for (int k = 0; k < 4; ++k) ASSERT_TRUE(game.Drop(0)) << "hoop " << k + 1;
    engine::Vec3 finish = FinishLine::i->transform().position();
    game.PutBall({finish.x - 1.5f, 0}, {4, 4});
    ASSERT_TRUE(game.TickUntil([] { return App::GetState() == App::State::GameOver; }, 120));
    EXPECT_EQ(game.events.back().type, GameOverType::Success);
    EXPECT_EQ(Text("GamePage/EventText").text, "CHALLENGE COMPLETE!");
    EXPECT_EQ(Text("GamePage/EventText").color, (engine::Color{0, 0.67f, 1, 1}));
    EXPECT_EQ(game.PlaysOf("success"), 1);
    game.Tick(13);  // the confetti follows, a burst every 0.2 s
    int bursting = 0;
    for (auto* burst : FinishLine::i->particles) bursting += burst->IsAlive();
    EXPECT_EQ(bursting, 1);
    EXPECT_EQ(Data::LoadInt("Challenge 2", -9), 1);

    // Back in the list after 3 s: no description, the level in its won look, the bar moved.
    ASSERT_TRUE(game.TickUntil(AtRest, 400));
    EXPECT_TRUE(ChallengesPage::i->IsVisible());
    EXPECT_FALSE(ChallengeDescriptionPage::i->IsVisible());
    EXPECT_TRUE(Challenge::Find(2)->HasCompletedLook());
    EXPECT_FALSE(Challenge::Find(3)->HasCompletedLook());
    EXPECT_EQ(Text("MenuPage/ChallengesPage/Progression/Amount").text, "1 / 120");
    ASSERT_TRUE(game.Click("MenuPage/ChallengesPage/Back"));
    game.Tick();
    EXPECT_TRUE(MainMenuPage::i->IsVisible());
    EXPECT_TRUE(menuBar->enabled());
    EXPECT_FLOAT_EQ(menuBar->fillAmount, 1.0f / 120);
}

TEST_F(ChallengeScenario, AFailedLevelComesBackWithRetry) {
    FreshSave();
    GameHarness game(3);
    Open(game, 9);  // no swish allowed
    Start(game);
    ASSERT_TRUE(game.Drop(0));  // a swish: the level is lost at that pass
    ASSERT_EQ(App::GetState(), App::State::GameOver);
    EXPECT_EQ(game.events.back().type, GameOverType::Fail);
    EXPECT_EQ(FinishLine::i->GetSwishes(), 0);  // taken back
    ASSERT_TRUE(game.TickUntil(AtRest, 400));
    ASSERT_TRUE(ChallengeDescriptionPage::i->IsVisible());
    EXPECT_EQ(ChallengeDescriptionPage::i->PlayText(), "RETRY");
    int newGames = game.Count(Neuron::Event::NewGame);
    Start(game);
    EXPECT_EQ(game.Count(Neuron::Event::NewGame), newGames + 1);
    EXPECT_EQ(game.events[size_t(game.events.size() - 2)].challenge, Challenge::Find(9));
}

TEST_F(ChallengeScenario, CancelThenAnotherLevelShowsStart) {
    FreshSave();
    GameHarness game(3);
    Open(game, 4);
    EXPECT_EQ(ChallengeDescriptionPage::i->PlayText(), "START");
    ASSERT_TRUE(game.Click("MenuPage/ChallengeDescriptionPage/Panel/Cancel"));
    game.Tick();
    EXPECT_FALSE(ChallengeDescriptionPage::i->IsVisible());
    Open(game, 5);
    EXPECT_EQ(ChallengeDescriptionPage::i->PlayText(), "START");
    EXPECT_EQ(Text("MenuPage/ChallengeDescriptionPage/Panel/Title").text, "CHALLENGE 5");
}

TEST_F(ChallengeScenario, ThePinCountsEveryLevelAfterTheThirdGameAndOnlyNewOnesLater) {
    struct Case {
        const char* name;
        int gamesPlayed;
        bool announcedBefore;
        int unannouncedLevels;  // of the sixty, levels 1.. stay unknown
        bool pin;
        int count;
    };
    const Case cases[] = {
        {"two games: not yet", 2, false, 60, false, 0},
        {"the third game: every level", 3, false, 60, true, 60},
        {"announced, then two levels added", 10, true, 2, true, 2},
        {"announced, nothing new", 10, true, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshSave({{"Games Played", c.gamesPlayed}});
        if (c.announcedBefore) engine::Store::Current().SetInt("Announced Challenges", 1);
        for (int n = c.unannouncedLevels + 1; n <= 60; ++n)
            engine::Store::Current().SetInt(("Challenge " + std::to_string(n)).c_str(), -1);
        GameHarness game(3);
        ASSERT_TRUE(game.TickUntil(AtRest, 240));
        EXPECT_EQ(ChallengesMenuButton::i->PinShown(), c.pin);
        if (c.pin) EXPECT_EQ(Text(LIST_BUTTON + std::string("/Pin/Count")).text, std::to_string(c.count));
        EXPECT_EQ(Data::HasKey("Announced Challenges"), c.announcedBefore || c.gamesPlayed >= 3);
        // Opening the list tells the player about them all.
        ASSERT_TRUE(game.Click(LIST_BUTTON));
        game.Tick();
        EXPECT_FALSE(ChallengesMenuButton::i->PinShown());
        EXPECT_TRUE(Challenge::Find(1)->HasBeenAnounced());
        EXPECT_EQ(Data::LoadInt("Mirror Announced", 0), 1);
    }
}

TEST_F(ChallengeScenario, TheMirrorSwitchFlipsTheListLikeACard) {
    FreshSave({{"Challenge 1", 2}, {"Challenge 2", 1}});  // 1 won mirrored, 2 won normal
    GameHarness game(3);
    ASSERT_TRUE(game.TickUntil(AtRest, 240));
    ASSERT_TRUE(game.Click(LIST_BUTTON));
    game.Tick();
    engine::GameObject& holder = *engine::GameObject::Find("MenuPage/ChallengesPage/Holder");
    auto scale = [&] { return holder.transform().localScale.x; };
    EXPECT_FALSE(Challenge::Find(1)->HasCompletedLook());
    EXPECT_TRUE(Challenge::Find(2)->HasCompletedLook());

    ASSERT_TRUE(game.Click("MenuPage/ChallengesPage/MirrorTab"));
    game.Tick(4);  // 4/60 s at 4 a second: not yet edge-on, the looks are the normal list's
    EXPECT_TRUE(ChallengesPage::IsMirror());
    EXPECT_NEAR(scale(), 1 - 4 * 4 / 60.0f, 0.02f);
    EXPECT_TRUE(Challenge::Find(2)->HasCompletedLook());
    game.Tick(12);  // past edge-on (a quarter of a second in): the mirrored list's looks
    EXPECT_LT(scale(), 0);
    EXPECT_TRUE(Challenge::Find(1)->HasCompletedLook());
    EXPECT_FALSE(Challenge::Find(2)->HasCompletedLook());
    // Back before the flip ends: it turns round from where it is.
    float at = scale();
    ASSERT_TRUE(game.Click("MenuPage/ChallengesPage/NormalTab"));
    game.Tick();
    EXPECT_GT(scale(), at);
    ASSERT_TRUE(game.TickUntil([&] { return !ChallengesPage::i->IsFlipping(); }, 60));
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_TRUE(Challenge::Find(2)->HasCompletedLook());
    // Normal again while normal: nothing.
    ASSERT_TRUE(game.Click("MenuPage/ChallengesPage/NormalTab"));
    game.Tick();
    EXPECT_FALSE(ChallengesPage::i->IsFlipping());
    // A full flip takes half a second and stays drawn mirror-inverted.
    ASSERT_TRUE(game.Click("MenuPage/ChallengesPage/MirrorTab"));
    game.Tick(31);
    EXPECT_FLOAT_EQ(scale(), -1);
    EXPECT_FALSE(ChallengesPage::i->IsFlipping());
}

}  // namespace

namespace {

// A level file of our own: five flat rings of width 1, with these settings
// and these extra elements in the first hoop.
class OwnLevel {
public:
    OwnLevel(const std::string& settings, const std::string& firstHoop = "") {
        // Tests run side by side in their own processes: a file each.
        path_ = ::testing::TempDir() + "skyloop-level-" + std::to_string(getpid()) + ".xml";
        std::string hoops;
        for (int k = 0; k < 5; ++k)
            hoops += "<hoop value=\"static\"><width value=\"1\"/>" + (k == 0 ? firstHoop : std::string()) + "</hoop>";
        std::ofstream(path_) << "<levels><challenge><saveID value=\"1\"/>" << settings << hoops << "</challenge></levels>";
        ChallengeParser::UseFile(path_);
    }
    ~OwnLevel() { ChallengeParser::UseFile(""); }

private:
    std::string path_;
};

TEST_F(ChallengeScenario, SwishConditionsEndTheRunAtThePassOrTouchWhereTheyCanNoLongerBeMet) {
    struct Case {
        const char* name;
        std::string settings;
        std::string drops;  // s: a clean drop, p: a drop that touches the rim first
        int endsAt;         // the drop that ends the run (1-based), 0 when none does
        int swishes, touches;  // counted when it ends (or after the last drop)
    };
    const Case cases[] = {
        {"exactly 2: the third swish", "<winSwishes value=\"=2\"/>", "sss", 3, 2, 0},
        {"at least 3 of 5: a third touch", "<winSwishes value=\">3\"/>", "sppp", 4, 1, 2},
        {"at least 0: touches never end it", "<winSwishes value=\">0\"/>", "ppppp", 0, 0, 5},
        {"exactly 0: the first swish", "<winSwishes value=\"=0\"/>", "ps", 2, 0, 1},
        {"only swishes: the first touch", "<winSwishes value=\">5\"/>", "ssp", 3, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshSave();
        OwnLevel level(c.settings);
        GameHarness game(3);
        Open(game, 1);
        Start(game);
        int ended = 0;
        for (size_t k = 0; k < c.drops.size() && !ended; ++k) {
            game.Drop(c.drops[k] == 's' ? 0.0f : 0.75f);
            if (App::GetState() != App::State::Playing) ended = int(k) + 1;
        }
        EXPECT_EQ(ended, c.endsAt);
        if (ended) EXPECT_EQ(game.events.back().type, GameOverType::Fail);
        EXPECT_EQ(FinishLine::i->GetSwishes(), c.swishes);
        EXPECT_EQ(FinishLine::i->GetNotSwishes(), c.touches);
    }
}

TEST_F(ChallengeScenario, AContinueIsOfferedOnlyWhenTheLevelAllowsItAndOnlyOnce) {
    struct Case {
        const char* name;
        bool allowed;
        int passesFirst;  // hoops passed before the ball drops to the ground
        GameOverType first, afterContinue;
    };
    const Case cases[] = {
        {"not allowed", false, 1, GameOverType::Fail, GameOverType::Fail},
        {"allowed", true, 1, GameOverType::CanContinue, GameOverType::Fail},
        {"allowed, but every hoop is behind", true, 5, GameOverType::Fail, GameOverType::Fail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshSave();
        OwnLevel level(c.allowed ? "<continue value=\"true\"/>" : "");
        GameHarness game(3);
        Open(game, 1);
        Start(game);
        for (int k = 0; k < c.passesFirst; ++k) ASSERT_TRUE(game.Drop(0));
        EXPECT_EQ(FinishLine::i->GetGameOverType(), c.first);
        Neuron::Continue();  // what a watched video raises
        EXPECT_EQ(FinishLine::i->GetGameOverType(), c.afterContinue);
    }
}

TEST_F(ChallengeScenario, APassedHoopAppliesItsChangesInFileOrderUntilTheNextGame) {
    FreshSave();
    OwnLevel level("<gravity value=\"-35\"/><timeScale value=\"1.1\"/>",
                   "<gravity value=\"-20\"/><flapForce value=\"15\"/><gravity value=\"-30\"/>"
                   "<scrollSpeed value=\"6\"/><timeScale value=\"1.5\"/>");
    GameHarness game(3);
    Open(game, 1);
    Start(game);
    Challenge& c = *Challenge::Find(1);
    EXPECT_FLOAT_EQ(engine::PhysicsWorld::Current().GetGravity().y, -35);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.1f);
    ASSERT_TRUE(game.Drop(0));
    EXPECT_FLOAT_EQ(c.gravity, -30);  // the later of the two
    EXPECT_FLOAT_EQ(engine::PhysicsWorld::Current().GetGravity().y, -30);
    EXPECT_FLOAT_EQ(c.flapForce, 15);
    EXPECT_FLOAT_EQ(c.scrollSpeed, 6);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.5f);
    // The next flap uses them.
    game.Tap();
    game.Tick();
    EXPECT_FLOAT_EQ(Bobble::i->Body()->velocity().x, 6);
    EXPECT_NEAR(Bobble::i->Body()->velocity().y, 15, 1);
    // A new game brings the level's own values back.
    Neuron::GameOver(GameOverType::Fail);
    Neuron::NewGame(&c);
    EXPECT_FLOAT_EQ(c.gravity, -35);
    EXPECT_FLOAT_EQ(c.flapForce, 12);
    EXPECT_FLOAT_EQ(c.scrollSpeed, 4);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.1f);
}

}  // namespace
