// The skin unlock rules, group by group, on the real catalogue: which skins
// each rule unlocks at its thresholds, and whether it announces them (New)
// or restores them silently (Unlocked).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Challenge.h"
#include "core/Data.h"
#include "core/Neuron.h"
#include "engine/GameObject.h"
#include "engine/LocalTime.h"
#include "engine/Runtime.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Store.h"
#include "run/Stats.h"
#include "skins/Skin.h"
#include "skins/SkinCatalogue.h"
#include "skins/SkinHowToUnlockPage.h"
#include "skins/SkinUnlockedPage.h"
#include "skins/SkinUnlocks.h"

using engine::GameObject;
using State = Skin::State;

namespace {

constexpr State L = State::Locked, U = State::Unlocked, N = State::New, H = State::Hidden;
using Expected = std::map<std::string, State>;

// One row of a rule table: the numbers saved before the scene starts, the rule to run, and the
// states wanted afterwards. Only the skins named in expected are checked, so a row says nothing
// about any others.
struct RuleCase {
    const char* label;
    std::map<std::string, int> stored;
    std::function<void(SkinUnlocks&)> act;
    Expected expected;
};

// Builds a small scene out of the real catalogue's skins, Stats, the unlock page and the rules.
// Start may be called several times in one test, and each call drops the old scene and its save.
class SkinRules : public ::testing::Test {
protected:
    // A new scene on a new save; the stored values go in first, as a save
    // from an earlier launch.
    void Start(const std::map<std::string, int>& stored = {}, const std::map<std::string, std::string>& texts = {}) {
        // The old scene goes first, while the store it worked with is still in place. Then come
        // the new store and the new runtime, in which the objects below are created.
        runtime.reset();
        engine::Store::Use(std::make_unique<engine::MemoryStore>());
        runtime = std::make_unique<engine::Runtime>();
        for (const auto& [key, value] : stored) engine::Store::Current().SetInt(key, value);
        for (const auto& [key, value] : texts) engine::Store::Current().SetString(key, value);
        GameObject::Create("Data")->AddComponent<Data>();
        GameObject::Create("Stats")->AddComponent<Stats>();
        for (const SkinEntry& entry : LoadSkinCatalogue())
            GameObject::Create(entry.name)->AddComponent<Skin>(entry, std::vector<engine::Sprite>{});
        page = &GameObject::Create("SkinUnlockedPage")->AddComponent<SkinUnlockedPage>();
        // The rules are added last, when the saved values, Stats, the skins and the page are
        // already there.
        rules = &GameObject::Create("SkinUnlocks")->AddComponent<SkinUnlocks>();
    }
    void TearDown() override {
        // The pretended date is static and would otherwise carry over into the next test.
        runtime.reset();
        engine::LocalTime::Override(nullptr);
    }
    void Tick(int frames = 1) {
        for (int f = 0; f < frames; ++f) runtime->Tick(1 / 60.0f);
    }
    static void AddChallenges(int count) {
        for (int k = 1; k <= count; ++k) {
            // The list names each level's object by its number: "Challenge k".
            GameObject::Create(std::to_string(k))->AddComponent<Challenge>();
        }
    }
    static State Of(const std::string& name) { return Skin::Get(name).GetState(); }
    // The states are compared as int so that a mismatch prints as two numbers.
    static void ExpectStates(const Expected& expected) {
        for (const auto& [name, state] : expected) EXPECT_EQ(int(Of(name)), int(state)) << "skin " << name;
    }
    void RunCases(const std::vector<RuleCase>& cases) {
        for (const RuleCase& c : cases) {
            SCOPED_TRACE(c.label);
            // Each case gets a new scene and a new save, so no unlock or best score carries over
            // from the case before.
            Start(c.stored);
            c.act(*rules);
            ExpectStates(c.expected);
        }
    }
    // A run started with nullptr belongs to no challenge, and Fail ends it for good with no offer
    // to continue.
    static void EndEndlessRun() {
        Neuron::NewGame(nullptr);
        Neuron::GameOver(GameOverType::Fail);
    }
    static void PretendDay(int year, int month, int day) {
        char text[16];
        // Month and day are padded to two digits for ParseDate. Its result is used without a
        // check, so the day passed in has to exist.
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
        engine::LocalTime::PretendDate(*engine::LocalTime::ParseDate(text));
    }

