/*
 * Keeps the working copy of KeyValueStore in one SQLite file, read whole on open and written back
 * as batches of changes. The constructor opens the file, checks it before altering it, prepares
 * the statements the write-outs reuse and loads each row it understands; a damaged file is moved
 * aside and the open is tried once more on a fresh one. Persist() then runs one transaction per
 * call and reports failure by its result, while opening reports it by exception. The commit hook
 * feeds the log's length to Persist(), which checkpoints when it grows too long. Statements must
 * be finalized before the connection closes.
 */
#include "engine/store/SqliteStore.h"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A step of opening went wrong. `damaged` means the file itself is unusable
// (not a database, corrupt, or someone else's tables) rather than unreachable.
struct OpenFailure {
    std::string message;
    bool damaged;
};

// With extended result codes on, the low byte still holds the primary code: SQLITE_CORRUPT_INDEX
// is 779, and 779 & 0xff is 11, SQLITE_CORRUPT. Comparing the whole number would miss such
// variants.
bool IsDamageCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

[[noreturn]] void Fail(sqlite3* db, int rc, const std::string& what) {
    std::string message = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    throw OpenFailure{message, IsDamageCode(rc)};
}

void Exec(sqlite3* db, const char* sql) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) Fail(db, rc, sql);
}

// Runs a statement of constant text and returns the first column of each row.
std::vector<std::string> Rows(sqlite3* db, const char* sql) {
    std::vector<std::string> rows;
    auto collect = [](void* out, int columns, char** values, char**) {
        auto* list = static_cast<std::vector<std::string>*>(out);
        list->push_back(columns > 0 && values[0] ? values[0] : "");
        return 0;
    };
    int rc = sqlite3_exec(db, sql, collect, &rows, nullptr);
    if (rc != SQLITE_OK) Fail(db, rc, sql);
    return rows;
}

sqlite3_stmt* Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK) {
        // The fixed statements only fail to prepare when the file holds a
        // table of that name with another shape: not a file we can use.
        std::string message = std::string(sql) + ": " + sqlite3_errmsg(db);
        throw OpenFailure{message, true};
    }
    return statement;
}

