/*
 * Tests the key-value store on two levels. The parameterised tests run the same reads, writes and
 * deletes against the memory and the SQLite store, since both must show the same working copy. The
 * others use a recording backend to see exactly which changes a write-out hands over, and follow
 * the entries kept ready for new keys. In all of them changes gather in the working copy first and
 * reach the backend when WriteOut is called or, for the file store, when it closes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "tests/engine/store/StoreTestFiles.h"

using namespace engine;

namespace {

// Records what each write-out hands to the backend, and can be told to fail.
class RecordingStore final : public KeyValueStore {
public:
    // One successful call of Persist. A backend has to apply removeAllFirst before the changes,
    // because the changes were made after the removal.
    struct Batch {
        bool removeAllFirst;
        std::map<std::string, std::optional<StoredValue>> changes;  // nullopt: removed
    };
    std::vector<Batch> batches;
    // While set, Persist refuses and records nothing, so batches holds successful write-outs only.
    bool fail = false;

protected:
    // The changes refer to their keys and values through pointers, so both are copied into the
    // batch and can be examined after the call. A null value pointer stands for a removed key and
    // becomes nullopt.
    bool Persist(bool removeAllFirst, const std::vector<Change>& changes) override {
        if (fail) return false;
        Batch batch{removeAllFirst, {}};
        for (auto& c : changes)
            batch.changes[*c.key] = c.value ? std::optional<StoredValue>(*c.value) : std::nullopt;
        batches.push_back(std::move(batch));
        return true;
    }
};

// The working copy behaves the same whatever keeps it.
struct Backend {
    const char* name;
    // Receives the test's own folder; the memory backend ignores it, the SQLite one puts its file
    // there.
    std::function<std::unique_ptr<KeyValueStore>(const store_test::TempDir&)> open;
};

// GoogleTest finds this overload by argument type and prints the backend's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const Backend& backend, std::ostream* out) { *out << backend.name; }

class KeyValueStoreTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override { store = GetParam().open(dir); }
    // Declared before the store so that it is destroyed after it: the store closes its file while
    // the folder object still exists.
    store_test::TempDir dir;
    std::unique_ptr<KeyValueStore> store;
};

INSTANTIATE_TEST_SUITE_P(
    Backends, KeyValueStoreTest,
    ::testing::Values(
        Backend{"Memory", [](const store_test::TempDir&) { return std::make_unique<MemoryStore>(); }},
        Backend{"Sqlite",
                [](const store_test::TempDir& d) { return std::make_unique<SqliteStore>(d.File("s.db")); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(KeyValueStoreTest, ValuesReadBackWithTheTypeTheyWereWritten) {
    const std::vector<int> ints{0, 1, -1, 2, INT_MAX, INT_MIN};
    const std::vector<float> floats{0.0f, -2.5f, 1e-30f, 3.4e38f, 0.1f};
    // The length is given because a plain literal would end at the zero byte: 3 + 1 + 6 makes 10
    // characters, and the store has to keep them all. The empty string must likewise come back as
    // a value, not as a missing key.
    const std::vector<std::string> strings{"", "plain", "Z\xc3\xbcrich \xe2\x9c\x93", std::string("nul\0inside", 10)};
    for (size_t i = 0; i < ints.size(); ++i) store->SetInt("int " + std::to_string(i), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i) store->SetFloat("float " + std::to_string(i), floats[i]);
    for (size_t i = 0; i < strings.size(); ++i) store->SetString("string " + std::to_string(i), strings[i]);

    // The first round reads values that no backend has seen yet; the write-out at its end lets the
    // second round read them again once they are no longer pending. The names are built from the
    // same indexes as above, so each read meets its own value.
    for (bool written : {false, true}) {
        SCOPED_TRACE(written ? "after write-out" : "before write-out");
        for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(store->GetInt("int " + std::to_string(i)), ints[i]);
        for (size_t i = 0; i < floats.size(); ++i)
            EXPECT_EQ(store->GetFloat("float " + std::to_string(i)), floats[i]);
        for (size_t i = 0; i < strings.size(); ++i)
            EXPECT_EQ(store->GetString("string " + std::to_string(i)), strings[i]);
        EXPECT_EQ(store->TypeOfKey("int 0"), ValueType::Int);
        EXPECT_EQ(store->TypeOfKey("float 0"), ValueType::Float);
        EXPECT_EQ(store->TypeOfKey("string 0"), ValueType::String);
        ASSERT_TRUE(store->WriteOut());
    }
}

TEST_P(KeyValueStoreTest, ReadingAnotherTypeGivesTheFallback) {
    store->SetInt("n", 2);
    store->SetFloat("f", 1.5f);
    store->SetString("s", "7");
    // Types are never converted on reading: an int is not widened to a float, a float is not cut
    // to an int, and the text 7 is not parsed. The key still exists, so HasKey and a typed read
    // can disagree.
    EXPECT_EQ(store->GetFloat("n"), std::nullopt);
    EXPECT_EQ(store->GetString("n", "none"), "none");
    EXPECT_EQ(store->GetInt("f", -1), -1);
    EXPECT_EQ(store->GetInt("s", -1), -1);
    EXPECT_TRUE(store->HasKey("n"));

    store->SetString("n", "now text");  // a write replaces the type too
    EXPECT_EQ(store->GetInt("n"), std::nullopt);
    EXPECT_EQ(store->GetString("n"), "now text");
}

TEST_P(KeyValueStoreTest, MissingKeyGivesTheFallbackAndStaysMissing) {
    EXPECT_EQ(store->GetInt("Total Hoops Passed", 5), 5);
    EXPECT_EQ(store->GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(store->GetString("name", "guest"), "guest");
    EXPECT_FALSE(store->HasKey("Total Hoops Passed"));
    EXPECT_EQ(store->TypeOfKey("volume"), std::nullopt);
    // Reads with a fallback must not insert the key, or a mere look would show up in Keys and cost
    // a write-out.
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_FALSE(store->HasPendingChanges());
}

TEST_P(KeyValueStoreTest, DeleteKeyAndDeleteAll) {
    store->SetInt("b", 1);
    // Written after b on purpose: Keys is expected in sorted order, not in the order of writing.
    store->SetInt("a", 2);
    store->SetString("c", "x");
    ASSERT_TRUE(store->WriteOut());
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "b", "c"}));

    store->DeleteKey("b");
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("b", 9), 9);
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "c"}));
    // At this point the backend still holds b as 1 and a removal is pending; the new write has to
    // replace that removal.
    store->SetInt("b", 3);  // back again before any write-out
    EXPECT_EQ(store->GetInt("b"), 3);

    store->DeleteAll();
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_EQ(store->GetInt("a", -1), -1);
    // The keys are gone from the working copy but not from the backend, so the removal itself
    // counts as a change that waits.
    EXPECT_TRUE(store->HasPendingChanges());
    // Written after DeleteAll, so it must survive the removal when both go out together.
    store->SetInt("d", 4);
    ASSERT_TRUE(store->WriteOut());
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"d"}));
}

TEST_P(KeyValueStoreTest, OnlyRealChangesCostAWriteOut) {
    // With nothing pending a write-out succeeds without reaching the backend, and the counter
    // stays where it is.
    EXPECT_TRUE(store->WriteOut());
    EXPECT_EQ(store->writeOutCount(), 0u);

    store->SetInt("a", 1);
    store->SetInt("a", 2);
    store->SetFloat("f", 1.0f);
    EXPECT_TRUE(store->WriteOut());
    // Three writes to two keys make a single write-out, because the counter follows write-outs and
    // not changes.
    EXPECT_EQ(store->writeOutCount(), 1u);
    EXPECT_TRUE(store->WriteOut());
    EXPECT_EQ(store->writeOutCount(), 1u);

    store->SetInt("a", 2);       // the same value again
    store->SetFloat("f", 1.0f);
    // Removing a key that does not exist changes nothing and so must leave nothing pending.
    store->DeleteKey("missing");
    EXPECT_FALSE(store->HasPendingChanges());
    store->SetFloat("f", -0.0f);  // not the same bits as before
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_TRUE(store->WriteOut());
    EXPECT_EQ(store->writeOutCount(), 2u);
}

// ---- what a write-out hands to the backend ----

// New keys take the entries kept ready for them, until those run out, and
// keys too long for one take a fresh entry: every one reads back, in order,
// and is written out, and room is made again afterwards.
TEST(KeyValueStoreNewKeysTest, KeysWrittenForTheFirstTimeReadBackAndAreWrittenOut) {
    RecordingStore store;
    ASSERT_EQ(store.spareKeys(), KeyValueStore::SPARE_KEYS);
    // Ten characters over the limit before the rest of the name is added, so this key cannot use a
    // kept entry.
    const std::string longKey(KeyValueStore::SPARE_KEY_CHARS + 10, 'k');
    std::map<std::string, int> expected;
    // Eight more keys than there are kept entries. The long key takes none, and the others, with
    // the name stored after the loop, still use up all of them.
    for (size_t n = 0; n < KeyValueStore::SPARE_KEYS + 8; ++n) {
        std::string key = (n == 3 ? longKey : "") + "Key " + std::to_string(n);
        store.SetInt(key, int(n) * 7);
        expected[key] = int(n) * 7;
    }
    store.SetString("Name", "a name long enough to live outside any small buffer");
    EXPECT_EQ(store.spareKeys(), 0u);
    for (auto& [key, value] : expected) EXPECT_EQ(store.GetInt(key), value) << key;
    EXPECT_EQ(store.GetString("Name"), "a name long enough to live outside any small buffer");
    std::vector<std::string> keys = store.Keys();
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    // The extra one is the string key, which is not in the map of expected ints.
    EXPECT_EQ(keys.size(), expected.size() + 1);
    ASSERT_TRUE(store.WriteOut());
    EXPECT_EQ(store.batches.at(0).changes.size(), expected.size() + 1);
    // The long key was built at n = 3, and 3 * 7 gives 21.
    EXPECT_EQ(store.batches.at(0).changes.at(longKey + "Key 3"), StoredValue(21));
    // Tops the kept entries up again from 0 to the full number.
    store.KeepRoomForNewKeys();
    EXPECT_EQ(store.spareKeys(), KeyValueStore::SPARE_KEYS);
    store.SetInt("Key 0", 1);  // an existing key takes no new entry
    EXPECT_EQ(store.spareKeys(), KeyValueStore::SPARE_KEYS);
}

// Keys of every length about the room's edge: those that fit take a kept
// entry, longer ones a fresh one, and each is counted where it went. Each
// reads back, takes no second entry when written again, is deleted and
// written out like any other, and persists through a file store.
TEST(KeyValueStoreNewKeysTest, KeysOfAnyLengthAreStoredAndOnlyTheLongOnesLackRoom) {
    const size_t room = KeyValueStore::SPARE_KEY_CHARS;
    struct Case { size_t length; bool fits; };
    // The limit is inclusive: a key of exactly room characters still fits, and one more character
    // no longer does.
    const Case cases[] = {{1, true}, {15, true}, {16, true}, {room - 1, true}, {room, true},
                          {room + 1, false}, {300, false}, {5000, false}};
    store_test::TempDir dir;
    const std::string file = dir.File("store.db");
    std::map<std::string, int> written;
    {
        SqliteStore store(file);
        // Fills the kept entries before the counter is read, so that the loop measures only its
        // own keys.
        store.KeepRoomForNewKeys();
        uint64_t withoutRoom = store.keysStoredWithoutRoom();
        int n = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.length);
            // Different from its first byte on, so no key is a prefix of another.
            std::string key(c.length, 'a' + char(n % 26));
            const size_t spare = store.spareKeys();
            // The letter was taken from n before this increment, so the first key is made of the
            // letter a and gets 1, the next is made of b and gets 2. The second write below turns
            // these into 10 and 20.
            store.SetInt(key, ++n);
            written[key] = n;
            // Each new key moves exactly one of the two counters: one that fits uses up a kept
            // entry, one that does not raises the count of keys stored without room.
            EXPECT_EQ(store.spareKeys(), c.fits ? spare - 1 : spare);
            EXPECT_EQ(store.keysStoredWithoutRoom(), withoutRoom + (c.fits ? 0 : 1));
            withoutRoom = store.keysStoredWithoutRoom();
            store.SetInt(key, n * 10);  // the entry it has
            written[key] = n * 10;
            EXPECT_EQ(store.keysStoredWithoutRoom(), withoutRoom);
            EXPECT_EQ(store.GetInt(key), n * 10);
        }
        // The eight cases use the letters a to h, so this key clashes with none of them. It is
        // written out before it is deleted, which makes the second write-out remove a real row.
        const std::string doomed(room + 40, 'z');
        store.SetString(doomed, "gone soon");
        ASSERT_TRUE(store.WriteOut());
        store.DeleteKey(doomed);
        EXPECT_FALSE(store.HasKey(doomed));
        ASSERT_TRUE(store.WriteOut());
        for (auto& [key, value] : written) EXPECT_EQ(store.GetInt(key), value) << key.size();
    }
    SqliteStore reopened(file);
    // The deleted key is not in the map, so equal sizes also show that it did not come back from
    // the file.
    EXPECT_EQ(reopened.Keys().size(), written.size());
    for (auto& [key, value] : written) EXPECT_EQ(reopened.GetInt(key), value) << key.size();
}


TEST(KeyValueStoreWriteOutTest, HandsOverOnlyWhatChangedSinceTheLastOne) {
    RecordingStore store;
    store.SetInt("a", 1);
    store.SetInt("b", 1);
    store.SetString("c", "x");
    ASSERT_TRUE(store.WriteOut());
    ASSERT_EQ(store.batches.size(), 1u);
    EXPECT_EQ(store.batches[0].changes.size(), 3u);

    // Two writes to one key between write-outs collapse into the last value, so the backend sees 3
    // and never 2. The untouched key a does not appear at all.
    store.SetInt("b", 2);
    store.SetInt("b", 3);
    store.DeleteKey("c");
    ASSERT_TRUE(store.WriteOut());
    ASSERT_EQ(store.batches.size(), 2u);
    const auto& second = store.batches[1];
    EXPECT_FALSE(second.removeAllFirst);
    ASSERT_EQ(second.changes.size(), 2u);
    EXPECT_EQ(second.changes.at("b"), StoredValue(3));
    EXPECT_EQ(second.changes.at("c"), std::nullopt);
}

TEST(KeyValueStoreWriteOutTest, DeleteAllReachesTheBackendWithLaterWrites) {
    RecordingStore store;
    store.SetInt("a", 1);
    ASSERT_TRUE(store.WriteOut());
    // Never written out, and dropped by the DeleteAll that follows. The batch must therefore not
    // mention it, while a, already in the backend, is covered by the flag.
    store.SetInt("b", 1);
    store.DeleteAll();
    store.SetInt("c", 5);
    ASSERT_TRUE(store.WriteOut());
    const auto& batch = store.batches.back();
    EXPECT_TRUE(batch.removeAllFirst);
    ASSERT_EQ(batch.changes.size(), 1u);
    EXPECT_EQ(batch.changes.at("c"), StoredValue(5));

    store.SetInt("c", 6);
    ASSERT_TRUE(store.WriteOut());
    // The removal was handed over once. If the flag stayed set, every later write-out would wipe
    // the rows it does not mention.
    EXPECT_FALSE(store.batches.back().removeAllFirst);
}

TEST(KeyValueStoreWriteOutTest, AFailedWriteOutKeepsEverythingPending) {
    RecordingStore store;
    store.SetInt("a", 1);
    ASSERT_TRUE(store.WriteOut());
    store.DeleteAll();
    store.SetInt("b", 2);
    store.fail = true;
    // A pending change is not a failure yet; the flag follows the outcome of the latest attempt.
    EXPECT_FALSE(store.writeOutFailing());
    EXPECT_FALSE(store.WriteOut());
    EXPECT_TRUE(store.writeOutFailing());  // the menu tells the player
    EXPECT_TRUE(store.HasPendingChanges());
    // The one counted write-out is the first; the refused attempt does not add to it.
    EXPECT_EQ(store.writeOutCount(), 1u);
    // Made after the failure, this change has to join those still waiting, so the next batch
    // carries b and c along with the removal.
    store.SetInt("c", 3);

    store.fail = false;
    ASSERT_TRUE(store.WriteOut());
    EXPECT_FALSE(store.writeOutFailing());
    const auto& batch = store.batches.back();
    EXPECT_TRUE(batch.removeAllFirst);
    EXPECT_EQ(batch.changes.size(), 2u);
    EXPECT_FALSE(store.HasPendingChanges());
}

}  // namespace
