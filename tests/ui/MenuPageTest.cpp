/*
 * Checks the main menu around a run: what it shows at launch, how it leaves when play is pressed,
 * how it slides back afterwards and whether its score lines match the stored records. The tests
 * call Launch themselves, because some must write records to the store before the game exists.
 * PlayRun then takes the game from the menu through a scored run and back to the menu, so it can
 * be called several times in a row to see the records change.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/store/Store.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "publisher/Calyx.h"
#include "run/Bobble.h"
#include "tests/helpers/GameHarness.h"
#include "ui/GamePage.h"
#include "ui/MainMenuPage.h"
#include "ui/MenuPage.h"

using E = Neuron::Event;
using engine::GameObject;

namespace {

class MenuScenario : public ::testing::Test {
protected:
    // Not done in the constructor, so that a test can fill the store first; anything that uses
    // game or a page must come after it.
    void Launch() {
        game = std::make_unique<GameHarness>(7, GameHarness::FlatWideStaticHoops());
        game->Tick();  // the menu's first frame
    }
    // 0 is the resting place; negative values lie to its left.
    float MenuX() const { return MenuPage::i->gameObject().GetComponent<engine::UiRect>()->anchoredPosition.x; }
    // Reads the raw text, colour tags included. The name must be that of an object with a UiText
    // directly under MainMenuPage.
    std::string Line(const char* name) const {
        return GameObject::Find(std::string("MenuPage/MainMenuPage/") + name)->GetComponent<engine::UiText>()->text;
    }
    // A run that passes `swishes` hoops cleanly, then falls and is not continued.
    void PlayRun(int swishes) {
        game->PressPlay();
        game->Tap();
        game->Tick();
        // Clean passes in a row are worth 2, 3 and so on, so 2 swishes score 5 and 1 scores 2.
        for (int k = 0; k < swishes; ++k) ASSERT_TRUE(game->Drop());
        game->PutBall({Bobble::i->transform().position().x, -8}, {0, -5});
        ASSERT_TRUE(game->TickUntil([] { return App::GetState() == App::State::GameOver; }, 60));
        // The offer has to be declined for the run to end; the menu is then back at once, which is
        // why no Tick comes before the check.
        game->DeclineContinue();
        ASSERT_EQ(App::GetState(), App::State::Menu);
    }
    std::unique_ptr<GameHarness> game;
};

TEST_F(MenuScenario, AtLaunchTheMainMenuIsShownInPlaceWithItsScoreLines) {
    Launch();
    EXPECT_TRUE(MenuPage::i->IsVisible());
    EXPECT_TRUE(MainMenuPage::i->IsVisible());
    EXPECT_FALSE(MenuPage::i->IsSliding());
    EXPECT_EQ(MenuX(), 0);
    // The labels in capitals; the best score in green.
    EXPECT_EQ(Line("BestScore"), "BEST: <color=#008000>0</color>");
    EXPECT_EQ(Line("LastScore"), "LAST: 0");
    EXPECT_TRUE(Calyx::IsCrossPromoShown());
    EXPECT_TRUE(Calyx::IsGDPRBannerShown());
}

TEST_F(MenuScenario, StoredRecordsAreOnTheScoreLinesFromTheFirstFrame) {
    // Must be written before Launch, as the lines are expected to be right from the menu's first
    // frame.
    engine::Store::Current().SetInt("Best Score", 31);
    engine::Store::Current().SetInt("Last Score", 12);
    Launch();
    EXPECT_EQ(Line("BestScore"), "BEST: <color=#008000>31</color>");
    EXPECT_EQ(Line("LastScore"), "LAST: 12");
}

TEST_F(MenuScenario, PlayHidesTheMenuAndItsCrossPromotion) {
    Launch();
    game->PressPlay();
    EXPECT_EQ(game->Count(E::NewGame), 1);
    EXPECT_EQ(game->events.back().challenge, nullptr);  // an endless run
    EXPECT_FALSE(MenuPage::i->IsVisible());
    EXPECT_FALSE(MainMenuPage::i->IsVisible());
    EXPECT_FALSE(Calyx::IsCrossPromoShown());
    EXPECT_TRUE(GamePage::i->IsVisible());
}

// The first step covers 10/60 of the way, from -2000 to about -1666.7. At that steady pace the
// menu would arrive in six steps; the 60 to 70 frames expected below mean that it slows down as it
// nears its place.
TEST_F(MenuScenario, BackFromARunTheMenuSlidesInFromTheLeftWithTheMainMenu) {
    Launch();
    PlayRun(0);
    EXPECT_TRUE(MenuPage::i->IsVisible());
    EXPECT_TRUE(MainMenuPage::i->IsVisible());  // remembered when the run began
    EXPECT_TRUE(Calyx::IsCrossPromoShown());
    // Placed at -2000 and moved once in the frame of the return.
    EXPECT_NEAR(MenuX(), -2000 * (1 - 10 / 60.0f), 0.05f);
    int frames = 0;
    float last = MenuX();
    // The limit of 200 ends the loop if the slide never finishes, and the upper bound on frames
    // then fails.
    while (MenuPage::i->IsSliding() && frames < 200) {
        game->Tick();
        ++frames;
        // Every frame must bring the menu further right, so it may neither stall nor swing back on
        // the way.
        EXPECT_GT(MenuX(), last);
        last = MenuX();
    }
    EXPECT_EQ(MenuX(), 0);  // comes to rest exactly in place
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 70);
}

TEST_F(MenuScenario, TheScoreLinesFollowTheRecords) {
    Launch();
    PlayRun(2);  // 2 + 3
    EXPECT_EQ(Line("BestScore"), "BEST: <color=#008000>5</color>");
    EXPECT_EQ(Line("LastScore"), "LAST: 5");
    // A new run starts its chain over, so one swish gives 2: the last score drops to it while the
    // best stays at 5.
    PlayRun(1);
    EXPECT_EQ(Line("BestScore"), "BEST: <color=#008000>5</color>");
    EXPECT_EQ(Line("LastScore"), "LAST: 2");
}

}  // namespace

namespace {

// The score lines sit on a nearly opaque card that holds their whole text, so
// a hoop or rail of the world behind the menu never shows through them, even
// with a long record.
TEST_F(MenuScenario, TheScoreLinesSitOnACardThatHoldsThem) {
    engine::Store::Current().SetInt("Best Score", 999999);
    engine::Store::Current().SetInt("Last Score", 999999);
    Launch();
    GameObject* card = GameObject::Find("MenuPage/MainMenuPage/ScoreCard");
    ASSERT_NE(card, nullptr);
    EXPECT_GE(card->GetComponent<engine::UiImage>()->color.a, 0.8f);
    engine::Rect area = card->GetComponent<engine::UiRect>()->ScreenRect();
    for (const char* name : {"BestScore", "LastScore"}) {
        SCOPED_TRACE(name);
        GameObject* line = GameObject::Find(std::string("MenuPage/MainMenuPage/") + name);
        auto& text = *line->GetComponent<engine::UiText>();
        engine::Rect box = line->GetComponent<engine::UiRect>()->ScreenRect();
        float scale = box.w / line->GetComponent<engine::UiRect>()->rect().w;  // pixels per canvas unit
        const engine::TextLayout& laid = text.Layout();
        // A wrapped text would be narrower and could pass the width checks below without fitting
        // on one line.
        EXPECT_EQ(laid.lineCount, 1);
        float width = laid.width * scale, height = laid.height * scale;
        // The text itself is measured, not its box, and is taken to be centred in it. With a
        // centre at 270 and a width of 150, the card must reach from 195 or less to 345 or more.
        float cx = box.x + box.w / 2, cy = box.y + box.h / 2;
        EXPECT_LE(area.x, cx - width / 2);
        EXPECT_GE(area.x + area.w, cx + width / 2);
        EXPECT_LE(area.y, cy - height / 2);
        EXPECT_GE(area.y + area.h, cy + height / 2);
    }
}

}  // namespace