// SQLite calls this after each commit in WAL mode with the log's length in pages, which lands in
// walPages_ for Persist() to judge.
int OnWalCommit(void* pages, sqlite3*, const char*, int walPages) {
    *static_cast<int*>(pages) = walPages;
    return SQLITE_OK;
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

// A throw from Open() skips the destructor, so Open() closes the connection itself when a step of
// opening fails; the members, the lock among them, are still released.
SqliteStore::SqliteStore(std::string path, FolderLock lock) : lock_(std::move(lock)), path_(std::move(path)) { Open(); }

SqliteStore::~SqliteStore() {
    if (db_) {
        // This has to happen here: once the base destructor runs, Persist() of this class can no
        // longer be reached.
        if (HasPendingChanges()) WriteOut();
        Checkpoint();
    }
    Close();
}

void SqliteStore::Open() {
    try {
        OpenConnection();
        return;
    } catch (const OpenFailure& failure) {
        // Leave the file and its log as they are: no checkpoint on close.
        if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Close();
        ResetWorkingCopy();  // whatever was read before the damage showed
        if (!failure.damaged) throw StoreError("cannot open store " + path_ + ": " + failure.message);
        MoveAside(failure.message);
    }
    try {
        OpenConnection();
    } catch (const OpenFailure& failure) {
        Close();
        throw StoreError("cannot create a fresh store " + path_ + ": " + failure.message);
    }
}

void SqliteStore::OpenConnection() {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) Fail(db_, rc, "open");
    sqlite3_extended_result_codes(db_, 1);
    // SQLite quietly opens a file it may not write read-only; we need to write.
    if (sqlite3_db_readonly(db_, "main") == 1) throw OpenFailure{"the file is read-only", false};

    // Look before changing anything, so a damaged file is moved aside as found.
    auto check = Rows(db_, "PRAGMA quick_check");
    if (check.size() != 1 || check[0] != "ok")
        throw OpenFailure{"quick check: " + (check.empty() ? std::string("no answer") : check[0]), true};
    // Preparing the query is enough to prove that the three columns exist; nothing is run. A table
    // lacking one counts as damage.
    if (Rows(db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'entries'").size() == 1)
        sqlite3_finalize(Prepare(db_, "SELECT key, type, value FROM entries"));

    auto mode = Rows(db_, "PRAGMA journal_mode=WAL");
    if (mode.empty() || mode[0] != "wal")
        Log::Warning("store " + path_ + ": WAL mode unavailable, using journal mode " +
                     (mode.empty() ? std::string("?") : mode[0]));
    Exec(db_, "PRAGMA synchronous=NORMAL");
    // This must come before sqlite3_wal_hook() below: automatic checkpoints use the same single
    // hook, so setting them later would replace OnWalCommit.
    Exec(db_, "PRAGMA wal_autocheckpoint=0");

    Exec(db_,
         "CREATE TABLE IF NOT EXISTS entries("
         "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID");
    begin_ = Prepare(db_, "BEGIN IMMEDIATE");
    commit_ = Prepare(db_, "COMMIT");
    rollback_ = Prepare(db_, "ROLLBACK");
    upsert_ = Prepare(db_,
                      "INSERT INTO entries(key, type, value) VALUES(?1, ?2, ?3) "
                      "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    // A NULL stored value (a NaN) compares as unknown and is replaced.
    upsertRaising_ = Prepare(db_,
                             "INSERT INTO entries(key, type, value) VALUES(?1, ?2, ?3) "
                             "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = "
                             "CASE WHEN entries.type = excluded.type AND entries.value > excluded.value "
                             "THEN entries.value ELSE excluded.value END");
    remove_ = Prepare(db_, "DELETE FROM entries WHERE key = ?1");
    removeAll_ = Prepare(db_, "DELETE FROM entries");
    sqlite3_wal_hook(db_, OnWalCommit, &walPages_);
    LoadAll();
}

void SqliteStore::LoadAll() {
    sqlite3_stmt* select = Prepare(db_, "SELECT key, type, value FROM entries");
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        // The length is taken explicitly so that a key with a zero byte inside survives;
        // sqlite3_column_bytes() is asked after sqlite3_column_text(), whose conversion may change
        // it.
        std::string key(keyText ? keyText : "", size_t(sqlite3_column_bytes(select, 0)));
        int type = sqlite3_column_int(select, 1);
        int storage = sqlite3_column_type(select, 2);
        bool loaded = false;
        if (type == int(ValueType::Int) && storage == SQLITE_INTEGER) {
            sqlite3_int64 value = sqlite3_column_int64(select, 2);
            // SQLite integers have 64 bits. A stored 3000000000 would not survive the cast to int,
            // so the row is skipped rather than wrapped.
            if (value >= INT_MIN && value <= INT_MAX) {
                LoadEntry(std::move(key), StoredValue(int(value)));
                loaded = true;
            }
        } else if (type == int(ValueType::Float) && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            // A NaN was stored as NULL: it is skipped, so the reader's default stands in.
            LoadEntry(std::move(key), StoredValue(float(sqlite3_column_double(select, 2))));
            loaded = true;
        } else if (type == int(ValueType::String) && storage == SQLITE_TEXT) {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
            LoadEntry(std::move(key), StoredValue(std::string(text, size_t(sqlite3_column_bytes(select, 2)))));
            loaded = true;
        }
        if (!loaded) Log::Warning("store " + path_ + ": skipped key \"" + key + "\" with an unknown type or value");
    }
    // Finalized before a possible throw, because sqlite3_close() refuses to close while a
    // statement is open.
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) Fail(db_, rc, "reading the store");
}

void SqliteStore::MoveAside(const std::string& reason) {
    std::string base = path_ + ".corrupt-" + TimeStamp();
    std::string target = base;
    std::error_code error;
    // A name already taken in the same second gets -2, then -3, and so on, so an earlier damaged
    // file is kept.
    for (int n = 2; fs::exists(target, error); ++n) target = base + "-" + std::to_string(n);
    fs::rename(path_, target, error);
    if (error) {
        throw StoreError("store " + path_ + " is damaged (" + reason + ") and cannot be moved aside: " +
                         error.message());
    }
    // The log and index belong to the old file; left here they would be
    // replayed into the fresh one.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string from = path_ + suffix;
        if (!fs::exists(from, error)) continue;
        fs::rename(from, target + suffix, error);
        if (error) {
            fs::remove(from, error);
            Log::Warning("store " + path_ + ": could not move " + from + " aside, removed it");
        }
    }
    movedAside_ = target;
    Log::Warning("store " + path_ + " was damaged (" + reason + "); moved it to " + target +
                 " and started a fresh store");
}

