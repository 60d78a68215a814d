/*
 * Plays the rewarded video card on a small runtime and checks when, how often and with what result
 * the completion callback arrives. A request goes through Calyx to the card, which runs for five
 * seconds of ticks; each answer to the fixture's request lands in `endings`, true for watched and
 * false for closed or refused. Many tests keep ticking after the answer, because a second callback
 * would be as wrong as a missing one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "publisher/Calyx.h"
#include "publisher/RewardedVideoCard.h"

using engine::GameObject;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// A bare card on a canvas of its own: a full-screen group, a countdown text,
// a progress ring and a close button.
class RewardedVideoTest : public ::testing::Test {
protected:
    RewardedVideoTest() {
        runtime.BeginConstruction();  // as a scene is built: widgets are handed over before the card starts
        GameObject* root = GameObject::Create("Video");
        root->AddComponent<engine::Canvas>();
        GameObject* cardObject = GameObject::Create("Card", root);
        cardObject->AddComponent<engine::UiRect>().Stretch();
        cardObject->AddComponent<engine::UiImage>();
        group = &cardObject->AddComponent<engine::UiGroup>();
        card = &cardObject->AddComponent<RewardedVideoCard>();
        card->countdown = &GameObject::Create("Seconds", cardObject)->AddComponent<engine::UiText>();
        card->progress = &GameObject::Create("Ring", cardObject)->AddComponent<engine::UiImage>();
        close = GameObject::Create("Close", cardObject);
        close->AddComponent<engine::UiRect>().sizeDelta = {150, 150};
        close->AddComponent<engine::UiImage>();
        card->closeButton = &close->AddComponent<engine::UiButton>();
        runtime.EndConstruction();
        runtime.Tick(FRAME);
    }
    void Seconds(float seconds) {
        // Adding a half rounds to the nearest frame, so 3.4 seconds gives 204 ticks even if the
        // float product falls just short.
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) runtime.Tick(FRAME);
    }
    void Show() {
        Calyx::ShowRewardedVideo([this](bool finished) { endings.push_back(finished); });
    }

    // GameObject::Create is not handed a runtime, so one must exist before the constructor's body
    // runs; as a member, this one does.
    engine::Runtime runtime;
    engine::UiEventSystem input;
    engine::UiGroup* group = nullptr;
    RewardedVideoCard* card = nullptr;
    GameObject* close = nullptr;
    std::vector<bool> endings;
};

TEST_F(RewardedVideoTest, WatchedToItsEndItFinishesOnceAfterItsLengthEvenWithTheGameStopped) {
    ASSERT_TRUE(Calyx::IsRewardedVideoAvailable());
    runtime.clock.timeScale = 0;  // the video runs in unscaled time
    Show();
    EXPECT_EQ(group->alpha, 1);
    EXPECT_TRUE(group->blocksRaycasts);
    EXPECT_FALSE(Calyx::IsRewardedVideoAvailable());  // one at a time
    EXPECT_EQ(card->countdown->text, "5");
    // After 1.5 of 5 seconds, 3.5 remain: the countdown rounds up to 4, while the ring shows the
    // exact share, 0.7.
    Seconds(1.5f);
    EXPECT_EQ(card->countdown->text, "4");
    EXPECT_NEAR(card->progress->fillAmount, 3.5f / 5, 0.01f);
    // Now at 4.9 seconds, just short of the end, with 0.1 left still shown as 1. The next step
    // goes to 5.1, so the test does not hang on the exact final frame.
    Seconds(3.4f);
    EXPECT_TRUE(endings.empty());
    EXPECT_EQ(card->countdown->text, "1");
    Seconds(0.2f);
    EXPECT_EQ(endings, (std::vector<bool>{true}));
    EXPECT_EQ(group->alpha, 0);
    EXPECT_FALSE(group->blocksRaycasts);
    // Longer than a whole video, so a repeat or a second ending would show up here.
    Seconds(6);
    EXPECT_EQ(endings.size(), 1u);
    EXPECT_TRUE(Calyx::IsRewardedVideoAvailable());
    EXPECT_EQ(Calyx::VideosShown(), 1);
}

TEST_F(RewardedVideoTest, TheCloseButtonEndsItUnfinished) {
    Show();
    Seconds(4);
    ASSERT_TRUE(engine::UiEventSystem::ClickAt(*close));
    // The click takes effect in the next frame, so the ending is there only after this tick.
    runtime.Tick(FRAME);
    EXPECT_EQ(endings, (std::vector<bool>{false}));
    // This reaches 7 seconds, past the point where the video would have ended by itself and
    // reported true.
    Seconds(3);
    EXPECT_EQ(endings.size(), 1u);
}

TEST_F(RewardedVideoTest, AScriptedOutcomeEndsTheNextVideoOnItsFirstFrame) {
    for (bool outcome : {true, false}) {
        endings.clear();
        Calyx::SetNextVideoOutcome(outcome);
        runtime.Tick(FRAME);  // nothing on screen yet: the outcome waits
        Show();
        EXPECT_TRUE(endings.empty()) << "the completion comes from the main loop, not from inside the call";
        // One frame is far short of five seconds, so only the scripted outcome can have ended the
        // video.
        runtime.Tick(FRAME);
        EXPECT_EQ(endings, (std::vector<bool>{outcome}));
    }
    // Used up: the next video plays its whole length.
    endings.clear();
    Show();
    // A leftover outcome would have ended this video on its first frame, and two seconds is well
    // short of its natural end.
    Seconds(2);
    EXPECT_TRUE(endings.empty());
}

TEST_F(RewardedVideoTest, AScriptedOutcomeEndsTheVideoOnScreen) {
    Show();
    Seconds(1);
    Calyx::SetNextVideoOutcome(false);
    runtime.Tick(FRAME);
    EXPECT_EQ(endings, (std::vector<bool>{false}));
    // Nothing is left over for the next one.
    endings.clear();
    Show();
    Seconds(1);
    EXPECT_TRUE(endings.empty());
}

TEST_F(RewardedVideoTest, WithVideosTurnedOffNoneIsAvailableAndAskingAnswersAtOnce) {
    Calyx::SetVideoAvailable(false);
    EXPECT_FALSE(Calyx::IsRewardedVideoAvailable());
    Show();
    // Checked before any tick: a refusal is answered inside the call, unlike the ending of a video
    // that was shown.
    EXPECT_EQ(endings, (std::vector<bool>{false}));
    EXPECT_EQ(group->alpha, 0);
    Seconds(6);
    EXPECT_EQ(endings.size(), 1u);
    EXPECT_EQ(Calyx::VideosShown(), 0);
}

TEST_F(RewardedVideoTest, ASecondCallerWhileOneIsOnScreenHearsAtOnceThatItSawNothing) {
    Show();
    std::vector<bool> second;
    Calyx::ShowRewardedVideo([&](bool finished) { second.push_back(finished); });
    EXPECT_EQ(second, (std::vector<bool>{false}));
    // The refused request must leave the first video alone: it still ends at five seconds with
    // true, and the second caller hears nothing more.
    Seconds(5.1f);
    EXPECT_EQ(endings, (std::vector<bool>{true}));
    EXPECT_EQ(second.size(), 1u);
}

TEST(RewardedVideoSettingTest, NoCardMeansNoVideoAndTheSettingResetsWithTheRuntime) {
    {
        engine::Runtime runtime;
        EXPECT_FALSE(Calyx::IsRewardedVideoAvailable());
        int calls = 0;
        // One number records both the count and the result: a single unfinished answer gives 1,
        // two give 2, and a finished one adds 100.
        Calyx::ShowRewardedVideo([&](bool finished) { calls += finished ? 100 : 1; });
        EXPECT_EQ(calls, 1);
        Calyx::SetVideoAvailable(false);
        Calyx::SetNextVideoOutcome(true);
    }
    // The block above has destroyed the first runtime, with videos turned off and an outcome still
    // waiting; neither may reach this one.
    engine::Runtime runtime;
    GameObject* o = GameObject::Create("Card");
    o->AddComponent<engine::UiGroup>();
    // Only a group is supplied, so the card has to play without a countdown, ring or close button.
    auto& card = o->AddComponent<RewardedVideoCard>();
    EXPECT_TRUE(Calyx::IsRewardedVideoAvailable());
    bool ended = false;
    Calyx::ShowRewardedVideo([&](bool) { ended = true; });
    runtime.Tick(FRAME);
    EXPECT_FALSE(ended) << "an outcome left from an earlier runtime must not end this video";
    EXPECT_TRUE(card.IsPlaying());
}

}  // namespace
