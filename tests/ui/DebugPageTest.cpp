/*
 * Drives the debug page inside a whole simulated game: the tests click its buttons and type into
 * its fields by object path, tick some frames, then read what changed in the camera, the skins,
 * the challenges and the texts of a run. Launch has to come first, since it builds the harness
 * that the other helpers use. Open goes from the main menu to the page. StartRun closes the page
 * and begins a run, and FailAndReturn ends that run on the menu, so Open can follow again and a
 * test can check several runs in one game.
 */
#include <gtest/gtest.h>

#include <memory>

#include "challenges/ChallengesPage.h"
#include "core/App.h"
#include "core/Challenge.h"
#include "engine/store/Store.h"
#include "effects/Negative.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"
#include "run/Bobble.h"
#include "run/Fever.h"
#include "run/GameCamera.h"
#include "skins/Skin.h"
#include "skins/SkinSprite.h"
#include "skins/SkinUnlockedPage.h"
#include "tests/helpers/GameHarness.h"
#include "ui/ChallengesMenuButton.h"
#include "ui/DebugPage.h"
#include "ui/GamePage.h"
#include "ui/MainMenuPage.h"
#include "ui/MenuPage.h"
#include "ui/ScorePage.h"

using engine::Color;
using engine::GameObject;

namespace {

// Ends in a slash so that a button's or field's name can be appended directly.
constexpr const char* PAGE = "Interface/DebugPage/";

// The tolerance is smaller than one step of an eight-bit channel (1/255, about 0.004), so it
// absorbs float rounding but still fails on a hex digit that is off by one.
void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-3f);
    EXPECT_NEAR(actual.g, expected.g, 1e-3f);
    EXPECT_NEAR(actual.b, expected.b, 1e-3f);
    EXPECT_NEAR(actual.a, expected.a, 1e-3f);
}

class DebugPageTest : public ::testing::Test {
protected:
    // `development`: launched with --debug (the cohort launcher is skipped here).
    void Launch(bool development = true) {
        game = std::make_unique<GameHarness>(5, GameHarness::FlatWideStaticHoops());
        // Set after the harness has built the game but before its first frame, so the first Tick
        // already runs with the chosen build.
        App::i->debug = development;
        game->Tick();
        MainMenuPage::i->Show();  // the menu hears of the build when it is shown
        game->Tick();
    }
    void Open() {
        // This matters on a second Open, where FailAndReturn has stopped at the first frame of the
        // menu state and the page may still be moving.
        game->TickUntil([] { return !MenuPage::i->IsSliding(); }, 240);
        // Skins the run earned are announced one after another.
        for (int k = 0; k < 20 && SkinUnlockedPage::i->IsVisible(); ++k) {
            // Two frames after each Hide let the next announcement come up before the loop looks
            // again; the limit of 20 keeps a page that stays visible from hanging the test.
            SkinUnlockedPage::i->Hide();
            game->Tick(2);
        }
        Click("Interface/MenuPage/MainMenuPage/DebugButton");
        game->Tick(3);
        ASSERT_TRUE(DebugPage::i->IsVisible());
    }
    void Click(const std::string& path) {
        // ASSERT macros need a void function and leave only that function, so after a failed click
        // the calling test goes on. The path in the message tells which click it was.
        ASSERT_TRUE(game->Click(path)) << path;
        game->Tick();
    }
    // Types into a field as a player would: a click to focus it, the text, Enter.
    void Type(const std::string& field, const std::string& text) {
        Click(std::string(PAGE) + field);
        auto* input = GameObject::Find(std::string(PAGE) + field)->GetComponent<engine::UiInputField>();
        // One Backspace for each character already there, because the typed text would otherwise
        // join the old one. The loop compares with the field's present size, so it counts on the
        // queued edits being applied in the Tick below and not while queueing.
        for (size_t k = 0; k < input->text().size(); ++k) engine::TextInput::QueueEdit(engine::TextEdit::Backspace);
        engine::TextInput::QueueText(text);
        engine::TextInput::QueueEdit(engine::TextEdit::Submit);
        game->Tick();
    }
    void Toggle(const std::string& name) { Click(std::string(PAGE) + name); }
    // The page must be closed first to reach the menu's play button; PressPlay then sets up the
    // run and the tap sets the ball going.
    void StartRun() {
        Click(std::string(PAGE) + "Close");
        game->PressPlay();
        game->Tap();
        game->Tick();
    }
    void FailAndReturn() {
        // Keeps the ball's own x and puts it low with a downward speed, so the run fails without
        // depending on where the hoops are.
        game->PutBall({Bobble::i->transform().position().x, -8}, {0, -5});
        ASSERT_TRUE(game->TickUntil([] { return App::GetState() == App::State::GameOver; }, 120));
        game->DeclineContinue();
        ASSERT_TRUE(game->TickUntil([] { return App::GetState() == App::State::Menu; }, 300));
    }
    static engine::Camera& Camera() { return *GameCamera::i->GetCamera(); }
    static bool ScoreShown() { return ScorePage::i->score->gameObject().activeSelf(); }
    // Gives the name of the first ball picture, or an empty string when there is no picture list
    // or it has no entries.
    static std::string BallPicture() {
        auto* pictures = SkinSprite::PicturesOf(Skin::SkinType::Ball);
        return pictures && !pictures->empty() ? pictures->front().name : "";
    }

