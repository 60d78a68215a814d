/*
 * Plays whole runs through a GameHarness and checks what the game page shows, sounds and does at
 * each turn: the first press, swish chains, failures, finished challenges and pauses. The
 * fixture's helpers bring the game to a given point with presses, a placed ball and ticks. The
 * tests then compare App's state, the events the harness recorded, sound play counts and the
 * pages' visibility. A press made with Tap takes effect in the Tick that follows, so the two go
 * together and the checks come after the Tick.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Challenge.h"
#include "core/Translator.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/anim/ObjectAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/UiText.h"
#include "run/Bobble.h"
#include "tests/helpers/GameHarness.h"
#include "ui/ContinuePage.h"
#include "ui/GamePage.h"
#include "ui/MenuPage.h"
#include "ui/PausePage.h"
#include "ui/TutorialPage.h"

using E = Neuron::Event;
using engine::Color;
using engine::GameObject;

namespace {

// gtest builds a new fixture for each test, so the harness, its recorded events and the run start
// over each time. Helpers that use ASSERT must return void, and a failed ASSERT leaves only the
// helper, not the test that called it.
class GamePageScenario : public ::testing::Test {
protected:
    GamePageScenario() : game(7, GameHarness::FlatWideStaticHoops()) {}

    // Play only leads to WaitForStart; the tap, taken up in the Tick, is what moves the state on
    // to Playing.
    void StartRun() {
        game.PressPlay();
        game.Tap();
        game.Tick();
        ASSERT_EQ(App::GetState(), App::State::Playing);
    }
    // Puts the ball on its way into the ground and runs until the run fails.
    void Crash() {
        // The ball keeps its x and gets no sideways speed, so it goes straight down from -8 at 5
        // per second.
        game.PutBall({Bobble::i->transform().position().x, -8}, {0, -5});
        ASSERT_TRUE(game.TickUntil([] { return App::GetState() == App::State::GameOver; }, 60));
    }
    long FrameOfLast(E e) const {
        // Searched from the newest event backwards, so the first match is the latest one; -1 means
        // the event was not raised at all.
        for (auto it = game.events.rbegin(); it != game.events.rend(); ++it)
            if (it->event == e) return it->frame;
        return -1;
    }
    // A missing object or audio source gives -1 rather than 0, so a mistyped path fails even where
    // the test expects no plays yet.
    int PlaysOf(const char* path) const {
        GameObject* o = GameObject::FindIncludingInactive(path);
        auto* source = o ? o->GetComponent<engine::AudioSource>() : nullptr;
        return source ? source->playCount() : -1;
    }
    // Runs until the menu is back; the frames this took.
    long FramesUntilMenu(long maxFrames) {
        long frames = 0;
        // The limit keeps a run that never returns from hanging the test. Callers pass 400 and
        // allow at most 121 or 181 frames, so running into the limit fails their upper bound, and
        // a menu that is already back gives 0 and fails the lower one.
        while (App::GetState() != App::State::Menu && frames < maxFrames) {
            game.Tick();
            ++frames;
        }
        return frames;
    }
    // A challenge made here rather than read from the definition file.
    Challenge& MakeChallenge(bool hasContinue) {
        // The name, the continue flag and the single hoop are all set before EndConstruction, so
        // the challenge is complete when construction ends. Callers tick once more before they
        // start it.
        game.runtime.BeginConstruction();
        auto& c = GameObject::Create("Challenge 99")->AddComponent<Challenge>();
        c.completeName = "Challenge 99";
        c.hasContinue = hasContinue;
        AbstractHoop hoop;
        hoop.distance = 12;
        c.AddHoop(std::move(hoop));
        game.runtime.EndConstruction();
        return c;
    }

    GameHarness game;
};

TEST_F(GamePageScenario, TheFirstPressStartsTheRunAndFlapsInTheSameFrame) {
    game.PressPlay();
    EXPECT_EQ(App::GetState(), App::State::WaitForStart);  // the play press is not also the start
    EXPECT_TRUE(GamePage::i->IsVisible());
    EXPECT_FALSE(MenuPage::i->IsVisible());
    EXPECT_FALSE(GamePage::i->IsPauseButtonShown());
    EXPECT_EQ(PlaysOf("GamePage"), 1);  // the whistle
    // Counted after the play press, so the checks below measure only what the taps add.
    int flaps = game.FlapSounds();

    game.Tap();
    game.Tick();
    EXPECT_EQ(App::GetState(), App::State::Playing);
    EXPECT_EQ(game.Count(E::StartGame), 1);
    // Equality with the current frame count shows that the start was raised in the Tick just made,
    // the one that also flapped.
    EXPECT_EQ(FrameOfLast(E::StartGame), long(game.runtime.clock.frameCount));
    EXPECT_EQ(game.FlapSounds(), flaps + 1);
    EXPECT_GT(Bobble::i->Body()->velocity().y, 0);
    EXPECT_TRUE(GamePage::i->IsPauseButtonShown());

    // With the run under way a press only flaps: the start count stays at 1 while the flaps go
    // from one to two above the base.
    game.Tap();
    game.Tick();
    EXPECT_EQ(game.Count(E::StartGame), 1);
    EXPECT_EQ(game.FlapSounds(), flaps + 2);
}

TEST_F(GamePageScenario, SwishChainsAreAnnouncedInTheirColoursWithTheirSounds) {
    StartRun();
    auto* text = GameObject::Find("GamePage/EventText")->GetComponent<engine::UiText>();
    auto* popIn = text->gameObject().GetComponent<engine::ObjectAnimation>();
    // The expected word goes through the same translation and capitals as the page's text, so the
    // test does not depend on one language's wording.
    const std::string swish = UpperCase(Translator::Translate("swish!"));
    struct Step {
        float offset;
        int swishValue;
        std::string shown;
        Color color;
        // These are running totals, not plays per pass. X4 and X5 both play Level 4 and its extra,
        // so those columns read 1 after the third pass and 2 after the fourth, while Level 2 and
        // Level 3 stay at 1.
        int level2, level3, level4, extra;  // plays of each sound so far
    };
    const Color green{0, 0.4f, 0, 1}, amber{0.6f, 0.4f, 0, 1}, rust{0.6f, 0.2f, 0, 1};
    // The rows are one continuous chain and must stay in this order: clean passes are worth 2, 3,
    // 4 and 5 in turn, and the pass at offset 0.8 falls back to 1 and leaves the last announcement
    // standing.
    const Step steps[] = {
        {0, 2, swish + "\nX2", green, 1, 0, 0, 0},
        {0, 3, swish + "\nX3", amber, 1, 1, 0, 0},
        {0, 4, swish + "\nX4", rust, 1, 1, 1, 1},
        {0, 5, swish + "\nX5", rust, 1, 1, 2, 2},
        {0.8f, 1, swish + "\nX5", rust, 1, 1, 2, 2},  // a rim pass: nothing new
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.swishValue);
        ASSERT_TRUE(game.Drop(s.offset));
        EXPECT_EQ(game.Passes().back(), s.swishValue);
        EXPECT_EQ(text->text, s.shown);
        EXPECT_EQ(text->color.r, s.color.r);
        EXPECT_EQ(text->color.g, s.color.g);
        EXPECT_EQ(text->color.b, s.color.b);
        EXPECT_EQ(PlaysOf("GamePage/SwishSounds/Level 2"), s.level2);
        EXPECT_EQ(PlaysOf("GamePage/SwishSounds/Level 3"), s.level3);
        EXPECT_EQ(PlaysOf("GamePage/SwishSounds/Level 4"), s.level4);
        EXPECT_EQ(PlaysOf("GamePage/SwishSounds/Level 4 Extra"), s.extra);
    }
    // Each announcement restarts the pop-in; it has been running since the x5.
    EXPECT_GT(popIn->time(), 0);
    // The rim pass broke the chain, so this clean one announces afresh, and a time under 0.2 shows
    // the pop-in began again.
    ASSERT_TRUE(game.Drop());
    EXPECT_LT(popIn->time(), 0.2f);
}

TEST_F(GamePageScenario, ChangedChainColoursAreUsedFromTheNextPass) {
    StartRun();
    // Index 0 is the colour of the X2 announcement, which is the one the first clean pass brings
    // up.
    GamePage::i->ChangexXColor(0, {0, 0, 0, 1});
    ASSERT_TRUE(game.Drop());
    auto* text = GameObject::Find("GamePage/EventText")->GetComponent<engine::UiText>();
    EXPECT_EQ(text->color, (Color{0, 0, 0, 1}));
}

TEST_F(GamePageScenario, ADeclinedOfferReturnsToTheMenuWithinTheFailure) {
    StartRun();
    ASSERT_TRUE(game.Drop());
    Crash();
    EXPECT_EQ(game.events.back().type, GameOverType::CanContinue);
    EXPECT_FALSE(GamePage::i->IsPauseButtonShown());
    // A press after the failure does nothing on the game page.
    int flaps = game.FlapSounds();
    game.Tap();
    game.Tick();
    EXPECT_EQ(game.FlapSounds(), flaps);
    EXPECT_EQ(App::GetState(), App::State::GameOver);

    game.DeclineContinue();
    // Guards the index below: with fewer than two events the unsigned size() - 2 would wrap around
    // to a huge number.
    ASSERT_GE(game.events.size(), 2u);
    const auto& fail = game.events[game.events.size() - 2];
    const auto& back = game.events.back();
    EXPECT_EQ(fail.event, E::GameOver);
    EXPECT_EQ(fail.type, GameOverType::Fail);
    EXPECT_EQ(back.event, E::BackToMenu);
    // Declining raises the final failure and the return to the menu in one frame, without the
    // two-second wait that other failures have.
    EXPECT_EQ(back.frame, fail.frame);
    EXPECT_EQ(App::GetState(), App::State::Menu);
    EXPECT_FALSE(GamePage::i->IsVisible());
}

TEST_F(GamePageScenario, ARunAlreadyContinuedReturnsTwoSecondsAfterItFails) {
    StartRun();
    Crash();
    // The offer's page comes up some frames after the failure, so it is waited for before the
    // video's result is handed to it.
    ASSERT_TRUE(game.TickUntil([] { return ContinuePage::i->IsVisible(); }, 90));
    ContinuePage::i->RewardedVideoClosed(true);  // the video was watched to its end
    EXPECT_EQ(App::GetState(), App::State::WaitForStart);
    EXPECT_TRUE(GamePage::i->IsPauseButtonShown());  // already while waiting for the press
    game.Tap();
    game.Tick();
    ASSERT_EQ(App::GetState(), App::State::Playing);
    Crash();
    // The second failure of the same run is final at once; no further continue is offered.
    ASSERT_EQ(game.events.back().type, GameOverType::Fail);
    long frames = FramesUntilMenu(400);
    // Two seconds at 60 frames each make 120; the one extra frame leaves room for where in a frame
    // the wait begins and ends.
    EXPECT_GE(frames, 120);
    EXPECT_LE(frames, 121);
}

TEST_F(GamePageScenario, AChallengeWithoutContinueReturnsTwoSecondsAfterItFails) {
    Challenge& challenge = MakeChallenge(false);
    game.Tick();
    Neuron::NewGame(&challenge);
    EXPECT_FALSE(TutorialPage::i->IsVisible());  // never over a challenge
    game.Tap();
    game.Tick();
    ASSERT_EQ(App::GetState(), App::State::Playing);
    Crash();
    // With hasContinue false even the first failure is final, so no offer has to be declined
    // before the menu returns.
    ASSERT_EQ(game.events.back().type, GameOverType::Fail);
    long frames = FramesUntilMenu(400);
    EXPECT_GE(frames, 120);
    EXPECT_LE(frames, 121);
}

TEST_F(GamePageScenario, ACompletedChallengeReturnsThreeSecondsLater) {
    Challenge& challenge = MakeChallenge(true);
    game.Tick();
    Neuron::NewGame(&challenge);
    game.Tap();
    game.Tick();
    Neuron::GameOver(GameOverType::Success);  // what the finish line raises
    auto* text = GameObject::Find("GamePage/EventText")->GetComponent<engine::UiText>();
    EXPECT_EQ(text->text, UpperCase(Translator::Translate("CHALLENGE COMPLETE!")));
    long frames = FramesUntilMenu(400);
    // Three seconds at 60 frames each make 180, again with one frame of room.
    EXPECT_GE(frames, 180);
    EXPECT_LE(frames, 181);
}

TEST_F(GamePageScenario, ThePauseButtonPausesAndAPressOnThePauseResumes) {
    StartRun();
    ASSERT_TRUE(game.Click("GamePage/PauseButton"));
    game.Tick();
    EXPECT_EQ(App::GetState(), App::State::Pause);
    EXPECT_TRUE(PausePage::i->IsVisible());
    EXPECT_FALSE(GamePage::i->IsPauseButtonShown());
    EXPECT_FALSE(Bobble::i->Body()->isDynamic());

    // Counted while paused, so the flap of resuming is the first one added and the next tap's flap
    // the second.
    int flaps = game.FlapSounds();
    game.Tap();
    game.Tick();
    EXPECT_EQ(App::GetState(), App::State::Playing);
    EXPECT_FALSE(PausePage::i->IsVisible());
    EXPECT_TRUE(GamePage::i->IsPauseButtonShown());
    EXPECT_EQ(game.FlapSounds(), flaps + 1);  // the ball flaps once as it resumes
    game.Tap();
    game.Tick();
    EXPECT_EQ(game.FlapSounds(), flaps + 2);
}

TEST_F(GamePageScenario, LosingFocusOrEscapePausesOnlyWhileTheBallIsInPlay) {
    game.PressPlay();
    // Both reach the game in the same Tick, while it still waits for the first press, and neither
    // may raise a Pause.
    engine::Input::QueueFocus(false);
    engine::Input::QueueKey("Escape");
    game.Tick();
    EXPECT_EQ(game.Count(E::Pause), 0);  // nothing moves before the first press

    game.Tap();
    game.Tick();
    engine::Input::QueueFocus(false);
    game.Tick();
    EXPECT_EQ(App::GetState(), App::State::Pause);
    EXPECT_TRUE(PausePage::i->IsVisible());
    game.Tap();
    game.Tick();
    ASSERT_EQ(App::GetState(), App::State::Playing);

    engine::Input::QueueKey("Escape");
    game.Tick();
    EXPECT_EQ(App::GetState(), App::State::Pause);
    // One pause came from the lost focus and one from Escape, each ended or checked on its own.
    EXPECT_EQ(game.Count(E::Pause), 2);
    engine::Input::QueueKey("Escape");  // already paused: not paused again
    game.Tick();
    EXPECT_EQ(game.Count(E::Pause), 2);
}

}  // namespace

namespace {

// A chain's announcement does not stay on the failure it ended with, whether
// the failure may be continued or not.
TEST_F(GamePageScenario, AFailureTakesTheChainsAnnouncementAway) {
    // The order matters: the second round continues the run that the first one left failed.
    for (bool continued : {false, true}) {
        SCOPED_TRACE(continued ? "after a continue" : "first failure");
        if (!continued) {
            StartRun();
        } else {
            // Continuing only leads back to waiting, so a tap and a tick are needed before the
            // ball is in play again.
            Neuron::Continue();
            game.Tap();
            game.Tick();
        }
        ASSERT_TRUE(game.Drop());
        ASSERT_TRUE(game.Drop());
        // Without this check, the empty text after the crash would prove nothing.
        ASSERT_FALSE(GamePage::i->eventText->text.empty()) << "the chain is announced";
        Crash();
        EXPECT_TRUE(GamePage::i->eventText->text.empty());
        game.Tick(30);
        EXPECT_TRUE(GamePage::i->eventText->text.empty()) << "and does not come back while the failure shows";
    }
}

}  // namespace
