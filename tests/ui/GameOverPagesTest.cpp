/*
 * Plays the end of a run in a simulated game: the failure, the cross in place of the score, the
 * offer to go on for a watched video, the return to the menu and the celebration of a new best.
 * The shared fixture holds one harness, whose recorded events carry a type and a frame, so delays
 * are checked as differences between frame numbers. StartPlaying comes before a drop or a failure,
 * and WaitForChoice before a press meant to count on the offer. Further fixtures build on it to
 * repeat a test with parameters or to render the screens into pictures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "core/Challenge.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/anim/ObjectAnimation.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "publisher/Calyx.h"
#include "publisher/RewardedVideoCard.h"
#include "records/GameCenterButton.h"
#include "run/Bobble.h"
#include "run/HoopSpawner.h"
#include "run/Stats.h"
#include "tests/helpers/GameHarness.h"
#include "ui/BestScoreAnimation.h"
#include "ui/ContinuePage.h"
#include "core/ProgressionBar.h"
#include "ui/ScorePage.h"

using engine::Vec2;
using E = Neuron::Event;

namespace {

constexpr int SECOND = 60;  // frames

class GameOverPages : public ::testing::Test {
protected:
    GameOverPages() : game(7, GameHarness::FlatWideStaticHoops()) {}
    // Runs once for each test suite, and the fixtures derived from this one are suites of their
    // own; the check keeps the clips from being loaded again in the same process.
    static void SetUpTestSuite() {
        if (!engine::AudioClips::Has("fail")) engine::AudioClips::LoadAll(engine::AudioClips::DefaultDirectory());
    }

    // Goes through both steps of a start: the play button leads to WaitForStart, and the tap after
    // it to Playing.
    void StartPlaying() {
        game.PressPlay();
        ASSERT_EQ(App::GetState(), App::State::WaitForStart);
        game.Tap();
        game.Tick();
        ASSERT_EQ(App::GetState(), App::State::Playing);
    }
    void PutBall(Vec2 at, Vec2 velocity) { game.PutBall(at, velocity); }
    bool Drop(float offset = 0) { return game.Drop(offset); }
    // Throws the ball onto the ground just before the current hoop; returns the frame of the GameOver.
    long FailOnTheGround() {
        float x = HoopSpawner::i->GetCurrentHoop()->GetX() - 2;
        // Counted beforehand because a run may fail twice; waiting for a higher count ignores the
        // GameOver of the first failure.
        int before = game.Count(E::GameOver);
        PutBall({x, -8}, {0, -5});
        // EXPECT and not ASSERT, as ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(game.TickUntil([&] { return game.Count(E::GameOver) > before; }, SECOND));
        return LastFrameOf(E::GameOver);
    }
    // Searches from the newest event backwards and gives -1 when the event has not happened.
    long LastFrameOf(E e) const {
        for (auto it = game.events.rbegin(); it != game.events.rend(); ++it)
            if (it->event == e) return it->frame;
        return -1;
    }
    long Frame() const { return long(game.runtime.clock.frameCount); }
    bool OfferShown() const { return ContinuePage::i->IsVisible(); }
    // Waits for the offer; returns the frame it came up in.
    long WaitForOffer() {
        EXPECT_TRUE(game.TickUntil([&] { return OfferShown(); }, 2 * SECOND));
        return Frame();
    }
    // Waits for the offer and for the moments after it when a press is not yet a choice.
    void WaitForChoice() {
        // A press during the grace is swallowed and starts the grace again, so a test that wants
        // its click to count has to wait here first.
        WaitForOffer();
        EXPECT_TRUE(game.TickUntil([] { return !ContinuePage::i->InGrace(); }, 2 * SECOND));
    }
    // The types in the order they came. A declined offer reads CanContinue, then Fail, so one
    // failure can leave two GameOver events.
    std::vector<GameOverType> GameOvers() const {
        std::vector<GameOverType> out;
        for (auto& e : game.events)
            if (e.event == E::GameOver) out.push_back(e.type);
        return out;
    }
    RewardedVideoCard& Card() { return *RewardedVideoCard::current(); }
    engine::AudioSource& CelebrationSound() {
        return *BestScoreAnimation::i->gameObject().GetComponent<engine::AudioSource>();
    }

    GameHarness game;
};

// One run with two failures. The first is answered with a video and continued; the second ends the
// run, because a run gets one continue, and its score of 2 is a new best.
TEST_F(GameOverPages, AWatchedVideoContinuesTheRunAndItsSecondFailureIsCelebratedOnTheMenu) {
    StartPlaying();
    ASSERT_TRUE(Drop());
    ASSERT_EQ(Stats::i->GetScore(), 2);
    // Remembered before the failure, as the place where the ball returns is measured from this
    // hoop.
    float failedHoopX = HoopSpawner::i->GetCurrentHoop()->GetX();
    long failed = FailOnTheGround();
    ASSERT_EQ(GameOvers(), (std::vector<GameOverType>{GameOverType::CanContinue}));

    // The score gives way to the cross with one fail sound.
    EXPECT_TRUE(ScorePage::i->IsCrossShown());
    EXPECT_FALSE(ScorePage::i->IsScoreShown());
    EXPECT_EQ(ScorePage::i->FailSound()->playCount(), 1);

    // The offer comes up one second later, its title popping in.
    long shown = WaitForOffer();
    EXPECT_NEAR(shown - failed, SECOND, 1);
    engine::GameObject* title = ContinuePage::i->secondChance;
    game.Tick();
    float early = title->transform().localScale.x;
    // One frame into the animation the scale must lie strictly between 0 and 1, which shows that
    // the title grows and does not just appear.
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 1);
    game.Tick(SECOND);
    EXPECT_NEAR(title->transform().localScale.x, 1, 0.01f);
    EXPECT_EQ(title->transform().localScale.y, title->transform().localScale.x);

    // The continue button plays a video; the countdown waits for it.
    ASSERT_TRUE(game.Click("ContinuePage/Continue"));
    game.Tick();
    ASSERT_TRUE(Card().IsPlaying());
    EXPECT_TRUE(ContinuePage::i->IsFrozen());
    float left = ContinuePage::i->TimeLeft();
    game.Tick(3 * SECOND);
    // Three seconds of video would have used up half of the six-second countdown if it were not
    // frozen.
    EXPECT_FLOAT_EQ(ContinuePage::i->TimeLeft(), left);
    EXPECT_EQ(game.Count(E::Continue), 0);
    // Watched to its end: the run goes on from nine units before the failed hoop.
    ASSERT_TRUE(game.TickUntil([&] { return game.Count(E::Continue) == 1; }, 3 * SECOND));
    EXPECT_FALSE(OfferShown());
    EXPECT_FALSE(Card().IsPlaying());
    EXPECT_EQ(App::GetState(), App::State::WaitForStart);
    // The ball is placed nine units before the failed hoop and stays there until a tap, which the
    // repeated check a second later confirms.
    EXPECT_FLOAT_EQ(Bobble::i->transform().position().x, failedHoopX - 9);
    EXPECT_TRUE(ScorePage::i->IsScoreShown());
    EXPECT_FALSE(ScorePage::i->IsCrossShown());
    EXPECT_EQ(ScorePage::i->score->text, "2");
    game.Tick(SECOND);
    EXPECT_FLOAT_EQ(Bobble::i->transform().position().x, failedHoopX - 9);  // waits for a press

    game.Tap();
    game.Tick();
    ASSERT_EQ(App::GetState(), App::State::Playing);
    long finalFailure = FailOnTheGround();
    EXPECT_EQ(GameOvers().back(), GameOverType::Fail);  // one continue per run
    EXPECT_EQ(ScorePage::i->FailSound()->playCount(), 2);
    // The celebration is already due at the failure, but it waits for the menu; ShouldPlay is
    // false again once the menu is back.
    EXPECT_TRUE(BestScoreAnimation::i->ShouldPlay());

    // No second offer; the menu comes back two seconds later.
    ASSERT_TRUE(game.TickUntil([&] { return game.Count(E::BackToMenu) == 1; }, 3 * SECOND));
    // 120 frames after the failure, with one frame of tolerance for where in the frame the timer
    // ends.
    EXPECT_NEAR(LastFrameOf(E::BackToMenu) - finalFailure, 2 * SECOND, 1);
    EXPECT_FALSE(OfferShown());
    EXPECT_EQ(App::GetState(), App::State::Menu);

    // The new best is celebrated: banner, sound, then the particles one by one.
    long back = Frame();
    auto& banner = *BestScoreAnimation::i;
    EXPECT_FALSE(banner.ShouldPlay());
    EXPECT_EQ(GameCenterButton::GetScore("Best Score"), 2);
    ASSERT_EQ(banner.particles.size(), 3u);
    auto started = [&](size_t k) { return banner.particles[k]->totalEmitted() > 0; };
    // Stops two frames short of the half second to show that the sound is not early; the wait of
    // at most four frames then has to catch it at about frame 30.
    game.Tick(SECOND / 2 - 2);
    EXPECT_EQ(CelebrationSound().playCount(), 0);
    ASSERT_TRUE(game.TickUntil([&] { return CelebrationSound().playCount() == 1; }, 4));
    EXPECT_NEAR(Frame() - back, SECOND / 2, 1);
    EXPECT_TRUE(banner.gameObject().GetComponent<engine::ObjectAnimation>()->isPlaying());
    EXPECT_TRUE(banner.newDesignAnim->isPlaying());
    EXPECT_EQ(banner.bestScoreText->text, "<color=#ff8800>NEW BEST:</color> 2");
    for (size_t k = 0; k < banner.particles.size(); ++k) {
        // The start times are 0.7, 0.9 and 1.1 seconds after the return, so frames 42, 54 and 66.
        // Rounding keeps a product just below a whole number from losing a frame.
        long expected = back + long(std::lround((0.7 + 0.2 * double(k)) * SECOND));
        ASSERT_TRUE(game.TickUntil([&] { return started(k); }, SECOND)) << "particles " << k;
        EXPECT_NEAR(Frame(), expected, 2) << "particles " << k;
        // While one system starts, the next must still be silent, which proves the order and not
        // just the times.
        if (k + 1 < banner.particles.size()) {
            EXPECT_FALSE(started(k + 1)) << "particles " << k + 1;
        }
    }
    EXPECT_EQ(banner.Celebrations(), 1);
}

TEST_F(GameOverPages, APressOnTheOfferDeclinesAndTheRunClosesWithinThatGameOver) {
    StartPlaying();
    FailOnTheGround();
    WaitForChoice();
    ASSERT_TRUE(game.Click("ContinuePage/NoThanks"));  // a press on the page, not on its button
    game.Tick();
    EXPECT_FALSE(OfferShown());
    EXPECT_EQ(Calyx::VideosShown(), 0);
    // Taking the last two events by iterator needs at least two of them, hence ASSERT.
    ASSERT_GE(game.events.size(), 2u);
    auto fail = game.events.end() - 2, back = game.events.end() - 1;
    EXPECT_EQ(fail->event, E::GameOver);
    EXPECT_EQ(fail->type, GameOverType::Fail);
    EXPECT_EQ(back->event, E::BackToMenu);
    // Declining fails the run and returns to the menu in one and the same frame, with the Fail
    // event before BackToMenu.
    EXPECT_EQ(back->frame, fail->frame);
    EXPECT_EQ(App::GetState(), App::State::Menu);
    // Hidden, the page no longer takes presses: the menu's play button works.
    game.PressPlay();
    EXPECT_EQ(App::GetState(), App::State::WaitForStart);
}

TEST_F(GameOverPages, TheCountdownRunsDownInSixSecondsThroughTheBarColours) {
    // Of the six seconds, three leave a fill of 3 / 6 = 0.5 and five leave 1 / 6. At both points
    // the bar is checked without ending the run.
    StartPlaying();
    FailOnTheGround();
    long shown = WaitForOffer();
    engine::UiImage& fill = *ContinuePage::i->fill;
    game.Tick(3 * SECOND);
    EXPECT_NEAR(fill.fillAmount, 0.5f, 0.01f);
    // The expected colour is sampled at the fill actually reached, so a frame of difference in the
    // countdown does not fail the colour check.
    engine::Color c = ProgressionBar::SampleColor(fill.fillAmount);
    EXPECT_NEAR(fill.color.r, c.r, 1e-5);
    EXPECT_NEAR(fill.color.g, c.g, 1e-5);
    EXPECT_NEAR(fill.color.b, c.b, 1e-5);
    game.Tick(2 * SECOND);
    EXPECT_NEAR(fill.fillAmount, 1.0f / 6, 0.01f);
    EXPECT_LT(fill.color.g, ProgressionBar::colorGradient()[1].g);  // towards orange
    EXPECT_EQ(game.Count(E::BackToMenu), 0);
    ASSERT_TRUE(game.TickUntil([&] { return game.Count(E::BackToMenu) == 1; }, SECOND + 2));
    // The last GameOver is the Fail at the end of the countdown, 360 frames after the offer came
    // up.
    EXPECT_NEAR(LastFrameOf(E::GameOver) - shown, 6 * SECOND, 1);
    EXPECT_EQ(GameOvers(), (std::vector<GameOverType>{GameOverType::CanContinue, GameOverType::Fail}));
    EXPECT_FALSE(OfferShown());
    EXPECT_FALSE(ContinuePage::i->IsCounting());
}

TEST_F(GameOverPages, WithNoVideoThereIsNoOfferAndTheRunFailsTwoSecondsLater) {
    // Set before the failure, which is when the run finds out whether a video can be offered.
    Calyx::SetVideoAvailable(false);
    StartPlaying();
    long failed = FailOnTheGround();
    ASSERT_TRUE(game.TickUntil([&] { return game.Count(E::BackToMenu) == 1; }, 3 * SECOND));
    // The failure itself is still reported as CanContinue; the last GameOver is the Fail that
    // follows it 120 frames later.
    EXPECT_NEAR(LastFrameOf(E::GameOver) - failed, 2 * SECOND, 1);
    EXPECT_EQ(GameOvers(), (std::vector<GameOverType>{GameOverType::CanContinue, GameOverType::Fail}));
    EXPECT_EQ(LastFrameOf(E::BackToMenu), LastFrameOf(E::GameOver));  // no offer was made: at once
    EXPECT_FALSE(OfferShown());
    for (auto& e : game.events) EXPECT_NE(e.event, E::Continue);
}

TEST_F(GameOverPages, AVideoLeftUnfinishedEndsTheRun) {
    enum class How { CloseButton, ScriptedAbort };
    // Both ways run in the same game, the second starting from the menu the first ended on. The
    // events add up across them, so the last GameOver is read and not the whole list.
    for (How how : {How::CloseButton, How::ScriptedAbort}) {
        SCOPED_TRACE(how == How::CloseButton ? "close button" : "scripted abort");
        StartPlaying();
        FailOnTheGround();
        WaitForChoice();
        // Set before the click, since the outcome applies to the next video to be started.
        if (how == How::ScriptedAbort) Calyx::SetNextVideoOutcome(false);
        ASSERT_TRUE(game.Click("ContinuePage/Continue"));
        game.Tick();
        if (how == How::CloseButton) {
            ASSERT_TRUE(Card().IsPlaying());
            game.Tick(SECOND);
            ASSERT_TRUE(game.Click("RewardedVideo/Card/Close"));
        }
        game.Tick();
        EXPECT_FALSE(Card().IsPlaying());
        EXPECT_EQ(GameOvers().back(), GameOverType::Fail);
        EXPECT_EQ(App::GetState(), App::State::Menu);
        EXPECT_FALSE(OfferShown());
        EXPECT_EQ(game.Count(E::Continue), 0);
    }
    // A video that was aborted still counts as shown.
    EXPECT_EQ(Calyx::VideosShown(), 2);
}

TEST_F(GameOverPages, ABestEqualToTheOldOneIsNotCelebratedOneMoreIs) {
    // Gives the record an old best to compare with. The order of the cases matters: a run of 2
    // merely equals it, and the run of 3 then beats it.
    GameCenterButton::i->GetRecord("Best Score").SetScore(2);
    struct Case { std::vector<float> drops; int score; bool celebrated; };
    // A centred drop alone scores 2, while a drop 0.8 off the centre followed by a centred one
    // makes 3.
    for (const Case& c : {Case{{0}, 2, false}, Case{{0.8f, 0}, 3, true}}) {
        SCOPED_TRACE(c.score);
        StartPlaying();
        for (float offset : c.drops) ASSERT_TRUE(Drop(offset));
        ASSERT_EQ(Stats::i->GetScore(), c.score);
        FailOnTheGround();
        WaitForChoice();
        ASSERT_TRUE(game.Click("ContinuePage/NoThanks"));
        game.Tick();
        ASSERT_EQ(App::GetState(), App::State::Menu);
        // The play count runs on through both cases, so just the difference tells whether this
        // return was celebrated. Two seconds are ample for a sound due after half a second.
        int before = CelebrationSound().playCount();
        game.Tick(2 * SECOND);
        EXPECT_EQ(CelebrationSound().playCount() - before, c.celebrated ? 1 : 0);
        EXPECT_EQ(GameCenterButton::GetScore("Best Score"), std::max(2, c.score));
        // Declined, the run returned to the menu inside its failure: the banner still shows the new best.
        if (c.celebrated) {
            EXPECT_EQ(BestScoreAnimation::i->bestScoreText->VisibleText(), "NEW BEST: 3");
        }
    }
}

// The banner grows with its number: up to six digits it stays on one line at
// its full size, inside the pill; a short number gets a short pill.
struct BestShown {
    int best;
    bool widerThanBefore;  // than the pill's old fixed 860 units
};

class NewBestBanner : public GameOverPages, public ::testing::WithParamInterface<BestShown> {};

TEST_P(NewBestBanner, IsSizedToItsNumber) {
    StartPlaying();
    // The run needs a real new best, or the banner would not come up at all; the number it shows
    // is replaced further down.
    ASSERT_TRUE(Drop());
    FailOnTheGround();
    WaitForChoice();
    ASSERT_TRUE(game.Click("ContinuePage/NoThanks"));
    game.Tick();
    ASSERT_EQ(App::GetState(), App::State::Menu);
    GameCenterButton::i->GetRecord("Best Score").SetScore(GetParam().best);  // read as the banner comes up
    game.Tick(SECOND);
    engine::UiText& text = *BestScoreAnimation::i->bestScoreText;
    ASSERT_EQ(text.VisibleText(), "NEW BEST: " + std::to_string(GetParam().best));
    const engine::TextLayout& laid = text.Layout();
    EXPECT_EQ(laid.lineCount, 1);
    // An unchanged font size means that the line fits as it is: a layout that shrank the text to
    // fit would also have one line.
    EXPECT_FLOAT_EQ(laid.fontSize, text.fontSize) << "no need to shrink";
    EXPECT_TRUE(laid.fits());
    float banner = BestScoreAnimation::i->banner->size().x;
    EXPECT_GE(banner - laid.width, 150) << "clear of the pill's round ends and its stars";
    // Compares two truth values, so a long number must give a pill wider than 860 units and a
    // short one must not.
    EXPECT_EQ(banner > 860, GetParam().widerThanBefore) << banner;
}

// The best itself becomes the test's name, as GoogleTest accepts only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(Digits, NewBestBanner,
                         ::testing::Values(BestShown{7, false}, BestShown{5459, true}, BestShown{99999, true},
                                           BestShown{999999, true}),
                         [](const auto& info) { return std::to_string(info.param.best); });

// Both fades take half a second: 15 frames give an alpha near 0.5, and 16 more go one frame past
// the end, where it must be exactly 1 or 0.
TEST_F(GameOverPages, TheScoreFadesInWithTheFirstPressAndOutOnTheWayToTheMenu) {
    engine::UiGroup& group = *ScorePage::i->group();
    game.PressPlay();
    EXPECT_EQ(group.alpha, 0);
    EXPECT_EQ(ScorePage::i->score->text, "0");
    game.Tap();
    game.Tick(SECOND / 4);
    EXPECT_NEAR(group.alpha, 0.5f, 0.05f);
    game.Tick(SECOND / 4 + 1);
    EXPECT_EQ(group.alpha, 1);
    EXPECT_FALSE(group.interactable);  // the game page under it takes every press
    EXPECT_FALSE(group.blocksRaycasts);
    FailOnTheGround();
    WaitForChoice();
    game.Click("ContinuePage/NoThanks");
    game.Tick(SECOND / 4);
    EXPECT_NEAR(group.alpha, 0.5f, 0.05f);
    game.Tick(SECOND / 4 + 1);
    EXPECT_EQ(group.alpha, 0);
}

TEST_F(GameOverPages, AChallengeRunShowsNoScoreButItsFailureStillShowsTheCross) {
    game.Tick();
    Challenge& challenge = engine::GameObject::Create("Challenge 99")->AddComponent<Challenge>();
    challenge.completeName = "Challenge 99";
    // Starts the run with this challenge directly, without the menu's play button; its name has to
    // be set before.
    Neuron::NewGame(&challenge);
    game.Tap();
    game.Tick();
    ASSERT_EQ(App::GetState(), App::State::Playing);
    EXPECT_FALSE(ScorePage::i->IsScoreShown());
    // Uses the ball's own x and not FailOnTheGround, which needs a current hoop.
    PutBall({Bobble::i->transform().position().x, -8}, {0, -5});
    ASSERT_TRUE(game.TickUntil([&] { return game.Count(E::GameOver) == 1; }, SECOND));
    // The first GameOver is already a Fail, so there is no offer to wait for; the three seconds
    // below go well past the moment when one would come up.
    EXPECT_EQ(GameOvers(), (std::vector<GameOverType>{GameOverType::Fail}));  // no continue in this challenge
    EXPECT_TRUE(ScorePage::i->IsCrossShown());
    EXPECT_EQ(ScorePage::i->FailSound()->playCount(), 1);
    game.Tick(3 * SECOND);
    EXPECT_FALSE(OfferShown());
    EXPECT_EQ(CelebrationSound().playCount(), 0);  // challenge runs set no best
}

// A player still tapping for the run when the offer comes up: taps every 0.4 s
// through the failure and for two seconds after it are not a choice, whatever
// they press; the first press after a second of calm is. A tap without a place
// (Space, a controller's A, a script's tap) declines even though it lands on
// CONTINUE; a mouse press there starts the video.
struct KeptTapping {
    const char* name;
    bool aimed;            // a mouse press at the centre, on CONTINUE
    bool startsTheVideo;   // what the press after the calm does
};

class OfferGrace : public GameOverPages, public ::testing::WithParamInterface<KeptTapping> {
protected:
    // The aimed press queues a whole click, down and up, at the middle of the screen, while Tap
    // has no position. The test calls it for the taps during the run and for the deciding press
    // alike.
    void Press() {
        if (GetParam().aimed) {
            Vec2 centre{engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f};
            engine::Input::QueuePointer(engine::PointerAction::Down, centre);
            engine::Input::QueuePointer(engine::PointerAction::Up, centre);
        } else {
            game.Tap();
        }
    }
};

TEST_P(OfferGrace, TapsThatKeepComingAreNotAChoiceAndTheFirstAfterACalmIs) {
    constexpr int RHYTHM = 24;  // 0.4 s
    StartPlaying();
    long nextTap = Frame();
    // Ticks until the condition holds or the frames run out, pressing whenever a tap is due. The
    // next tap is moved on from the last due frame and is shared between the calls, so the beat of
    // 24 frames goes on unbroken from the run into the failure and the offer.
    auto tickTapping = [&](auto until, int maxFrames) {
        for (int i = 0; i < maxFrames && !until(); ++i) {
            if (Frame() >= nextTap) {
                Press();
                nextTap += RHYTHM;
            }
            game.Tick();
        }
        return until();
    };
    // The 49 frames include taps on the 1st, 25th and 49th, so the helper returns right after one
    // and the next is 23 frames away.
    tickTapping([] { return false; }, 2 * RHYTHM + 1);  // just after a tap
    // Thrown faster than in FailOnTheGround so that the failure comes within one beat of the
    // tapping.
    PutBall({HoopSpawner::i->GetCurrentHoop()->GetX() - 2, -8}, {0, -20});
    ASSERT_TRUE(tickTapping([&] { return game.Count(E::GameOver) == 1; }, RHYTHM));
    long failed = Frame();
    // The failure frame plus 120 decides; the 180 frames are just an upper limit. The offer comes
    // up halfway, so the taps go on for about a second on top of it.
    tickTapping([&] { return Frame() >= failed + 2 * SECOND; }, 3 * SECOND);

    ASSERT_TRUE(OfferShown());
    EXPECT_TRUE(ContinuePage::i->InGrace());
    EXPECT_EQ(Calyx::VideosShown(), 0);
    EXPECT_EQ(GameOvers(), (std::vector<GameOverType>{GameOverType::CanContinue}));
    // The countdown ran on meanwhile.
    EXPECT_LT(ContinuePage::i->TimeLeft(), ContinuePage::OFFER_TIME - 0.9f);

    // The due frame is always one beat ahead of the last tap made, so going back one beat gives
    // the frame of that tap. The calm is measured from there and not from the present frame.
    long lastTap = nextTap - RHYTHM;
    game.Tick(int(lastTap + SECOND - Frame()));
    EXPECT_FALSE(ContinuePage::i->InGrace());
    Press();
    game.Tick();
    // The same press after the calm has two outcomes: aimed at the button it starts the video and
    // leaves the run undecided, without a place it declines and the run fails.
    if (GetParam().startsTheVideo) {
        EXPECT_TRUE(Card().IsPlaying());
        EXPECT_EQ(GameOvers(), (std::vector<GameOverType>{GameOverType::CanContinue}));
    } else {
        EXPECT_FALSE(OfferShown());
        EXPECT_EQ(Calyx::VideosShown(), 0);
        EXPECT_EQ(GameOvers(), (std::vector<GameOverType>{GameOverType::CanContinue, GameOverType::Fail}));
    }
}

INSTANTIATE_TEST_SUITE_P(Presses, OfferGrace,
                         ::testing::Values(KeptTapping{"TapsWithoutAPlace", false, false},
                                           KeptTapping{"MousePressesOnContinue", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameOverPages, ButtonsClickedByPathWorkAtOnceAfterTheGraceAndNotDuringIt) {
    StartPlaying();
    FailOnTheGround();
    WaitForOffer();
    // During the grace a click on CONTINUE is swallowed and holds the grace open.
    game.Tick(SECOND / 2);
    ASSERT_TRUE(game.Click("ContinuePage/Continue"));
    game.Tick();
    EXPECT_EQ(Calyx::VideosShown(), 0);
    EXPECT_TRUE(ContinuePage::i->InGrace());
    // Half a second had gone by before the click. Were the grace still counted from the offer, it
    // would be over by this frame, so being in it proves the restart.
    game.Tick(int(ContinuePage::PRESS_GRACE * SECOND) - 2);
    EXPECT_TRUE(ContinuePage::i->InGrace()) << "the press restarted the grace";
    ASSERT_TRUE(game.TickUntil([] { return !ContinuePage::i->InGrace(); }, SECOND));
    ASSERT_TRUE(game.Click("ContinuePage/Continue"));
    game.Tick();
    EXPECT_TRUE(Card().IsPlaying());
    EXPECT_EQ(Calyx::VideosShown(), 1);
}

// The three screens drawn offscreen and kept under test-output/ to be looked at.
class GameOverPagesPictures : public GameOverPages {
protected:
    // Without an OpenGL context the test is skipped and not failed. The renderer joins the runtime
    // as a plain pointer, so the fixture stays its owner.
    void SetUp() override {
        engine::WindowOptions options;
        options.offscreen = true;
        try {
            window = std::make_unique<engine::Window>(options);
            renderer = std::make_unique<engine::GlRenderer>(*window);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no offscreen OpenGL context: " << e.what();
        }
        game.runtime.AddSystem(renderer.get());
    }
    void TearDown() override {
        // Runs after a skip too, when there may be no renderer. It has to be taken out here,
        // because this class's members are destroyed before the harness in the base class, which
        // would be left with a dangling pointer.
        if (renderer) game.runtime.RemoveSystem(renderer.get());
    }
    // Writes the picture beside the resource directory and returns the same image, so the pixel
    // checks look at exactly what was saved.
    engine::Image Save(const std::string& name) {
        engine::Image frame = engine::Screenshot::Capture();
        std::filesystem::path dir = std::filesystem::path(SKYLOOP_RESOURCE_DIR).parent_path() / "test-output";
        std::filesystem::create_directories(dir);
        engine::Screenshot::SavePng(frame, (dir / name).string());
        return frame;
    }
    // Pixels of the window area (x, y, w, h in pixels from the top-left) that match.
    template <class F>
    static int Count(const engine::Image& image, int x0, int y0, int w, int h, F match) {
        // The area is cut to the image, so one that reaches over an edge counts fewer pixels and
        // reads nothing outside.
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(image.height, y0 + h); ++y)
            for (int x = std::max(0, x0); x < std::min(image.width, x0 + w); ++x) n += match(image.At(x, y)) ? 1 : 0;
        return n;
    }

    // Declared before the renderer, which was built on it: members are destroyed in reverse order,
    // so the renderer goes first.
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> renderer;
};

TEST_F(GameOverPagesPictures, FailureCrossOfferAndCelebration) {
    StartPlaying();
    ASSERT_TRUE(Drop());
    FailOnTheGround();
    // Half a second after the failure the cross is there and the offer, due after one second, does
    // not cover it yet.
    game.Tick(SECOND / 2);
    engine::Image cross = Save("failure-cross.png");
    const int w = cross.width, h = cross.height;
    auto red = [](engine::Color c) { return c.r > 0.8f && c.g < 0.35f && c.b < 0.35f; };
    // The checks count pixels in a rough area and ask for a part of them, here 1500 of 120 x 150 =
    // 18000, so small changes of shape or edge smoothing do not fail them.
    EXPECT_GT(Count(cross, w / 2 - 60, 60, 120, 150, red), 1500) << "the red cross hangs at the top";

    WaitForChoice();
    game.Tick(SECOND / 2);
    engine::Image offer = Save("continue-page.png");
    auto green = [](engine::Color c) { return c.g > 0.6f && c.r < 0.35f && c.b < 0.5f; };
    EXPECT_GT(Count(offer, w / 2 - 90, h / 2 - 20, 180, 60, green), 5000) << "the round continue button in the middle";
    auto white = [](engine::Color c) { return c.r > 0.95f && c.g > 0.95f && c.b > 0.95f; };
    // Looks at a band from 12 to 28 percent of the height, across the full width.
    EXPECT_GT(Count(offer, 0, int(h * 0.12f), w, int(h * 0.16f), white), 3000) << "the title";

    game.Click("ContinuePage/NoThanks");
    // 75 frames after declining: the banner starts at 30 and the last particles at about 66, so
    // all of it is in the picture.
    game.Tick(SECOND + SECOND / 4);
    engine::Image best = Save("best-score.png");
    // The banner's orange is ff8800, whose green is 136 / 255 = 0.53, in the middle of the
    // accepted range.
    auto orange = [](engine::Color c) { return c.r > 0.9f && c.g > 0.4f && c.g < 0.65f && c.b < 0.2f; };
    EXPECT_GT(Count(best, w / 2 - 215, int(h * 0.8125f) - 55, 430, 110, orange), 400) << "NEW BEST: in orange";
}

}  // namespace