    std::unique_ptr<engine::Runtime> runtime;
    // Both pointers belong to the scene of the latest Start, which sets them anew. A copy kept
    // from before another Start would point to a destroyed component.
    SkinUnlocks* rules = nullptr;
    SkinUnlockedPage* page = nullptr;
};

}  // namespace

// The second argument of a check tells whether the value was loaded, which restores a skin as
// Unlocked, or earned now, which announces it as New. The rows stand close to the limits: 24
// leaves "green" locked and 25 brings it. "hoopOrangeBack" wants exactly 42, so 43 and 149 do not
// bring it. The second-chance rows announce their skins even with a loaded score, because they go
// by the saved best.
TEST_F(SkinRules, ScoreRecordsAtTheirThresholdsWithTheirFlags) {
    RunCases({
        {"24", {}, [](SkinUnlocks& r) { r.CheckScore(24, false); }, {{"green", L}}},
        {"25", {}, [](SkinUnlocks& r) { r.CheckScore(25, false); }, {{"green", N}, {"football", L}}},
        {"exactly 42", {}, [](SkinUnlocks& r) { r.CheckScore(42, false); },
         {{"hoopOrangeBack", N}, {"green", N}, {"football", L}}},
        {"43", {}, [](SkinUnlocks& r) { r.CheckScore(43, false); }, {{"hoopOrangeBack", L}, {"green", N}}},
        {"149", {}, [](SkinUnlocks& r) { r.CheckScore(149, false); },
         {{"bowling", L}, {"baseball", N}, {"football", N}, {"green", N}, {"hoopOrangeBack", L}}},
        {"a loaded 200", {}, [](SkinUnlocks& r) { r.CheckScore(200, true); },
         {{"bowling", U}, {"baseball", U}, {"football", U}, {"green", U}, {"volley", L}}},
        {"watermelon 75", {{"watermelon state", 4}}, [](SkinUnlocks& r) { r.CheckScore(75, false); },
         {{"wingGreen", N}, {"football", N}}},
        {"watermelon 75 loaded", {{"watermelon state", 4}}, [](SkinUnlocks& r) { r.CheckScore(75, true); },
         {{"wingGreen", L}, {"football", U}}},
        {"second-chance best 100, loaded score", {{"Best Score With Second Chance", 100}},
         [](SkinUnlocks& r) { r.CheckScore(0, true); }, {{"volley", N}, {"BlueFever", N}}},
        {"second-chance best 60", {{"Best Score With Second Chance", 60}},
         [](SkinUnlocks& r) { r.CheckScore(0, true); }, {{"volley", N}, {"BlueFever", L}}},
        {"hoop streak 2", {}, [](SkinUnlocks& r) { r.CheckHighestHoopStreak(2, false); }, {{"yellow", L}}},
        {"hoop streak 30 loaded", {}, [](SkinUnlocks& r) { r.CheckHighestHoopStreak(30, true); },
         {{"yellow", U}, {"cd", U}, {"hoopPinkBack", L}}},
        {"hoop streak 50", {}, [](SkinUnlocks& r) { r.CheckHighestHoopStreak(50, false); },
         {{"yellow", N}, {"cd", N}, {"hoopPinkBack", N}}},
        {"swish streak 9", {}, [](SkinUnlocks& r) { r.CheckHighestSwishStreak(9, false); },
         {{"purple", N}, {"pink", L}}},
        {"swish streak 15", {}, [](SkinUnlocks& r) { r.CheckHighestSwishStreak(15, false); },
         {{"purple", N}, {"pink", N}, {"white", N}, {"poker", N}, {"wingRed", L}}},
        {"swish streak 25 loaded", {}, [](SkinUnlocks& r) { r.CheckHighestSwishStreak(25, true); },
         {{"wingRed", U}, {"poker", U}}},
    });
    // The watermelon bests are only written for scores earned now.
    Start({{"watermelon state", 4}});
    // A loaded 80 writes nothing, an earned 80 is stored, and the lower 60 after it leaves the
    // best at 80.
    rules->CheckScore(80, true);
    EXPECT_EQ(Data::LoadInt("Best Score With Watermelon", 0), 0);
    rules->CheckScore(80, false);
    rules->CheckScore(60, false);
    EXPECT_EQ(Data::LoadInt("Best Score With Watermelon", 0), 80);
}

