/*
 * Gives a test a folder of its own and a RawDb that reads a store file there with plain SQL, with
 * One narrowing Query to a single value. A failure to open, prepare, step or exec throws
 * std::runtime_error with SQLite's own message. Declare the RawDb after its TempDir: locals are
 * destroyed in reverse order, so the connection closes before the folder goes.
 */
#pragma once
// What the store tests share: a temporary folder per test, and a plain
// SQLite connection to look at a store file without going through the store.
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace store_test {

class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the X's in place, so the buffer must be writable and path_ is taken
        // from it only afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "skyloop-store-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        // The error_code overload reports instead of throwing; an exception leaving a destructor
        // would end the test program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the same folder a second time.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Each row's columns as text ("NULL" for a null).
using Rows = std::vector<std::vector<std::string>>;

class RawDb {
public:
    explicit RawDb(const std::string& path, bool create = false) {
        // Without `create` a missing file is an error, not a new empty database.
        int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            // The message belongs to the connection, so it is copied before the close. The close
            // is needed here because a throwing constructor never reaches the destructor.
            std::string message = sqlite3_errmsg(db_);
            sqlite3_close(db_);
            throw std::runtime_error("cannot open " + path + ": " + message);
        }
    }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // `text` is bound to ?1 when given.
    Rows Query(const std::string& sql, const std::string* text = nullptr) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
        if (text) sqlite3_bind_text(statement, 1, text->data(), int(text->size()), SQLITE_TRANSIENT);
        Rows rows;
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                // Text is fetched before its byte count, so the count is that of the text form,
                // and embedded zero bytes survive.
                auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                row.push_back(value ? std::string(value, size_t(sqlite3_column_bytes(statement, c))) : "NULL");
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE) throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
        return rows;
    }
    std::string One(const std::string& sql) {
        auto rows = Query(sql);
        if (rows.size() != 1 || rows[0].size() != 1) throw std::runtime_error(sql + ": not one value");
        return rows[0][0];
    }
    void Exec(const std::string& sql) {
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
    }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace store_test
