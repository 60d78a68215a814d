#pragma once
#include <stdexcept>
#include <string>

#include "engine/store/FolderLock.h"
#include "engine/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The store could not be opened or created where it was asked to live.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A store in one SQLite file: table `entries` (key TEXT PRIMARY KEY,
// type INTEGER, value), the whole table loaded into the working copy on open.
//
// Each write-out is one transaction, so a killed process keeps exactly the
// last write-out. The file runs in WAL mode with synchronous=NORMAL (a
// commit does not wait for the disk) and without automatic checkpoints,
// which can stall a frame; call Checkpoint() at quiet moments. Should the
// log still grow past WAL_PAGE_LIMIT pages, a write-out checkpoints anyway:
// one slow frame beats a file without bound.
//
// A file that is not a database, or that fails its quick check, is renamed
// to "<path>.corrupt-YYYYmmdd-HHMMSS" (with its -wal and -shm) and a fresh
// store starts in its place; the log says where the old one went.
//
// Keys the game only ever raises are written with the larger of the stored
// and the new number, so a write-out from a stale working copy cannot roll
// a record back.
class SqliteStore final : public KeyValueStore {
public:
    static constexpr int WAL_PAGE_LIMIT = 4000;  // about 16 MB of 4 KiB pages

    // Throws StoreError if the file cannot be opened, created or written.
    // `lock`, when given, is held until the file is closed.
    explicit SqliteStore(std::string path, FolderLock lock = {});
    // Writes out what is still pending and checkpoints.
    ~SqliteStore() override;

    // Copies the log into the database file and empties the log.
    // Returns false if it could not (for example, another reader holds it).
    bool Checkpoint() override;

    const std::string& path() const { return path_; }
    // Where a damaged file found on open was moved, or empty.
    const std::string& movedAsidePath() const { return movedAside_; }
    // Rows inserted, updated or deleted by the last successful write-out.
    int rowsChangedByLastWriteOut() const { return rowsChanged_; }
    // Checkpoints forced by the log growing past WAL_PAGE_LIMIT.
    int forcedCheckpoints() const { return forcedCheckpoints_; }

protected:
    bool Persist(bool removeAllFirst, const std::vector<Change>& changes) override;

private:
    void Open();
    void OpenConnection();
    void LoadAll();
    void MoveAside(const std::string& reason);
    void Close() noexcept;
    bool Run(sqlite3_stmt* statement);

    FolderLock lock_;  // first member: released after everything else is closed
    std::string path_;
    std::string movedAside_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* upsertRaising_ = nullptr;  // keeps the larger of the stored and the new value
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* removeAll_ = nullptr;
    int rowsChanged_ = 0;
    int walPages_ = 0;
    int forcedCheckpoints_ = 0;
    bool failing_ = false;  // the last write-out failed (logged once until one succeeds)
};

}  // namespace engine
