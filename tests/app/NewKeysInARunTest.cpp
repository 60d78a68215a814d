// A key the store holds for the first time takes one of the entries it keeps
// ready, or a fresh allocation when none is left or the key is too long for
// one. In the steady frames of a run (after its first frame, before its
// last) no key may take a fresh one: the game's own sessions, played from a
// fresh save, show it, and name the keys first written there.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/Session.h"
#include "core/App.h"
#include "engine/store/Store.h"

namespace {

bool InRun(App::State s) { return s == App::State::WaitForStart || s == App::State::Playing; }

struct SessionCase {
    const char* name;
    uint64_t seed;
    float skill;
    int challenge;  // 0: endless runs
    long frames;
};

// Endless runs that fail early and take second chances, a long one with a
// burning fever and new records, and levels of each rule.
const SessionCase CASES[] = {
    {"endless, a clumsy bot", 5, 0.6f, 0, 12000},
    {"endless, a sure bot", 11, 1.0f, 0, 12000},
    {"endless, a fair bot", 3, 0.8f, 0, 12000},
    {"level 3, upside down", 3, 1.0f, 3, 3000},
    {"level 5, narrow", 3, 1.0f, 5, 3000},
    {"level 10, invisible ball", 3, 1.0f, 10, 3000},
    {"level 11, gravity to the middle", 3, 1.0f, 11, 3000},
    {"level 24, second chances", 4, 0.5f, 24, 6000},
};

std::vector<std::string> KeysOf(const engine::KeyValueStore& store) { return store.Keys(); }

TEST(NewKeysInARunTest, SteadyFramesOfRealSessionsFindRoomForEveryNewKey) {
    std::set<std::string> firstWrittenInSteadyFrames;
    for (const SessionCase& c : CASES) {
        SCOPED_TRACE(c.name);
        Options o;
        o.headless = true;
        o.autopilot = true;
        o.skill = c.skill;
        o.seed = c.seed;
        o.seedGiven = true;
        o.challenge = c.challenge;
        o.frames = c.frames;
        Session session(o);
        ASSERT_EQ(session.Start(), 0);
        long steadyFrames = 0;
        for (long f = 0; f < c.frames; ++f) {
            const engine::KeyValueStore& store = engine::Store::Current();
            const App::State before = App::GetState();
            const size_t spare = store.spareKeys();
            const uint64_t withoutRoom = store.keysStoredWithoutRoom();
            const std::vector<std::string> keys = KeysOf(store);
            if (!session.Frame()) break;
            if (!InRun(before) || !InRun(App::GetState())) continue;
            ++steadyFrames;
            EXPECT_EQ(store.keysStoredWithoutRoom(), withoutRoom) << "frame " << f;
            if (store.spareKeys() == spare && store.keysStoredWithoutRoom() == withoutRoom) continue;
            for (const std::string& key : KeysOf(store)) {
                if (std::binary_search(keys.begin(), keys.end(), key)) continue;
                firstWrittenInSteadyFrames.insert(key);
                EXPECT_LE(key.size(), engine::KeyValueStore::SPARE_KEY_CHARS) << key;
            }
        }
        EXPECT_GT(steadyFrames, 300);  // a run was played
        session.Finish();
    }
    // Records first reached in the middle of a run are such keys: the cases
    // above reach some, or they show nothing.
    std::string named;
    for (const std::string& key : firstWrittenInSteadyFrames) named += "\"" + key + "\" ";
    EXPECT_GE(firstWrittenInSteadyFrames.size(), 1u) << named;
    RecordProperty("keys first written in steady frames", named);
}

}  // namespace