TEST_F(SkinRules, ASecondChanceCountsForTheRunThatUsedIt) {
    Start();
    Neuron::NewGame(nullptr);
    Neuron::GameOver(GameOverType::CanContinue);
    // Continuing is what marks the run as one with a second chance, so the 30 below is saved as a
    // second-chance best. It is too low for "volley", which a best of 60 brings.
    Neuron::Continue();
    rules->CheckScore(30, false);
    ExpectStates({{"hoopWhiteBack", N}, {"green", N}, {"volley", L}});
    EXPECT_EQ(Data::LoadInt("Best Score With Second Chance", 0), 30);
    // The next run starts without it: no second-chance best from a plain run.
    Neuron::BackToMenu();
    Neuron::NewGame(nullptr);
    // Had the mark lasted into this run, 70 would replace the best of 30 and bring "volley".
    rules->CheckScore(70, false);
    EXPECT_EQ(Data::LoadInt("Best Score With Second Chance", 0), 30);
    EXPECT_EQ(int(Of("volley")), int(L));
}

// The rows test counters against their limits, such as 29 games leaving "red" locked. The checks
// for non-swish chains, second chances and bounces take no loaded flag and announce what they
// unlock. The two rows with 25 swishes in a run differ only in the saved watermelon state, and
// only the one that has it brings "hoopGreenBack".
TEST_F(SkinRules, CountersAtTheirThresholdsWithTheirFlags) {
    RunCases({
        {"games 29", {}, [](SkinUnlocks& r) { r.CheckGamesPlayed(29, false); }, {{"red", L}}},
        {"games 100", {}, [](SkinUnlocks& r) { r.CheckGamesPlayed(100, false); },
         {{"red", N}, {"black", N}, {"moon", L}}},
        {"games 300 restored", {}, [](SkinUnlocks& r) { r.CheckGamesPlayed(300, true); },
         {{"red", U}, {"black", U}, {"moon", U}, {"PinkFever", U}}},
        {"challenges played 30", {}, [](SkinUnlocks& r) { r.CheckChallengesPlayed(30, false); },
         {{"wingPurple", N}, {"PurpleFever", L}}},
        {"endless hoops 1999", {}, [](SkinUnlocks& r) { r.CheckHoopsPassedInEndless(1999, false); },
         {{"poolball", N}, {"watermelon", L}}},
        {"lifetime swishes 200", {}, [](SkinUnlocks& r) { r.CheckTotalSwishes(200, false); },
         {{"hoopPurpleBack", N}, {"wingBlack", N}, {"RedFever", L}}},
        {"run swishes 25", {}, [](SkinUnlocks& r) { r.CheckGameSwishes(25, false); },
         {{"poker", N}, {"wingRed", N}, {"hoopGreenBack", L}}},
        {"run swishes 25 with the watermelon", {{"watermelon state", 4}},
         [](SkinUnlocks& r) { r.CheckGameSwishes(25, false); }, {{"hoopGreenBack", N}}},
        {"non-swish chain 19", {}, [](SkinUnlocks& r) { r.CheckLastNonSwishHoopStreak(19); }, {{"wingPink", L}}},
        {"non-swish chain 20", {}, [](SkinUnlocks& r) { r.CheckLastNonSwishHoopStreak(20); }, {{"wingPink", N}}},
        {"second chances 10", {}, [](SkinUnlocks& r) { r.CheckSecondChances(10); }, {{"wingBlue", N}}},
        {"challenges completed 30", {}, [](SkinUnlocks& r) { r.CheckCompletedChallenges(30, false); },
         {{"blue", N}, {"rainbow", N}, {"yinyang", L}}},
        {"challenges completed 50 and 51", {},
         [](SkinUnlocks& r) {
             // 50 completed challenges must leave "yinyang" locked. The second call passes 51 as a
             // loaded value, so the skin ends as Unlocked and not as New.
             r.CheckCompletedChallenges(50, false);
             EXPECT_EQ(int(Skin::Get("yinyang").GetState()), int(L));
             r.CheckCompletedChallenges(51, true);
         },
         {{"yinyang", U}}},
        {"mirror challenges 51", {}, [](SkinUnlocks& r) { r.CheckMirrorCompletedChallenges(51, false); },
         {{"crest", N}}},
        {"five bounces on one hoop", {}, [](SkinUnlocks& r) { r.CheckHoopBounces(5); }, {{"wingOrange", N}}},
        {"a swish worth 4", {}, [](SkinUnlocks& r) {
             // This row goes through the game's events instead of calling a rule, so it also shows
             // that the rules listen to passes. A pass worth 3 is not enough, and one worth 4 is.
             Neuron::NewGame(nullptr);
             Neuron::PassHoop(3);
             EXPECT_EQ(int(Skin::Get("purple").GetState()), int(L));
             Neuron::PassHoop(4);
         },
         {{"purple", N}}},
    });
}

