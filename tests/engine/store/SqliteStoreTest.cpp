/*
 * Exercises the SQLite store against real files: what survives a reopening, which rows a write-out
 * touches, how the write-ahead log is emptied, and what happens to locked or damaged files. A
 * store loads the whole table into its working copy when it opens and later writes back only the
 * changes, in one transaction. The tests therefore open a second store or a raw connection to see
 * what is truly in the file, and use inner scopes where the first must be closed before that. The
 * damage tests run one scenario over several kinds of broken file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <regex>

#include "engine/Log.h"
#include "engine/store/SqliteStore.h"
#include "tests/engine/store/StoreTestFiles.h"

using namespace engine;
using store_test::RawDb;
using store_test::Rows;

namespace {

namespace fs = std::filesystem;

class SqliteStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Log::Clear(); }
    store_test::TempDir dir;
    // Built from dir, so it has to be declared after it; members are initialised in the order of
    // declaration.
    std::string file = dir.File("store.db");
};

TEST_F(SqliteStoreTest, ReopenedStoreHoldsTheLastWriteOut) {
    {
        SqliteStore store(file);
        store.SetInt("Total Hoops Passed", 42);
        store.SetFloat("volume", 0.75f);
        store.SetString("name", "Ada");
        ASSERT_TRUE(store.WriteOut());
    }
    SqliteStore store(file);
    EXPECT_EQ(store.GetInt("Total Hoops Passed"), 42);
    EXPECT_EQ(store.GetFloat("volume"), 0.75f);
    EXPECT_EQ(store.GetString("name"), "Ada");
    EXPECT_EQ(store.Keys().size(), 3u);
    EXPECT_FALSE(store.HasPendingChanges());  // loading is not a change
}

TEST_F(SqliteStoreTest, ChangesAfterTheLastWriteOutAreNotInTheFile) {
    SqliteStore writer(file);
    writer.SetInt("a", 1);
    writer.SetInt("b", 1);
    ASSERT_TRUE(writer.WriteOut());
    // These three changes stay in the writer's working copy until its next write-out, so the
    // reader must still find the old a and b and no c.
    writer.SetInt("a", 2);
    writer.SetInt("c", 3);
    writer.DeleteKey("b");

    // Another connection sees only what was committed.
    SqliteStore reader(file);
    EXPECT_EQ(reader.GetInt("a"), 1);
    EXPECT_EQ(reader.GetInt("b"), 1);
    EXPECT_FALSE(reader.HasKey("c"));

    ASSERT_TRUE(writer.WriteOut());
    // A new store is opened because the reader keeps the copy it loaded and would not notice the
    // second commit.
    SqliteStore later(file);
    EXPECT_EQ(later.GetInt("a"), 2);
    EXPECT_FALSE(later.HasKey("b"));
    EXPECT_EQ(later.GetInt("c"), 3);
}

TEST_F(SqliteStoreTest, ClosingWritesOutWhatIsPending) {
    {
        SqliteStore store(file);
        store.SetInt("kept", 1);
        ASSERT_TRUE(store.WriteOut());
        store.DeleteAll();  // no write-out follows: the store saves it on close
        store.SetInt("after reset", 2);
    }
    SqliteStore store(file);
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"after reset"}));
}

TEST_F(SqliteStoreTest, DeleteAllThenWriteOutLeavesAnEmptyTable) {
    {
        SqliteStore store(file);
        for (int i = 0; i < 20; ++i) store.SetInt("key " + std::to_string(i), i);
        ASSERT_TRUE(store.WriteOut());
        ASSERT_EQ(RawDb(file).One("SELECT count(*) FROM entries"), "20");
        store.DeleteAll();
        ASSERT_TRUE(store.WriteOut());
        // Counts the rows that were removed, although the working copy was already empty when the
        // write-out ran.
        EXPECT_EQ(store.rowsChangedByLastWriteOut(), 20);
        EXPECT_EQ(RawDb(file).One("SELECT count(*) FROM entries"), "0");
    }
    EXPECT_TRUE(SqliteStore(file).Keys().empty());
}

TEST_F(SqliteStoreTest, WriteOutTouchesOnlyChangedRows) {
    {
        SqliteStore store(file);
        for (int i = 0; i < 50; ++i) store.SetInt("key " + std::to_string(i), i);
        ASSERT_TRUE(store.WriteOut());
    }
    {
        // The file itself records every row a statement touches.
        RawDb raw(file);
        // The table and the triggers are stored in the database file itself, so they also record
        // what the store's own connection does after this one has closed.
        raw.Exec("CREATE TABLE touched(key TEXT)");
        raw.Exec("CREATE TRIGGER on_insert AFTER INSERT ON entries BEGIN INSERT INTO touched VALUES(new.key); END");
        raw.Exec("CREATE TRIGGER on_update AFTER UPDATE ON entries BEGIN INSERT INTO touched VALUES(new.key); END");
        // A deleted row has no new values in SQLite, so this trigger has to use old.key.
        raw.Exec("CREATE TRIGGER on_delete AFTER DELETE ON entries BEGIN INSERT INTO touched VALUES(old.key); END");
    }
    SqliteStore store(file);
    store.SetInt("key 7", 700);
    store.SetInt("key 8", 8);  // unchanged value
    store.DeleteKey("key 9");
    store.SetInt("new key", 1);
    ASSERT_TRUE(store.WriteOut());
    // One update, one delete and one insert make three. Key 8 was given the value it already had
    // and costs nothing.
    EXPECT_EQ(store.rowsChangedByLastWriteOut(), 3);
    EXPECT_EQ(RawDb(file).Query("SELECT key FROM touched ORDER BY key"),
              (Rows{{"key 7"}, {"key 9"}, {"new key"}}));

    ASSERT_TRUE(store.WriteOut());  // nothing changed: nothing touched
    // Still the three rows from before, so an empty write-out rewrites no entry at all.
    EXPECT_EQ(RawDb(file).One("SELECT count(*) FROM touched"), "3");
}

TEST_F(SqliteStoreTest, KeysAndTextAreStoredVerbatim) {
    const std::vector<std::string> texts{
        "Robert'); DROP TABLE entries;--",
        "\"double\" 'single' ; -- /* comment */",
        "?1 :name @x $y",
        "\xe7\x90\x83 \xf0\x9f\x8f\x80 ball",
    };
    {
        SqliteStore store(file);
        // Each text serves as key and as value, so both paths into the database are tested. The
        // quotes, comment marks and parameter names would change the statement if they were pasted
        // into it.
        for (auto& t : texts) store.SetString(t, t);
        ASSERT_TRUE(store.WriteOut());
    }
    RawDb raw(file);
    // The count also proves that the table is still there after the text that tries to drop it.
    EXPECT_EQ(raw.One("SELECT count(*) FROM entries"), std::to_string(texts.size()));
    for (auto& t : texts) {
        SCOPED_TRACE(t);
        // The key is bound as a parameter here as well, so the check itself does not depend on
        // quoting.
        EXPECT_EQ(raw.Query("SELECT value FROM entries WHERE key = ?1", &t), (Rows{{t}}));
    }
    SqliteStore store(file);
    for (auto& t : texts) EXPECT_EQ(store.GetString(t), t);
}

