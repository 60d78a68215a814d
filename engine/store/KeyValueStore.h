#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The kind of a stored value. The numbers are written to files: keep them.
enum class ValueType { Int = 1, Float = 2, String = 3 };

using StoredValue = std::variant<int, float, std::string>;
ValueType TypeOf(const StoredValue& value);

// Typed keyed settings with an in-memory working copy.
//
// Writes go into the working copy and are visible to every later read at
// once; WriteOut() makes them durable. Only keys changed or deleted since the
// last write-out are handed to the backend, and a write-out with nothing to
// do costs nothing.
//
// A value keeps the type it was written with. Reading it as another type
// gives nothing (or the fallback): an int key is not a float key. The game
// reads every key with the type it wrote, so a mismatch means the key was
// written by something else and its default is the safer answer.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool HasKey(std::string_view key) const;
    std::optional<ValueType> TypeOfKey(std::string_view key) const;

    std::optional<int> GetInt(std::string_view key) const;
    std::optional<float> GetFloat(std::string_view key) const;
    std::optional<std::string> GetString(std::string_view key) const;
    int GetInt(std::string_view key, int fallback) const { return GetInt(key).value_or(fallback); }
    float GetFloat(std::string_view key, float fallback) const { return GetFloat(key).value_or(fallback); }
    std::string GetString(std::string_view key, std::string fallback) const;

    void SetInt(std::string_view key, int value) { Set(key, StoredValue(value)); }
    void SetFloat(std::string_view key, float value) { Set(key, StoredValue(value)); }
    void SetString(std::string_view key, std::string value) { Set(key, StoredValue(std::move(value))); }
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Persists what changed since the last write-out. Returns false if the
    // backend failed; the changes then stay pending and the next write-out
    // tries again.
    bool WriteOut();
    bool HasPendingChanges() const { return clearPending_ || !dirty_.empty(); }
    // Write-outs that reached the backend (no-op calls are not counted).
    uint64_t writeOutCount() const { return writeOutCount_; }

    // Declares `key` as one the game only ever raises: a write-out keeps the
    // larger of the persisted number and the new one, so a stale copy (a
    // second writer, a bug) can never lower it. Deleting the key, or
    // DeleteAll, still removes it.
    void KeepRaising(std::string key);
    bool IsRaiseOnly(std::string_view key) const { return raiseOnly_.count(key) > 0; }
    // Whether the last write-out that reached the backend failed.
    bool writeOutFailing() const { return writeOutFailing_; }

    // Tidies the persistent form at a quiet moment (a file store folds its
    // log into the file). Nothing to do for most backends.
    virtual bool Checkpoint() { return true; }

    // Every key, in order; for debugging.
    std::vector<std::string> Keys() const;

    // Makes room, at a quiet moment, for keys written for the first time
    // later on: up to SPARE_KEYS of them, each up to SPARE_KEY_CHARS bytes
    // long, then cost no allocation when they are set (a record key first
    // reached in the middle of a run). Done at construction too. A longer
    // key, or one past the room made, is stored all the same in a fresh
    // entry, and counted.
    static constexpr size_t SPARE_KEYS = 32, SPARE_KEY_CHARS = 64;
    void KeepRoomForNewKeys();
    size_t spareKeys() const { return spare_.size(); }
    uint64_t keysStoredWithoutRoom() const { return keysStoredWithoutRoom_; }

protected:
    KeyValueStore();

    // One key to write (value set) or remove (value null). `raiseOnly`: a
    // number the backend must not lower (see KeepRaising).
    struct Change {
        const std::string* key;
        const StoredValue* value;
        bool raiseOnly = false;
    };
    // Makes the changes durable as one unit: first remove every stored key if
    // `removeAllFirst`, then apply `changes`. Returns false on failure, in
    // which case nothing of it may have been kept.
    virtual bool Persist(bool removeAllFirst, const std::vector<Change>& changes) = 0;

    // Fills the working copy from the backend, without marking anything as
    // changed. For backends loading their contents on open.
    void LoadEntry(std::string key, StoredValue value);
    // Forgets the working copy and anything pending, as if just constructed.
    void ResetWorkingCopy();

private:
    struct Slot {
        StoredValue value;
        bool present = true;  // false: deleted, kept until the deletion is written out
        bool dirty = false;
    };
    using Map = std::map<std::string, Slot, std::less<>>;

    void Set(std::string_view key, StoredValue&& value);
    void MarkDirty(Map::iterator it);
    const StoredValue* Find(std::string_view key) const;

    Map entries_;
    std::vector<Map::node_type> spare_;  // empty entries ready for new keys
    std::vector<Map::iterator> dirty_;
    std::vector<Change> batch_;  // reused so a steady write-out does not allocate
    std::set<std::string, std::less<>> raiseOnly_;
    bool clearPending_ = false;
    bool writeOutFailing_ = false;
    uint64_t writeOutCount_ = 0;
    uint64_t keysStoredWithoutRoom_ = 0;
};

}  // namespace engine