TEST_F(SkinRules, InAChallengeNoPassOrBounceRuleAppliesButTheBounceBestRises) {
    Start();
    AddChallenges(1);
    Neuron::NewGame(&Challenge::Get("Challenge 1"));
    // In an endless run a pass worth 4 already brings "purple" and five bounces bring
    // "wingOrange". Both values here are higher, so only the challenge can be what holds the skins
    // back.
    Neuron::PassHoop(9);
    rules->CheckHoopBounces(7);
    ExpectStates({{"purple", L}, {"wingOrange", L}});
    EXPECT_EQ(Data::LoadInt("Best Bounces On Same Hoop", 0), 7);
}

TEST_F(SkinRules, TheLaunchPassRestoresEarnedSkinsSilently) {
    // The saved numbers lie between two limits of each group. 120 games are enough for "red" and
    // "black" but not for "moon", and 35 challenges are enough for "wingPurple" but not for
    // "PurpleFever".
    Start({{"Games Played", 120}, {"Challenges Played", 35}, {"Total Swishes", 210}});
    Tick();
    ExpectStates({{"red", U}, {"black", U}, {"moon", L}, {"wingPurple", U}, {"PurpleFever", L}, {"wingBlack", U},
                  {"hoopPurpleBack", U}, {"RedFever", L}});
    // The page has nothing waiting and nothing on show, which is what makes the restore silent for
    // the player.
    EXPECT_TRUE(page->PendingSkins().empty());
    EXPECT_EQ(page->ShownSkin(), nullptr);
}

TEST_F(SkinRules, CanContinueChangesNothingAndAFinalFailureRunsTheEndlessGroups) {
    Start({{"Games Played", 29}});
    PretendDay(2026, 4, 10);
    Neuron::NewGame(nullptr);
    Neuron::GameOver(GameOverType::CanContinue);
    // While the offer to continue stands, the run is not over: no day is written and the count of
    // 29 games does not rise.
    EXPECT_EQ(Data::LoadInt("Day", 0), 0);
    EXPECT_EQ(int(Of("red")), int(L));
    Neuron::GameOver(GameOverType::Fail);  // Stats counts the game first: 30
    EXPECT_EQ(int(Of("red")), int(N));
    // The saved number counts from the start of the year: 31 + 28 + 31 + 10 = 100.
    EXPECT_EQ(Data::LoadInt("Day", 0), 100);  // 10 April is the 100th day of 2026
}

