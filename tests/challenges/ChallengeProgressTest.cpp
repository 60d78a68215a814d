/*
 * Checks how a Challenge turns one stored number into progress flags and a button look, and how
 * play changes that number. No key, or a value below -1, means unknown; -1 is announced, 0 tried,
 * 1 won in normal mode, 2 won in mirror mode and 3 won in both. Most tests reset Data, store a
 * starting value, call Load so the object picks it up, then act and compare. The static
 * playingMirrored flag decides which mode a win counts for.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/Challenge.h"
#include "core/Data.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

using engine::GameObject;

namespace {

class ChallengeProgressTest : public ::testing::Test {
protected:
    // The button parts and both children are in place before Challenge is added and construction
    // ends. No parser runs here, so saveID is set by hand to the key that Store and Stored use.
    ChallengeProgressTest() {
        runtime.BeginConstruction();
        GameObject::Create("SYSTEM_OBJECT Data Auto Saver")->AddComponent<Data>();
        GameObject* o = GameObject::Create("7");
        o->AddComponent<engine::UiRect>();
        o->AddComponent<engine::UiImage>();
        o->AddComponent<engine::UiButton>();
        GameObject::Create("Number", o)->AddComponent<engine::UiText>();
        GameObject::Create("NewPin", o)->AddComponent<engine::UiImage>();
        challenge = &o->AddComponent<Challenge>();
        challenge->difficulty = Challenge::Difficulty::Hard;
        runtime.EndConstruction();
        challenge->saveID = "Challenge 7";
        Challenge::playingMirrored = false;
    }
    // playingMirrored is static and would otherwise carry a mirrored win into the next test.
    ~ChallengeProgressTest() override { Challenge::playingMirrored = false; }
    // An empty value writes nothing, so it stands for a missing key only if Data was reset just
    // before.
    void Store(std::optional<int> v) {
        if (v) Data::SaveInt("Challenge 7", *v);
    }
    // HasKey is asked first to keep a missing key apart from a stored number; the fallback 99
    // matches no expected value.
    std::optional<int> Stored() const {
        if (!Data::HasKey("Challenge 7")) return std::nullopt;
        return Data::LoadInt("Challenge 7", 99);
    }
    // The look counts as completed when the base image has the difficulty's colour. The number
    // must be white in exactly that case, so each call also checks that the two parts agree.
    bool CompletedLook() const {
        bool look = challenge->baseImage->color == Challenge::DifficultyColor(Challenge::Difficulty::Hard);
        EXPECT_EQ(look, challenge->numberText->color == Challenge::whiteColor);
        return look;
    }

    engine::Runtime runtime;
    Challenge* challenge = nullptr;
};

TEST_F(ChallengeProgressTest, RegisteredUnderItsNumberWithItsButtonParts) {
    EXPECT_EQ(challenge->Name(), "Challenge 7");
    EXPECT_EQ(Challenge::Find(7), challenge);
    EXPECT_NE(challenge->numberText, nullptr);
    // Child 1 is NewPin, because it was created after Number.
    EXPECT_EQ(challenge->newPin, challenge->gameObject().children()[1]->GetComponent<engine::UiImage>());
}

TEST_F(ChallengeProgressTest, LoadSetsFlagsLookAndPin) {
    struct Case {
        std::optional<int> stored;
        bool complete, mirrorComplete, look, announced, tried;
    };
    // The wins add up like bits: 3 is 1 + 2 and sets both flags. Tried holds from 0 upwards and
    // announced from -1 upwards.
    const Case cases[] = {
        {std::nullopt, false, false, false, false, false},
        {-2, false, false, false, false, false},
        {-1, false, false, false, true, false},
        {0, false, false, false, true, true},
        {1, true, false, true, true, true},
        {2, false, true, false, true, true},  // the list opens in normal mode
        {3, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        // -99 only labels the row without a key in failure output; it is never stored.
        SCOPED_TRACE(c.stored ? *c.stored : -99);
        Data::Reset();
        Store(c.stored);
        challenge->Load();
        EXPECT_EQ(challenge->IsComplete(), c.complete);
        EXPECT_EQ(challenge->IsMirrorComplete(), c.mirrorComplete);
        EXPECT_EQ(CompletedLook(), c.look);
        EXPECT_EQ(challenge->HasBeenAnounced(), c.announced);
        EXPECT_EQ(challenge->HasBeenTried(), c.tried);
        // The pin stays until the level is tried; being announced (-1) does not remove it.
        EXPECT_EQ(challenge->newPin->enabled(), !c.tried);
    }
}

TEST_F(ChallengeProgressTest, StoredValuesOnlyRise) {
    enum class Op { Announce, Try, WinNormal, WinMirror };
    struct Case {
        std::optional<int> stored;
        Op op;
        std::optional<int> after;
    };
    // Announce and Try only lift lower values, so Try leaves 3 alone. A win adds its own mode
    // once: normal on 2 gives 3, normal on 1 stays 1, and mirror on 0 gives 2.
    const Case cases[] = {
        {std::nullopt, Op::Announce, -1}, {-2, Op::Announce, -1}, {0, Op::Announce, 0},   {1, Op::Announce, 1},
        {std::nullopt, Op::Try, 0},       {-1, Op::Try, 0},       {1, Op::Try, 1},        {3, Op::Try, 3},
        {std::nullopt, Op::WinNormal, 1}, {2, Op::WinNormal, 3},  {1, Op::WinNormal, 1},
        {std::nullopt, Op::WinMirror, 2}, {1, Op::WinMirror, 3},  {2, Op::WinMirror, 2},  {0, Op::WinMirror, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.stored ? *c.stored : -99) << " op " << int(c.op));
        // Needed for the rows without a stored value, which would otherwise start from the result
        // of the row before.
        Data::Reset();
        Store(c.stored);
        challenge->Load();
        switch (c.op) {
            case Op::Announce: challenge->SetAnounced(); break;
            case Op::Try: challenge->SetTried(); break;
            // Complete takes no argument, so the mode has to be set before the call.
            case Op::WinNormal: Challenge::playingMirrored = false; challenge->Complete(); break;
            case Op::WinMirror: Challenge::playingMirrored = true; challenge->Complete(); break;
        }
        EXPECT_EQ(Stored(), c.after);
        if (c.op == Op::Try) EXPECT_FALSE(challenge->newPin->enabled());
        // A new win shows the completed look; winning a won mode changes nothing.
        if ((c.op == Op::WinNormal || c.op == Op::WinMirror) && c.after != c.stored) EXPECT_TRUE(CompletedLook());
    }
}

TEST_F(ChallengeProgressTest, TheLookFollowsTheListMode) {
    Data::Reset();
    Store(2);  // won in mirror only
    challenge->Load();
    EXPECT_FALSE(CompletedLook());
    challenge->ToggleMirror(true);
    EXPECT_TRUE(CompletedLook());
    challenge->ToggleMirror(false);
    EXPECT_FALSE(CompletedLook());
    // The two counts do not depend on the mode shown: the list is back in normal mode, yet the
    // mirror win is still counted.
    EXPECT_EQ(Challenge::GetCompleteAmount(), 0);
    EXPECT_EQ(Challenge::GetMirrorCompleteAmount(), 1);
}

TEST_F(ChallengeProgressTest, DebugUnlockWinsBothModes) {
    Data::Reset();
    challenge->Load();
    // No object is numbered 8, so Unlock reports false; for 7 it stores 3, both wins at once.
    EXPECT_FALSE(challenge_debug::Unlock(8));
    EXPECT_TRUE(challenge_debug::Unlock(7));
    EXPECT_EQ(Stored(), 3);
    EXPECT_TRUE(challenge->IsComplete() && challenge->IsMirrorComplete());
}

}  // namespace
