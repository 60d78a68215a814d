#include <gtest/gtest.h>

#include <fstream>

#include "engine/Log.h"
#include "engine/Runtime.h"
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
    std::string problem = "stale";
    {
        auto store = OpenStore(dataDir, &problem);
        ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
        EXPECT_EQ(problem, "");
        store->SetInt("x", 1);
        ASSERT_TRUE(store->WriteOut());
    }
    EXPECT_TRUE(fs::exists(fs::path(dataDir) / STORE_FILE_NAME));
    EXPECT_EQ(OpenStore(dataDir)->GetInt("x"), 1);
}

TEST_F(OpenStoreTest, NoDataFolderMeansAMemoryStore) {
    std::string problem;
    auto store = OpenStore("", &problem);
    EXPECT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr);
    EXPECT_EQ(problem, "");
    EXPECT_FALSE(Log::Contains(LogLevel::Error, ""));
}

TEST_F(OpenStoreTest, AnUnusableDataFolderFallsBackToMemoryWithALoggedError) {
    // Blocked paths that even a privileged user cannot write through.
    const std::string file = dir.File("a file");
    std::ofstream(file) << "not a folder";
    const std::string folderAsStoreFile = dir.File("taken");
    fs::create_directories(fs::path(folderAsStoreFile) / STORE_FILE_NAME);

    for (const std::string& dataDir : {file + "/data", file, folderAsStoreFile}) {
        SCOPED_TRACE(dataDir);
        Log::Clear();
        std::string problem;
        auto store = OpenStore(dataDir, &problem);
        ASSERT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr);
        EXPECT_NE(problem.find(dataDir), std::string::npos) << problem;
        EXPECT_TRUE(Log::Contains(LogLevel::Error, problem));
        store->SetInt("still works", 1);
        EXPECT_TRUE(store->WriteOut());
        EXPECT_EQ(store->GetInt("still works"), 1);
    }
    EXPECT_TRUE(fs::is_regular_file(file));  // nothing was moved aside or replaced
}

TEST(StoreTest, IsAnEmptyMemoryStoreUntilTheAppPicksOneAndAgainAfterShutdown) {
    store_test::TempDir dir;
    const std::string file = dir.File("s.db");
    {
        Runtime runtime;
        EXPECT_NE(dynamic_cast<MemoryStore*>(&Store::Current()), nullptr);
        Store::Current().SetInt("memory only", 1);
        EXPECT_EQ(Store::Current().GetInt("memory only"), 1);

        Store::Use(std::make_unique<SqliteStore>(file));
        EXPECT_NE(dynamic_cast<SqliteStore*>(&Store::Current()), nullptr);
        EXPECT_FALSE(Store::Current().HasKey("memory only"));
        Store::Current().SetInt("checkpointed", 1);
        ASSERT_TRUE(Store::Current().WriteOut());
        EXPECT_GT(std::filesystem::file_size(file + "-wal"), 0u);
        EXPECT_TRUE(Store::Current().Checkpoint());  // the file store's own, through the interface
        EXPECT_EQ(std::filesystem::file_size(file + "-wal"), 0u);
        Store::Current().SetInt("pending at exit", 7);
    }
    // The runtime's end closed the file store, which saved what was pending.
    EXPECT_NE(dynamic_cast<MemoryStore*>(&Store::Current()), nullptr);
    EXPECT_TRUE(Store::Current().Keys().empty());
    EXPECT_EQ(SqliteStore(file).GetInt("pending at exit"), 7);
}

}  // namespace