// Checks the streak after each day's game and the skins it brings: "wingYellow" at 2,
// "hoopCheeseBack" at 3 and "hypnotic" at 7. A missed day sets the streak back to 1, and a second
// game on the same day adds nothing. A first game ever on 1 January already counts as 2, and going
// from 31 December to 1 January leaves the streak as it was.
TEST_F(SkinRules, DayStreakAcrossDaysAndTheYearsEnd) {
    struct Day {
        int y, m, d;
        int streak;
        Expected expected;
    };
    // Each case is a list of days with a finished game on each, in order.
    const std::vector<std::pair<const char*, std::vector<Day>>> cases = {
        {"two days in a row, then a gap",
         {{2026, 4, 10, 1, {{"wingYellow", L}}}, {2026, 4, 11, 2, {{"wingYellow", N}}},
          {2026, 4, 13, 1, {{"hoopCheeseBack", L}}}}},
        {"twice the same day", {{2026, 4, 10, 1, {}}, {2026, 4, 10, 1, {{"wingYellow", L}}}}},
        {"the first game ever on 1 January", {{2027, 1, 1, 2, {{"wingYellow", N}}}}},
        {"over the new year nothing changes, then it goes on",
         {{2026, 12, 30, 1, {}}, {2026, 12, 31, 2, {{"wingYellow", N}}}, {2027, 1, 1, 2, {{"hoopCheeseBack", L}}},
          {2027, 1, 2, 3, {{"hoopCheeseBack", N}}}}},
        {"a week",
         {{2026, 6, 1, 1, {}}, {2026, 6, 2, 2, {}}, {2026, 6, 3, 3, {}}, {2026, 6, 4, 4, {}}, {2026, 6, 5, 5, {}},
          {2026, 6, 6, 6, {{"hypnotic", L}}}, {2026, 6, 7, 7, {{"hypnotic", N}, {"hoopCheeseBack", N}}}}},
    };
    for (const auto& [label, days] : cases) {
        SCOPED_TRACE(label);
        // Called once for each case and not for each day, so the streak is carried from one day to
        // the next.
        Start();
        for (const Day& day : days) {
            SCOPED_TRACE(std::to_string(day.y) + "-" + std::to_string(day.m) + "-" + std::to_string(day.d));
            // The date has to be set before the run ends, because the end of the run is when the
            // day is counted.
            PretendDay(day.y, day.m, day.d);
            EndEndlessRun();
            EXPECT_EQ(SkinUnlocks::GetDayStreak(), day.streak);
            ExpectStates(day.expected);
        }
    }
}

// Completing 1, 6, 2, 7 and 3 in that order takes the hidden "brain" straight to New. A challenge
// outside those five, such as 5 or 20, throws the progress away. Leaving out the 1 never starts
// the sequence.
TEST_F(SkinRules, TheChallengeSequence) {
    const std::vector<std::pair<std::vector<const char*>, State>> cases = {
        {{"1", "6", "2", "7", "3"}, N},
        {{"1", "6", "5", "2", "7", "3"}, H},  // 5 starts the sequence over
        {{"1", "6", "1", "2", "7", "3"}, N},  // one of the five out of turn changes nothing
        {{"6", "2", "7", "3"}, H},
        {{"1", "6", "2", "7", "20", "3"}, H},
    };
    for (const auto& [ids, brain] : cases) {
        std::string label;
        for (const char* id : ids) label += std::string(id) + " ";
        SCOPED_TRACE(label);
        // A new scene for each case drops the progress made by the case before.
        Start();
        for (const char* id : ids) rules->ChallengeComplete(id);
        EXPECT_EQ(int(Of("brain")), int(brain));
    }
}