TEST_F(SqliteStoreTest, FloatsSurviveExactly) {
    const float values[] = {0.1f, -0.0f, std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max()};
    {
        SqliteStore store(file);
        for (int i = 0; i < 5; ++i) store.SetFloat("f" + std::to_string(i), values[i]);
        ASSERT_TRUE(store.WriteOut());
    }
    SqliteStore store(file);
    for (int i = 0; i < 5; ++i) {
        auto read = store.GetFloat("f" + std::to_string(i));
        ASSERT_TRUE(read);
        // Negative and positive zero compare equal, so only the sign bit can show that -0.0f came
        // back as itself.
        EXPECT_EQ(std::signbit(*read), std::signbit(values[i]));
        EXPECT_EQ(*read, values[i]);
    }
}

TEST_F(SqliteStoreTest, ANullValueReadsAsMissingSoTheDefaultApplies) {
    {
        SqliteStore store(file);
        store.SetFloat("Time Played", std::numeric_limits<float>::quiet_NaN());  // SQLite keeps a NaN as NULL
        ASSERT_TRUE(store.WriteOut());
        // The value is missing even before the file is read again, so the game sees the same
        // default before and after a restart.
        EXPECT_EQ(store.GetFloat("Time Played", 3.0f), 3.0f);  // the working copy agrees with the file
    }
    {
        RawDb raw(file);
        // Rows the store did not write itself: their types are given but their values are NULL,
        // and loading must leave them out.
        raw.Exec("INSERT INTO entries VALUES('null int', 1, NULL), ('null text', 3, NULL)");
    }
    SqliteStore store(file);
    for (const char* key : {"Time Played", "null int", "null text"}) EXPECT_FALSE(store.HasKey(key)) << key;
    EXPECT_EQ(store.GetFloat("Time Played", 0.0f), 0.0f);
}