    std::unique_ptr<GameHarness> game;
};

// Show is called directly as well, so the page itself has to refuse in a normal build and not
// merely have its button switched off. The button object exists in both builds; just its
// blocksRaycasts differs.
TEST_F(DebugPageTest, OnlyADevelopmentBuildOffersAndShowsThePage) {
    for (bool development : {false, true}) {
        SCOPED_TRACE(development);
        Launch(development);
        auto* opener = GameObject::Find("Interface/MenuPage/MainMenuPage/DebugButton");
        ASSERT_NE(opener, nullptr);
        EXPECT_EQ(opener->GetComponent<engine::UiGroup>()->blocksRaycasts, development);
        DebugPage::i->Show();
        game->Tick(10);
        EXPECT_EQ(DebugPage::i->IsVisible(), development);
        EXPECT_FLOAT_EQ(DebugPage::i->group()->alpha, development ? 1 : 0);
        // Without this the next Launch would build its new harness while the old one is still
        // alive, since the assignment destroys the old object last.
        game.reset();
    }
}

TEST_F(DebugPageTest, VisibilitySwitchesHideThePauseButtonTheScoreAndTheSwishTexts) {
    Launch();
    Open();
    Toggle("PauseVisibility");
    Toggle("SwishVisibility");
    EXPECT_TRUE(*DebugPage::dontShowPause);
    EXPECT_TRUE(*DebugPage::dontShowSwish);
    EXPECT_FALSE(*DebugPage::dontShowScore);
    StartRun();
    EXPECT_FALSE(GamePage::i->IsPauseButtonShown());
    // A marker text: an announcement from the two drops would overwrite it.
    GamePage::i->eventText->text = "before";
    ASSERT_TRUE(game->Drop());
    ASSERT_TRUE(game->Drop());  // a chain of two: no announcement while hidden
    EXPECT_EQ(GamePage::i->eventText->text, "before");
    FailAndReturn();
    EXPECT_FALSE(ScoreShown());  // the failure's cross replaced it

    // The second round turns the pause button back on and hides the score instead. The swish
    // switch keeps its setting from the first round.
    Open();
    Toggle("PauseVisibility");
    Toggle("ScoreVisibility");
    EXPECT_FALSE(*DebugPage::dontShowPause);
    EXPECT_TRUE(*DebugPage::dontShowScore);
    StartRun();
    EXPECT_TRUE(GamePage::i->IsPauseButtonShown());
    EXPECT_FALSE(ScoreShown()) << "showing the score page leaves the score as it was";
    FailAndReturn();
    Open();
    Toggle("ScoreVisibility");
    StartRun();
    EXPECT_TRUE(ScoreShown());
}

