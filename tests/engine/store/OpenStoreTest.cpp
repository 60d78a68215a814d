/*
 * Covers how the game gets its store: which kind OpenStore picks for a data folder, what it
 * reports when it has to fall back to memory, and how the lock on the folder keeps a second store
 * out. The last test follows the current store through the life of a Runtime. A caller gets a
 * working store in each of these cases, so the outcome shows in the type of the store and in the
 * StoreOpening that is filled in.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/store/FolderLock.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/OpenStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/Store.h"
#include "tests/engine/store/StoreTestFiles.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

class OpenStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Log::Clear(); }
    store_test::TempDir dir;
};

TEST_F(OpenStoreTest, OpensAFileStoreInTheDataFolderCreatingIt) {
    const std::string dataDir = dir.File("data/nested");
    // Every field starts with a wrong value, so the checks below show that a successful opening
    // resets all three and does not merely leave them alone.
    StoreOpening opening{"stale", true, "stale"};
    {
        auto store = OpenStore(dataDir, &opening);
        ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
        EXPECT_EQ(opening.problem, "");
        EXPECT_FALSE(opening.otherCopy);
        EXPECT_EQ(opening.movedAside, "");
        store->SetInt("x", 1);
        ASSERT_TRUE(store->WriteOut());
    }
    EXPECT_TRUE(fs::exists(fs::path(dataDir) / STORE_FILE_NAME));
    // The first store went out of scope above and released the folder. If it were still open, this
    // call would return a memory store without the value.
    EXPECT_EQ(OpenStore(dataDir)->GetInt("x"), 1);
}

TEST_F(OpenStoreTest, NoDataFolderMeansAMemoryStore) {
    StoreOpening opening;
    auto store = OpenStore("", &opening);
    EXPECT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr);
    EXPECT_EQ(opening.problem, "");
    EXPECT_FALSE(Log::Contains(LogLevel::Error, ""));
}

TEST_F(OpenStoreTest, AnUnusableDataFolderFallsBackToMemoryWithALoggedError) {
    // Blocked paths that even a privileged user cannot write through.
    const std::string file = dir.File("a file");
    std::ofstream(file) << "not a folder";
    // Here the folder itself is fine, but a directory already has the name of the store file.
    const std::string folderAsStoreFile = dir.File("taken");
    fs::create_directories(fs::path(folderAsStoreFile) / STORE_FILE_NAME);

    // Three ways to be unusable: a folder that would lie below a regular file, the regular file
    // itself, and a folder whose store file cannot be opened.
    for (const std::string& dataDir : {file + "/data", file, folderAsStoreFile}) {
        SCOPED_TRACE(dataDir);
        Log::Clear();
        StoreOpening opening;
        auto store = OpenStore(dataDir, &opening);
        ASSERT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr);
        // The problem text names the folder, and the same text goes to the log as an error.
        EXPECT_NE(opening.problem.find(dataDir), std::string::npos) << opening.problem;
        EXPECT_FALSE(opening.otherCopy);
        EXPECT_TRUE(Log::Contains(LogLevel::Error, opening.problem));
        store->SetInt("still works", 1);
        EXPECT_TRUE(store->WriteOut());
        EXPECT_EQ(store->GetInt("still works"), 1);
    }
    EXPECT_TRUE(fs::is_regular_file(file));  // nothing was moved aside or replaced
}

TEST_F(OpenStoreTest, ASecondStoreOnTheSameFolderIsRefusedUntilTheFirstCloses) {
    const std::string dataDir = dir.File("shared");
    auto first = OpenStore(dataDir);
    ASSERT_NE(dynamic_cast<SqliteStore*>(first.get()), nullptr);
    first->SetInt("Games Played", 3);
    ASSERT_TRUE(first->WriteOut());

    StoreOpening opening;
    auto second = OpenStore(dataDir, &opening);
    EXPECT_NE(dynamic_cast<MemoryStore*>(second.get()), nullptr);
    EXPECT_TRUE(opening.otherCopy);
    EXPECT_NE(opening.problem.find(dataDir), std::string::npos) << opening.problem;
    EXPECT_FALSE(second->HasKey("Games Played"));  // it plays from memory, writes nothing
    // This write stays in the second store's memory. The value 4 read at the end shows that it
    // never reached the file.
    second->SetInt("Games Played", 1);
    EXPECT_TRUE(second->WriteOut());

    // The lock goes with the first store, after its last write-out.
    first->SetInt("Games Played", 4);
    // The value 4 has not been written out yet; closing the first store saves it and then releases
    // the lock. The second store can close at any time, since it holds neither file nor lock.
    first.reset();
    second.reset();
    // Cleared so that the result of the refused opening cannot be mistaken for that of the next
    // one.
    opening = {};
    auto third = OpenStore(dataDir, &opening);
    ASSERT_NE(dynamic_cast<SqliteStore*>(third.get()), nullptr);
    EXPECT_FALSE(opening.otherCopy);
    EXPECT_EQ(third->GetInt("Games Played"), 4);
}

TEST_F(OpenStoreTest, TheLockIsHeldByTheStoreNotByTheFile) {
    // A lock file left behind by a killed copy holds nothing.
    const std::string dataDir = dir.File("left");
    fs::create_directories(dataDir);
    // Only the file is present and no process holds a lock on it, so its mere existence must not
    // keep the store from opening.
    std::ofstream(fs::path(dataDir) / FolderLock::FILE_NAME) << "left by a killed copy";
    StoreOpening opening;
    auto store = OpenStore(dataDir, &opening);
    EXPECT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr) << opening.problem;
}

TEST(StoreTest, IsAnEmptyMemoryStoreUntilTheAppPicksOneAndAgainAfterShutdown) {
    store_test::TempDir dir;
    const std::string file = dir.File("s.db");
    {
        // The inner scope sets the runtime's lifetime; the checks after it look at what its
        // destruction leaves behind.
        Runtime runtime;
        EXPECT_NE(dynamic_cast<MemoryStore*>(&Store::Current()), nullptr);
        Store::Current().SetInt("memory only", 1);
        EXPECT_EQ(Store::Current().GetInt("memory only"), 1);

        Store::Use(std::make_unique<SqliteStore>(file));
        EXPECT_NE(dynamic_cast<SqliteStore*>(&Store::Current()), nullptr);
        // Switching stores does not carry values over from the memory store to the file store.
        EXPECT_FALSE(Store::Current().HasKey("memory only"));
        Store::Current().SetInt("checkpointed", 1);
        ASSERT_TRUE(Store::Current().WriteOut());
        // The committed change sits in the write-ahead log beside the file; the checkpoint moves
        // it into the database and cuts the log to zero length.
        EXPECT_GT(std::filesystem::file_size(file + "-wal"), 0u);
        EXPECT_TRUE(Store::Current().Checkpoint());  // the file store's own, through the interface
        EXPECT_EQ(std::filesystem::file_size(file + "-wal"), 0u);
        // No write-out follows on purpose, so the value can reach the file only through the
        // closing of the store.
        Store::Current().SetInt("pending at exit", 7);
    }
    // The runtime's end closed the file store, which saved what was pending.
    EXPECT_NE(dynamic_cast<MemoryStore*>(&Store::Current()), nullptr);
    EXPECT_TRUE(Store::Current().Keys().empty());
    EXPECT_EQ(SqliteStore(file).GetInt("pending at exit"), 7);
}

}  // namespace