// Two stores on one file, the second loaded before the first wrote: what
// two copies of the game would do without the folder lock.
TEST_F(SqliteStoreTest, ARaiseOnlyKeyIsNeverLoweredByAStaleWriter) {
    struct Case {
        const char* name;
        StoredValue fresh;  // written first, by the up-to-date store
        StoredValue stale;  // written next, by the store that never saw it
        StoredValue kept;   // what the file must hold afterwards
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A stale 10 must not replace 50, but a stale 50 does replace 10; with negatives, -3 stays
    // over -7. The last two rows hold nothing that can be compared as a number, a NaN kept as NULL
    // and a text, so the newer number simply takes their place.
    const Case cases[] = {
        {"lower int", StoredValue(50), StoredValue(10), StoredValue(50)},
        {"higher int", StoredValue(10), StoredValue(50), StoredValue(50)},
        {"negative", StoredValue(-3), StoredValue(-7), StoredValue(-3)},
        {"lower float", StoredValue(161.5f), StoredValue(20.25f), StoredValue(161.5f)},
        {"stored NaN", StoredValue(nan), StoredValue(2.0f), StoredValue(2.0f)},
        {"type changed", StoredValue(std::string("text")), StoredValue(7), StoredValue(7)},
    };
    // Both are opened on an empty file before anything is written. The stale store thus cannot
    // know the fresh values, and the comparison has to take place against the row in the file.
    SqliteStore fresh(file), stale(file);
    for (const Case& c : cases) {
        fresh.KeepRaising(c.name);
        stale.KeepRaising(c.name);
    }
    fresh.KeepRaising("lowered on purpose");  // only one store says so: the other's write stands
    // Calls the setter that matches the type held by the variant; whatever is neither int nor
    // float must be a string, or std::get throws.
    auto set = [](SqliteStore& store, const std::string& key, const StoredValue& value) {
        if (auto* i = std::get_if<int>(&value)) store.SetInt(key, *i);
        else if (auto* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
        else store.SetString(key, std::get<std::string>(value));
    };
    for (const Case& c : cases) set(fresh, c.name, c.fresh);
    fresh.SetInt("lowered on purpose", 5);
    // Must commit before the stale store does, as the test is about the second writer meeting
    // larger values in the file.
    ASSERT_TRUE(fresh.WriteOut());
    for (const Case& c : cases) set(stale, c.name, c.stale);
    stale.SetInt("lowered on purpose", 1);
    ASSERT_TRUE(stale.WriteOut());

    SqliteStore reopened(dir.File("store.db"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The kept values in the table are ints or floats only, which is why the other branch can
        // ask for a float directly.
        if (auto* i = std::get_if<int>(&c.kept)) EXPECT_EQ(reopened.GetInt(c.name), *i);
        else EXPECT_EQ(reopened.GetFloat(c.name), std::get<float>(c.kept));
    }
    EXPECT_EQ(reopened.GetInt("lowered on purpose"), 1);
}

TEST_F(SqliteStoreTest, DeletingARaiseOnlyKeyStillClearsIt) {
    SqliteStore store(file);
    store.KeepRaising("Best Score");
    store.SetInt("Best Score", 90);
    ASSERT_TRUE(store.WriteOut());
    // The removal and the smaller value go out in the same write-out. The row with 90 has to be
    // gone before 4 is compared with it, or 4 would be turned away.
    store.DeleteAll();
    store.SetInt("Best Score", 4);
    ASSERT_TRUE(store.WriteOut());
    // The same with a single key and with the removal written out on its own, after which 2 may
    // follow 4.
    store.DeleteKey("Best Score");
    ASSERT_TRUE(store.WriteOut());
    store.SetInt("Best Score", 2);
    ASSERT_TRUE(store.WriteOut());
    RawDb raw(file);
    EXPECT_EQ(raw.One("SELECT value FROM entries WHERE key = 'Best Score'"), "2");
}

TEST_F(SqliteStoreTest, RowsOfUnknownShapeAreSkipped) {
    { SqliteStore store(file); }
    {
        RawDb raw(file);
        // Four rows that must not load: a text marked as int, a number above the int maximum of
        // 2147483647, a type the store does not use, and a blob in place of text. One such row
        // must not keep the good one from loading.
        raw.Exec("INSERT INTO entries VALUES('good', 1, 5), ('text as int', 1, 'x'), ('huge', 1, 9000000000),"
                 "('odd type', 9, 1), ('blob', 3, x'00ff')");
    }
    SqliteStore store(file);
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"good"}));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "text as int"));
}