TEST_F(DebugPageTest, ColourFieldsTakeSixHexDigitsAndRefuseOtherText) {
    Launch();
    Open();
    // Each row carries a function to read its colour, so the value is fetched after the text was
    // typed. For 336699 the channels are 51, 102 and 153 out of 255, which gives 0.2, 0.4 and 0.6.
    struct Case {
        const char* field;
        std::string text;
        std::function<Color()> read;
        Color expected;
    } cases[] = {
        {"BackgroundColor", "ff0000", [] { return Camera().backgroundColor; }, {1, 0, 0, 1}},
        {"BackgroundColor", "ff", [] { return Camera().backgroundColor; }, {1, 0, 0, 1}},  // padded with 0
        {"BackgroundColor", "336699", [] { return Camera().backgroundColor; }, {0.2f, 0.4f, 0.6f, 1}},
        {"X2Color", "0000ff", [] { return GamePage::i->GetxXColor(0); }, {0, 0, 1, 1}},
        {"X3Color", "00ff00", [] { return GamePage::i->GetxXColor(1); }, {0, 1, 0, 1}},
        {"X4Color", "ffffff", [] { return GamePage::i->GetxXColor(2); }, {1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        Type(c.field, c.text);
        ExpectColor(c.read(), c.expected);
    }
    Color fever = Fever::i->GetColor();
    Type("FeverColor", "00ff00");
    // Six digits hold no alpha, so the fever colour has to keep the one it had before.
    ExpectColor(Fever::i->GetColor(), {0, 1, 0, fever.a});

    Color before = Camera().backgroundColor;
    // Refused text must leave the colour as it was and report the reason both through LastStatus
    // and in the status text on the page.
    Type("BackgroundColor", "zz");
    ExpectColor(Camera().backgroundColor, before);
    EXPECT_NE(DebugPage::i->LastStatus().find("is no colour"), std::string::npos) << DebugPage::i->LastStatus();
    EXPECT_NE(DebugPage::i->status->text.find("is no colour"), std::string::npos);
}

TEST_F(DebugPageTest, TheNegativeSwitchInvertsTheWorldAndTheInterfaceTogether) {
    Launch();
    Open();
    for (bool on : {true, false}) {
        Toggle("NegativeMode");
        EXPECT_EQ(Negative::i->IsOn(), on);
        EXPECT_EQ(Camera().filterOverlay, on);  // the interface is drawn through the camera
    }
}

TEST_F(DebugPageTest, TheBlackAndYellowDesignAndBackAgain) {
    Launch();
    Open();
    Color sky = Camera().backgroundColor;
    auto* pauseIcon = DebugPage::i->pauseIcon;
    ASSERT_NE(pauseIcon, nullptr);
    ASSERT_FALSE(DebugPage::i->ground.empty());
    // Copies, not references: the switch recolours these same objects, and the old values are
    // needed to check the way back.
    Color pause = pauseIcon->color, ground = DebugPage::i->ground.front()->color;
    std::string selectedBall = BallPicture();

    Toggle("BlackAndYellowMode");
    EXPECT_TRUE(*DebugPage::isBlackAndYellow);
    ExpectColor(Camera().backgroundColor, {1, 0.98f, 0, 1});
    ExpectColor(pauseIcon->color, {0.67f, 0.08f, 1, 1});
    // Alpha 0: the design makes the ground tiles invisible, not just another colour.
    for (auto* tile : DebugPage::i->ground) ExpectColor(tile->color, {0.67f, 0.08f, 1, 0});
    EXPECT_FALSE(GameObject::FindIncludingInactive("Background")->activeSelf());
    EXPECT_EQ(BallPicture(), "blackyellow/ball");
    EXPECT_EQ(SkinSprite::PicturesOf(Skin::SkinType::Hoop)->at(2).name, "blackyellow/net");
    EXPECT_EQ(Bobble::i->gameObject().GetComponentInChildren<SkinSprite>() != nullptr, true);

    // The swish texts take the design's colours, and a long chain drops its "x".
    StartRun();
    // The first drop of the run already counts as a chain of two and each row adds one drop, so
    // the rows must stay in rising order without gaps.
    struct Row {
        int chain;
        std::string suffix;
        Color color;
    } rows[] = {{2, "\nX2", {0, 0, 0, 1}}, {3, "\nX3", {0, 1, 0.44f, 1}}, {4, "\n4", {0.67f, 0.08f, 1, 1}}};
    for (const auto& r : rows) {
        ASSERT_TRUE(game->Drop());
        const std::string& text = GamePage::i->eventText->text;
        // Compares just the end of the text, after the line break. The text must be at least as
        // long as the suffix for the subtraction to hold.
        EXPECT_EQ(text.substr(text.size() - r.suffix.size()), r.suffix) << r.chain;
        ExpectColor(GamePage::i->eventText->color, r.color);
    }
    FailAndReturn();

    Open();
    Toggle("BlackAndYellowMode");
    EXPECT_FALSE(*DebugPage::isBlackAndYellow) << DebugPage::i->LastStatus();
    ExpectColor(Camera().backgroundColor, sky);
    ExpectColor(pauseIcon->color, pause);
    // All tiles are compared with the colour saved from the first one, so the test expects them to
    // share one colour.
    for (auto* tile : DebugPage::i->ground) ExpectColor(tile->color, ground);
    EXPECT_TRUE(GameObject::FindIncludingInactive("Background")->activeSelf());
    EXPECT_EQ(BallPicture(), selectedBall);
    StartRun();
    ASSERT_TRUE(game->Drop());
    // Index 0 belongs to a chain of two, as the X2Color field above also shows: the chain's
    // ordinary colour is back.
    ExpectColor(GamePage::i->eventText->color, GamePage::i->GetxXColor(0));
}

// No colours have been put aside at this point, so a restore that ran anyway would write values
// that were never saved. The alpha check catches tiles left transparent.
TEST_F(DebugPageTest, SwitchingTheDesignOffBeforeItWasOnLeavesTheColoursAlone) {
    Launch();
    Color sky = Camera().backgroundColor;
    DebugPage::i->DisableBlackAndYellowDesign();
    ExpectColor(Camera().backgroundColor, sky);
    EXPECT_GT(DebugPage::i->ground.front()->color.a, 0.0f);
}

TEST_F(DebugPageTest, UnlockingSkinsByNameAndAllAtOnce) {
    Launch();
    Open();
    Skin& watermelon = Skin::Get("watermelon");
    ASSERT_FALSE(watermelon.IsOwned());
    Type("SkinName", "watermelon");
    EXPECT_EQ(watermelon.GetState(), Skin::State::New);  // announced
    game->Tick(5);
    EXPECT_TRUE(SkinUnlockedPage::i->IsVisible());
    // Closed here so that the last check of the test can tell a new announcement from this one.
    SkinUnlockedPage::i->Hide();

    Type("SkinName", "no such skin");
    EXPECT_NE(DebugPage::i->LastStatus().find("no skin named"), std::string::npos);

    Click(std::string(PAGE) + "UnlockAllSkins");
    game->Tick(5);
    for (const auto& [name, skin] : Skin::Enumerate()) EXPECT_TRUE(skin->IsOwned()) << name;
    EXPECT_FALSE(SkinUnlockedPage::i->IsVisible()) << "unlocking them all is silent";
}

TEST_F(DebugPageTest, UnlockingAChallengeByNumberAndAllButTheFirst) {
    Launch();
    Open();
    // The test uses challenges 1, 2 and 3 by number and needs others beside them.
    ASSERT_GT(Challenge::GetCount(), 3);
    // The return type is spelled out because a deduced one would drop the reference and ask for a
    // copy of the challenge.
    auto level = [](int n) -> Challenge& { return Challenge::Get("Challenge " + std::to_string(n)); };
    auto bar = [] { return ChallengesMenuButton::i->progressionBar; };

    Type("ChallengeNumber", "3");
    EXPECT_TRUE(level(3).IsComplete());
    EXPECT_TRUE(level(3).IsMirrorComplete());
    // The stored value is checked too, so the unlock is written to the store and not just held in
    // the object.
    EXPECT_EQ(engine::Store::Current().GetInt(level(3).saveID), Challenge::BOTH_COMPLETE);
    EXPECT_FALSE(level(2).IsComplete());
    EXPECT_FALSE(ChallengesPage::IsMirror()) << "the list ends on its normal side";
    EXPECT_TRUE(bar()->enabled());
    float oneLevel = bar()->fillAmount;
    // Each challenge counts twice, once normal and once mirrored. With 10 challenges, one finished
    // in both ways fills 2 / 20 = 0.1 of the bar.
    EXPECT_NEAR(oneLevel, 2.0f / float(2 * Challenge::GetCount()), 1e-4f);

    // A number no level bears changes nothing, the list's side included.
    ChallengesPage::i->ShowSubpage("Mirror");
    // The list was put on its mirror side first, because a successful unlock ends on the normal
    // side; a refused number that still switched it would show here.
    Type("ChallengeNumber", "999");
    EXPECT_NE(DebugPage::i->LastStatus().find("no challenge 999"), std::string::npos);
    EXPECT_TRUE(ChallengesPage::IsMirror());
    ChallengesPage::i->ShowSubpage("Normal");

    // Challenge 1 keeps its state in both lists: here done in the normal list only.
    level(1).CompleteIn(false);
    Click(std::string(PAGE) + "UnlockAllChallenges");
    for (const auto& [name, challenge] : Challenge::Enumerate()) {
        // The first challenge is left out here since the button must not touch it; its two halves
        // are checked after the loop.
        if (challenge == &level(1)) continue;
        EXPECT_TRUE(challenge->IsComplete()) << name;
        EXPECT_TRUE(challenge->IsMirrorComplete()) << name;
    }
    EXPECT_TRUE(level(1).IsComplete());
    EXPECT_FALSE(level(1).IsMirrorComplete());
    // Just the mirrored half of challenge 1 is missing: with 10 challenges that is 19 / 20 = 0.95.
    EXPECT_NEAR(bar()->fillAmount, 1 - 1.0f / float(2 * Challenge::GetCount()), 1e-4f);
}

}  // namespace
