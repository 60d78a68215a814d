/*
 * Checks the Data layer over the key-value store: defaults, the stored form of bools, and when
 * changes are written out. Saving changes the value at once and marks the data as needing a save,
 * and the Data component then writes out during the next tick. The fixture therefore creates that
 * component before each test.
 */
#include <gtest/gtest.h>

#include "core/Data.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Store.h"

using engine::GameObject;

class DataTest : public ::testing::Test {
protected:
    void SetUp() override { GameObject::Create("SYSTEM_OBJECT Data Auto Saver")->AddComponent<Data>(); }
    engine::Runtime runtime;
    engine::KeyValueStore& store() { return engine::Store::Current(); }
};

TEST_F(DataTest, ReadsUseTheDefaultAndNeverWriteIt) {
    EXPECT_EQ(Data::LoadInt("Games Played", 7), 7);
    EXPECT_FALSE(Data::HasKey("Games Played"));
    EXPECT_EQ(Data::LoadString("name", "x"), "x");
    EXPECT_FALSE(Data::NeedsSave());
}

TEST_F(DataTest, BoolIsStoredAsIntegerOneOrZero) {
    Data::SaveBool("Vibrate On", true);
    EXPECT_EQ(Data::LoadInt("Vibrate On", 0), 1);
    Data::SaveBool("Vibrate On", false);
    // The default of 5 shows that a stored 0 is returned, not the fallback.
    EXPECT_EQ(Data::LoadInt("Vibrate On", 5), 0);
    Data::SaveInt("Vibrate On", 2);
    EXPECT_FALSE(Data::LoadBool("Vibrate On", true));  // only 1 is true
    EXPECT_TRUE(Data::LoadBool("missing", true));
}

TEST_F(DataTest, ManyWritesInAFrameCostOneWriteOutAndQuietFramesNone) {
    // Lets anything still pending go out first, so the count starts from a quiet state.
    runtime.Tick(1 / 60.0f);
    uint64_t before = store().writeOutCount();
    for (int i = 0; i < 10; ++i) Data::SaveInt("key " + std::to_string(i), i);
    EXPECT_TRUE(Data::NeedsSave());
    EXPECT_EQ(Data::LoadInt("key 3", -1), 3);  // visible at once
    runtime.Tick(1 / 60.0f);
    EXPECT_EQ(store().writeOutCount(), before + 1);
    EXPECT_FALSE(Data::NeedsSave());
    runtime.Tick(1 / 60.0f);
    EXPECT_EQ(store().writeOutCount(), before + 1);
}

TEST_F(DataTest, ResetDeletesEverythingWithoutAskingForAWriteOut) {
    Data::SaveFloat("Time Played", 3.5f);
    // Writes the value out and clears the mark, so a mark set by Reset itself would show below.
    runtime.Tick(1 / 60.0f);
    Data::Reset();
    EXPECT_FALSE(Data::NeedsSave());
    EXPECT_EQ(Data::LoadFloat("Time Played", -1.0f), -1.0f);
}