TEST_F(SqliteStoreTest, FileRunsInWalModeAndCheckpointEmptiesTheLog) {
    SqliteStore store(file);
    // Each round changes the value and is committed by itself, so the log grows thirty times
    // without being emptied.
    for (int i = 0; i < 30; ++i) {
        store.SetInt("frame", i);
        ASSERT_TRUE(store.WriteOut());
    }
    EXPECT_EQ(RawDb(file).One("PRAGMA journal_mode"), "wal");
    ASSERT_TRUE(fs::exists(file + "-wal"));
    EXPECT_GT(fs::file_size(file + "-wal"), 0u);  // no automatic checkpoint emptied it
    ASSERT_TRUE(store.Checkpoint());
    EXPECT_EQ(fs::file_size(file + "-wal"), 0u);
    // The checkpoint that was asked for is not counted; the counter is for those the store makes
    // by itself when the log gets too long.
    EXPECT_EQ(store.forcedCheckpoints(), 0);
}

TEST_F(SqliteStoreTest, ALogGrowingPastItsLimitIsCheckpointedAnyway) {
    SqliteStore store(file);
    int frames = 0;
    // The second condition ends the loop if no checkpoint ever comes, so a broken limit fails the
    // test instead of hanging it.
    while (store.forcedCheckpoints() == 0 && frames < 3 * SqliteStore::WAL_PAGE_LIMIT) {
        store.SetInt("frame", ++frames);
        ASSERT_TRUE(store.WriteOut());
    }
    EXPECT_EQ(store.forcedCheckpoints(), 1);
    // Also guards against the opposite error, a checkpoint forced long before the log is near its
    // limit.
    EXPECT_GE(frames, SqliteStore::WAL_PAGE_LIMIT / 2);  // each commit adds at least a page or two
    // The latest commit must be readable after the forced checkpoint, so nothing was lost while
    // the log was folded in.
    EXPECT_EQ(RawDb(file).One("SELECT value FROM entries WHERE key = 'frame'"), std::to_string(frames));
}

TEST_F(SqliteStoreTest, AWriteOutThatCannotGetTheFileKeepsItsChangesForTheNextOne) {
    SqliteStore store(file);
    store.SetInt("a", 1);
    ASSERT_TRUE(store.WriteOut());
    store.DeleteAll();
    store.SetInt("b", 2);
    {
        RawDb other(file);
        // Takes SQLite's write lock at once, without waiting for a first write, so the store
        // cannot start its own transaction.
        other.Exec("BEGIN IMMEDIATE");  // another writer holds the file
        EXPECT_FALSE(store.WriteOut());
        // The second attempt shows that a failed one keeps the changes even when it is repeated.
        EXPECT_FALSE(store.WriteOut());
        other.Exec("ROLLBACK");
    }
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "write-out failed"));
    EXPECT_TRUE(store.HasPendingChanges());
    EXPECT_EQ(RawDb(file).Query("SELECT key FROM entries"), (Rows{{"a"}}));  // nothing half-done

    // The removal and the new key were kept together, so one retry leaves b as the only row.
    ASSERT_TRUE(store.WriteOut());
    EXPECT_EQ(RawDb(file).Query("SELECT key, value FROM entries"), (Rows{{"b", "2"}}));
}

// ---- damaged files ----

struct Damage {
    const char* name;
    // Changes the file in place or replaces it. It runs while no store has the file open.
    std::function<void(const std::string& file)> apply;
};

// Makes GoogleTest show the kind of damage by name when a case fails.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

// Adds the parameter to the existing fixture, so these tests share its folder, file path and
// cleared log.
class SqliteStoreDamageTest : public SqliteStoreTest, public ::testing::WithParamInterface<Damage> {};

