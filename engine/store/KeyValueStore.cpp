/*
 * Keeps typed values in a sorted map and tracks what has changed, so that a backend gets just the
 * differences. Set and DeleteKey alter the map at once and list the touched entry in dirty_;
 * WriteOut turns that list into a batch for Persist and forgets it only on success. Until then
 * deleted entries stay in the map as markers. Both dirty_ and the batch depend on map nodes
 * staying in place while other entries come and go.
 */
#include "engine/store/KeyValueStore.h"

#include <bit>
#include <cmath>

namespace engine {

// The index follows the order of types in StoredValue and is one less than the ValueType number: a
// float has index 1 but ValueType 2.
ValueType TypeOf(const StoredValue& value) {
    switch (value.index()) {
        case 0: return ValueType::Int;
        case 1: return ValueType::Float;
        default: return ValueType::String;
    }
}

namespace {
// Floats compare by their bits so that -0 and 0 (or two NaNs) are told apart
// the way they are stored.
bool SameValue(const StoredValue& a, const StoredValue& b) {
    if (a.index() != b.index()) return false;
    // With == a -0 (bits 0x80000000) written over 0 would count as no change and be dropped.
    if (auto* f = std::get_if<float>(&a)) return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}
}  // namespace

KeyValueStore::KeyValueStore() {
    // Lists that grow with the keys changed between two write-outs.
    dirty_.reserve(256);
    batch_.reserve(256);
    KeepRoomForNewKeys();
}

// A map node can only be had by extracting it from a map, so each is made in a scratch map, which
// is empty again before the next. Moving the key in keeps its reserved buffer.
void KeyValueStore::KeepRoomForNewKeys() {
    if (spare_.size() >= SPARE_KEYS) return;
    spare_.reserve(SPARE_KEYS);
    Map maker;
    while (spare_.size() < SPARE_KEYS) {
        std::string key;
        key.reserve(SPARE_KEY_CHARS);
        maker.emplace(std::move(key), Slot{0});
        spare_.push_back(maker.extract(maker.begin()));
    }
}

const StoredValue* KeyValueStore::Find(std::string_view key) const {
    auto it = entries_.find(key);
    if (it == entries_.end() || !it->second.present) return nullptr;
    return &it->second.value;
}

bool KeyValueStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

std::optional<ValueType> KeyValueStore::TypeOfKey(std::string_view key) const {
    if (auto* v = Find(key)) return TypeOf(*v);
    return std::nullopt;
}

std::optional<int> KeyValueStore::GetInt(std::string_view key) const {
    if (auto* v = Find(key))
        if (auto* i = std::get_if<int>(v)) return *i;
    return std::nullopt;
}

std::optional<float> KeyValueStore::GetFloat(std::string_view key) const {
    // A NaN is no value: it would stay NaN through every sum made from it.
    if (auto* v = Find(key))
        if (auto* f = std::get_if<float>(v); f && !std::isnan(*f)) return *f;
    return std::nullopt;
}

std::optional<std::string> KeyValueStore::GetString(std::string_view key) const {
    if (auto* v = Find(key))
        if (auto* s = std::get_if<std::string>(v)) return *s;
    return std::nullopt;
}

std::string KeyValueStore::GetString(std::string_view key, std::string fallback) const {
    if (auto* v = Find(key))
        if (auto* s = std::get_if<std::string>(v)) return *s;
    return fallback;
}

void KeyValueStore::MarkDirty(Map::iterator it) {
    if (it->second.dirty) return;
    it->second.dirty = true;
    dirty_.push_back(it);
}

void KeyValueStore::Set(std::string_view key, StoredValue&& value) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        // The spare key's buffer must be large enough, or the assign below would allocate.
        if (!spare_.empty() && key.size() <= spare_.back().key().capacity()) {
            Map::node_type node = std::move(spare_.back());
            spare_.pop_back();
            node.key().assign(key);
            node.mapped() = Slot{std::move(value)};
            it = entries_.insert(std::move(node)).position;
        } else {
            it = entries_.emplace(std::string(key), Slot{std::move(value)}).first;
            ++keysStoredWithoutRoom_;
        }
    } else {
        Slot& slot = it->second;
        // Writing back what is already there changes nothing on disk.
        if (slot.present && SameValue(slot.value, value)) return;
        slot.value = std::move(value);
        // This also revives a deleted key: its slot is still in dirty_, so the write-out sees one
        // change with a value and no removal.
        slot.present = true;
    }
    MarkDirty(it);
}

void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end() || !it->second.present) return;
    it->second.present = false;
    MarkDirty(it);
}

// dirty_ holds iterators into entries_, so both are emptied together. Keys set afterwards go out
// in the same Persist call, after the clear.
void KeyValueStore::DeleteAll() {
    entries_.clear();
    dirty_.clear();
    clearPending_ = true;
}

bool KeyValueStore::WriteOut() {
    if (!HasPendingChanges()) return true;
    batch_.clear();
    for (auto it : dirty_)
        batch_.push_back({&it->first, it->second.present ? &it->second.value : nullptr, IsRaiseOnly(it->first)});
    bool ok = Persist(clearPending_, batch_);
    // The batch points into map nodes that the loop below may erase, so it is emptied first.
    batch_.clear();
    writeOutFailing_ = !ok;
    if (!ok) return false;
    // The dirty flag lets a key into the list only once, so no iterator is erased twice.
    for (auto it : dirty_) {
        if (it->second.present) it->second.dirty = false;
        else entries_.erase(it);
    }
    dirty_.clear();
    clearPending_ = false;
    ++writeOutCount_;
    return true;
}

// The working copy still accepts a lower number; the mark only travels to the backend in Change.
void KeyValueStore::KeepRaising(std::string key) { raiseOnly_.insert(std::move(key)); }

std::vector<std::string> KeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (auto& [key, slot] : entries_)
        if (slot.present) keys.push_back(key);
    return keys;
}

void KeyValueStore::LoadEntry(std::string key, StoredValue value) {
    entries_.insert_or_assign(std::move(key), Slot{std::move(value)});
}

// Unlike DeleteAll, this asks nothing of the backend; spare entries, raise-only keys and counters
// stay.
void KeyValueStore::ResetWorkingCopy() {
    entries_.clear();
    dirty_.clear();
    clearPending_ = false;
}

}  // namespace engine