TEST_F(SkinRules, EasyChallengesInARowWithAFailureBetween) {
    Start();
    // Nine different easy challenges, one short of the ten that bring "wingInfinity".
    for (const char* id : {"1", "2", "3", "4", "5", "6", "7", "8", "9"}) rules->ChallengeComplete(id);
    EXPECT_EQ(Data::LoadInt("Best Easy Challenges In A Row", 0), 9);
    rules->ChallengeComplete("9");   // the same one again does not count
    rules->ChallengeComplete("18");  // nor a harder one
    rules->ChallengeFailed("30");    // and failing a harder one breaks nothing
    EXPECT_EQ(rules->CompletedInARow().size(), 9u);
    EXPECT_EQ(int(Of("wingInfinity")), int(L));
    // 12 is an easy challenge, so failing it empties the list and sets the saved number back to 0.
    // The default of -1 below tells a written 0 from a missing key.
    rules->ChallengeFailed("12");
    EXPECT_TRUE(rules->CompletedInARow().empty());
    EXPECT_EQ(Data::LoadInt("Best Easy Challenges In A Row", -1), 0);
    // 8 and 9 were already completed before the failure and count again now that the list is
    // empty. These are nine once more, and 17 is the tenth.
    for (const char* id : {"8", "9", "10", "11", "12", "13", "14", "15", "16"}) rules->ChallengeComplete(id);
    EXPECT_EQ(int(Of("wingInfinity")), int(L));
    rules->ChallengeComplete("17");
    EXPECT_EQ(int(Of("wingInfinity")), int(N));
    EXPECT_EQ(Data::LoadInt("Best Easy Challenges In A Row", 0), 10);
}

TEST_F(SkinRules, TheRainbowBallList) {
    // Three challenges; a damaged entry and one out of range are dropped.
    Start({{"rainbow state", 4}}, {{"Challenges Success With Rainbow Hoop", "x|9|2"}});
    // The challenges are added after Start, since Start throws the old scene away. With three of
    // them the valid entries are 0 to 2, so 9 falls out of range.
    AddChallenges(3);
    rules->ChallengeComplete("1");
    // The list holds positions counted from 0, so challenge "1" is written as 0. The bad entries x
    // and 9 are gone, and the 2 is kept.
    EXPECT_EQ(Data::LoadString("Challenges Success With Rainbow Hoop", ""), "0|2");
    EXPECT_EQ(int(Of("hoopRainbowBack")), int(L));
    rules->ChallengeComplete("2");
    // Challenge "2" goes in as 1 between the others, so the list stays in rising order. With all
    // three present the hoop is announced.
    EXPECT_EQ(Data::LoadString("Challenges Success With Rainbow Hoop", ""), "0|1|2");
    EXPECT_EQ(int(Of("hoopRainbowBack")), int(N));

    // Without the rainbow ball nothing is written.
    Start({}, {{"Challenges Success With Rainbow Hoop", "0"}});
    AddChallenges(3);
    // With the rainbow ball this would have made the list "0|1".
    rules->ChallengeComplete("2");
    EXPECT_EQ(Data::LoadString("Challenges Success With Rainbow Hoop", ""), "0");
}

TEST_F(SkinRules, TheSkinsPlayedListOrder) {
    Start();
    auto endWith = [&](const char* ball) {
        Skin::Get(ball).SetState(State::Selected);
        EndEndlessRun();
    };
    // The starting ball does not count as a skin played, so the key is not even created.
    endWith("normal");
    EXPECT_FALSE(Data::HasKey("Skins played"));
    Skin::Get("red").SetState(State::Unlocked);
    Skin::Get("blue").SetState(State::Unlocked);
    endWith("red");
    EXPECT_EQ(Data::LoadString("Skins played", ""), "red");
    endWith("blue");
    EXPECT_EQ(Data::LoadString("Skins played", ""), "blue|red");
    // Playing "red" again moves it to the front instead of listing it twice, so the count stays at
    // 2.
    endWith("red");
    EXPECT_EQ(Data::LoadString("Skins played", ""), "red|blue");
    EXPECT_EQ(SkinUnlocks::GetSkinsPlay(), 2);
    // Wings and hoops count too.
    Skin::Get("wingRed").SetState(State::Selected);
    EndEndlessRun();
    EXPECT_EQ(Data::LoadString("Skins played", ""), "wingRed|red|blue");

    // Twelve different skins played: the smiley ball, announced even at launch.
    std::string twelve = "a|b|c|d|e|f|g|h|i|j|k|l";
    Start({}, {{"Skins played", twelve}});
    Tick();
    EXPECT_EQ(int(Of("smiley")), int(N));
    EXPECT_EQ(int(Of("wingSmile")), int(L));
}