INSTANTIATE_TEST_SUITE_P(
    Files, SqliteStoreDamageTest,
    ::testing::Values(
        Damage{"Garbage",
               [](const std::string& f) {
                   std::ofstream out(f, std::ios::binary | std::ios::trunc);
                   // A fixed formula gives the same bytes on every run, so a failure can be
                   // repeated.
                   for (int i = 0; i < 8192; ++i) out.put(char((i * 7919 + 13) & 0xff));
               }},
        Damage{"BrokenPages",
               [](const std::string& f) {
                   // A valid header over pages of noise.
                   std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
                   // Leaves the first 4096 bytes as they were and overwrites the next 12288. The
                   // stream is opened for reading and writing without truncation, so the rest of
                   // the file stays too.
                   io.seekp(4096);
                   for (int i = 0; i < 4096 * 3; ++i) io.put(char((i * 31 + 5) & 0xff));
               }},
        Damage{"ForeignTable",
               [](const std::string& f) {
                   // The old file goes first, so the result is a valid database that has a table
                   // of the expected name with other columns.
                   fs::remove(f);
                   RawDb raw(f, true);
                   raw.Exec("CREATE TABLE entries(id INTEGER PRIMARY KEY, name TEXT)");
               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(SqliteStoreDamageTest, IsMovedAsideWithATimeStampAndAFreshStoreWorks) {
    {
        SqliteStore store(file);
        // About 40000 bytes of values make the file long enough for the noise, which reaches up to
        // byte 16384, to land on pages in use.
        for (int i = 0; i < 400; ++i) store.SetString("key " + std::to_string(i), std::string(100, 'v'));
        ASSERT_TRUE(store.WriteOut());
    }
    ASSERT_FALSE(fs::exists(file + "-wal"));  // closing folded the log into the file
    GetParam().apply(file);
    // A log lying next to a damaged file belongs to that file; left in place, it would sit beside
    // the new database under the name SQLite looks for.
    std::ofstream(file + "-wal") << "a stale log of the old file";

    SqliteStore store(file);
    const std::string moved = store.movedAsidePath();
    ASSERT_FALSE(moved.empty());
    // The dots of the path are escaped so that they match only dots. After the path come
    // .corrupt-, eight digits, a dash and six digits, with nothing behind them.
    EXPECT_TRUE(std::regex_match(moved, std::regex(std::regex_replace(file, std::regex("[.]"), "\\.") +
                                                   R"(\.corrupt-\d{8}-\d{6})")))
        << moved;
    EXPECT_TRUE(fs::exists(moved));
    // The log moves along under the matching name, which keeps the damaged pair together.
    EXPECT_TRUE(fs::exists(moved + "-wal"));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, moved));
    EXPECT_TRUE(store.Keys().empty());

    store.SetInt("fresh", 1);
    ASSERT_TRUE(store.WriteOut());
    SqliteStore reopened(file);
    // Nothing was moved this time, so the replacement is a valid store file and not another
    // damaged one.
    EXPECT_TRUE(reopened.movedAsidePath().empty());
    EXPECT_EQ(reopened.Keys(), (std::vector<std::string>{"fresh"}));
}

TEST_F(SqliteStoreTest, MovingAsideNeverOverwritesAnEarlierCopy) {
    std::vector<std::string> moved;
    for (int round = 0; round < 2; ++round) {
        // Each round puts new garbage over whatever the previous store left, so the second opening
        // has to move a file aside as well.
        std::ofstream(file, std::ios::trunc) << "not a database, round " << round << std::string(600, '!');
        // The unnamed store closes at the end of the statement, before the next round overwrites
        // the file. Both rounds can fall within one second, where the time stamp alone would give
        // the same name twice.
        moved.push_back(SqliteStore(file).movedAsidePath());
    }
    EXPECT_NE(moved[0], moved[1]);
    EXPECT_TRUE(fs::exists(moved[0]));
    EXPECT_TRUE(fs::exists(moved[1]));
}

TEST_F(SqliteStoreTest, AFileThatCannotBeOpenedIsAnErrorNotDamage) {
    fs::create_directory(file);  // a folder where the file should be
    // Failing to open says nothing about the contents, so the store throws and moves nothing; the
    // directory must still be in its place afterwards.
    EXPECT_THROW(SqliteStore{file}, StoreError);
    EXPECT_TRUE(fs::is_directory(file));
    // The store does not create missing parent folders itself, so this path fails in the same way.
    EXPECT_THROW(SqliteStore{dir.File("no such folder/store.db")}, StoreError);
}

}  // namespace