// Resetting at once readies the statement for the next use, and clearing the bindings drops
// pointers into the caller's strings, which SQLITE_STATIC left uncopied.
bool SqliteStore::Run(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

bool SqliteStore::Persist(bool removeAllFirst, const std::vector<Change>& changes) {
    int rows = 0;
    bool ok = Run(begin_);
    if (ok && removeAllFirst) {
        // Deleting comes first, so the entries in changes survive it. With five rows stored and
        // two upserts following, rows ends at seven.
        ok = Run(removeAll_);
        rows += sqlite3_changes(db_);
    }
    for (const Change& change : changes) {
        if (!ok) break;
        const std::string& key = *change.key;
        if (!change.value) {
            sqlite3_bind_text(remove_, 1, key.data(), int(key.size()), SQLITE_STATIC);
            ok = Run(remove_);
        } else {
            const StoredValue& value = *change.value;
            // With 120 stored, raising to 90 keeps 120 and raising to 150 stores 150; the plain
            // upsert would store either. A stored value of another type is replaced.
            sqlite3_stmt* upsert = change.raiseOnly ? upsertRaising_ : upsert_;
            sqlite3_bind_text(upsert, 1, key.data(), int(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(upsert, 2, int(TypeOf(value)));
            if (auto* i = std::get_if<int>(&value)) sqlite3_bind_int(upsert, 3, *i);
            else if (auto* f = std::get_if<float>(&value)) sqlite3_bind_double(upsert, 3, double(*f));
            else {
                auto& s = std::get<std::string>(value);
                sqlite3_bind_text(upsert, 3, s.data(), int(s.size()), SQLITE_STATIC);
            }
            ok = Run(upsert);
        }
        rows += sqlite3_changes(db_);
    }
    if (ok) ok = Run(commit_);
    if (!ok) {
        // Read now, since the rollback would overwrite the connection's last error.
        std::string message = sqlite3_errmsg(db_);
        // Some errors make SQLite roll back by itself, and a failed BEGIN opens nothing;
        // autocommit is off only while a transaction is still open.
        if (!sqlite3_get_autocommit(db_)) Run(rollback_);
        if (!failing_) Log::Error("store " + path_ + ": write-out failed, will retry: " + message);
        failing_ = true;
        return false;
    }
    if (failing_) Log::Info("store " + path_ + ": write-out works again");
    failing_ = false;
    rowsChanged_ = rows;
    // The commit has already succeeded, so a checkpoint that fails does not change the result;
    // walPages_ then stays high and the next write-out tries again.
    if (walPages_ >= WAL_PAGE_LIMIT) {
        Log::Info("store " + path_ + ": log reached " + std::to_string(walPages_) + " pages, checkpointing now");
        ++forcedCheckpoints_;
        // PASSIVE copies what it can without waiting for readers. If pages remain, the hook
        // reports the long log again at the next commit.
        if (sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK)
            walPages_ = 0;
    }
    return true;
}

bool SqliteStore::Checkpoint() {
    if (!db_) return false;
    int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::Warning("store " + path_ + ": checkpoint failed: " + sqlite3_errmsg(db_));
        return false;
    }
    walPages_ = 0;
    return true;
}

void SqliteStore::Close() noexcept {
    // Finalizing nullptr does nothing, so this works after an open that stopped halfway, and a
    // second call is harmless.
    for (sqlite3_stmt** statement : {&begin_, &commit_, &rollback_, &upsert_, &upsertRaising_, &remove_, &removeAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    walPages_ = 0;
}

}  // namespace engine