TEST_F(SkinRules, TheFifteenthOwnedSkinBringsTheBeachBall) {
    for (bool alreadyHad : {false, true}) {
        SCOPED_TRACE(alreadyHad ? "restored" : "earned");
        Start();
        // Four skins are owned from the start; ten more make fourteen.
        for (const char* name : {"red", "black", "moon", "green", "blue", "yellow", "cd", "pink", "white", "poker"})
            Skin::Get(name).SetState(State::Unlocked);
        // Pins the starting point at 4 + 10 = 14, one below the limit, so the next skin is the
        // fifteenth.
        ASSERT_EQ(Skin::GetUnlockedSkinAmount(), 14);
        rules->CheckTotalSkinUnlocked(false);
        EXPECT_EQ(int(Of("beachball")), int(L));
        // The flag given for "football" is passed on to the beach ball, which is restored or
        // announced in the same way.
        rules->UnlockSkin("football", alreadyHad);
        EXPECT_EQ(int(Of("beachball")), int(alreadyHad ? U : N));
        // One unlock adds two skins: "football" is the fifteenth and the beach ball it brings is
        // the sixteenth.
        EXPECT_EQ(Skin::GetUnlockedSkinAmount(), 16);
    }
    // Two mystery skins owned: the black hoop; a hidden skin is never
    // unlocked by this group.
    Start();
    // "brain" is the first mystery skin owned and "pizza" the second, and only the second brings
    // the black hoop.
    rules->UnlockSkin("brain", false);
    EXPECT_EQ(int(Of("hoopBlackBack")), int(L));
    rules->UnlockSkin("pizza", false);
    EXPECT_EQ(int(Of("hoopBlackBack")), int(N));
    EXPECT_EQ(int(Of("buoy")), int(H));
}

TEST_F(SkinRules, TheFifthYellowHoopVideo) {
    Start();
    auto& howTo = GameObject::Create("SkinHowToUnlockPage")->AddComponent<SkinHowToUnlockPage>();
    // The skin chosen on this page decides what a watched video counts for, so it has to be set
    // before VideoWatched is called.
    howTo.SetSkinHowToUnlock(&Skin::Get("hoopYellowBack"));
    // A video that was not watched to the end reports false and does not count.
    rules->VideoWatched(false);
    EXPECT_EQ(rules->GetAdsWatchedForYellowHoop(), 0);
    for (int video = 1; video <= 4; ++video) {
        rules->VideoWatched(true);
        EXPECT_EQ(rules->GetAdsWatchedForYellowHoop(), video);
        // The page stays open while videos are still needed and closes with the fifth, which
        // brings the hoop.
        EXPECT_TRUE(howTo.IsVisible());
        EXPECT_EQ(int(Of("hoopYellowBack")), int(L));
    }
    EXPECT_EQ(Data::LoadInt("Ads For Yellow Hoop", 0), 4);
    rules->VideoWatched(true);
    EXPECT_EQ(int(Of("hoopYellowBack")), int(N));
    EXPECT_FALSE(howTo.IsVisible());

    // The tennis ball takes one video.
    howTo.SetSkinHowToUnlock(&Skin::Get("tennis"));
    rules->VideoWatched(true);
    EXPECT_EQ(int(Of("tennis")), int(N));
    // The video for the tennis ball is not added to the yellow hoop's count, which stays at 5.
    EXPECT_EQ(rules->GetAdsWatchedForYellowHoop(), 5);
}
