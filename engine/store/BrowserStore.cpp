/*
 * Connects the key-value store's working copy to a JavaScript object that holds the browser
 * database. The constructor copies the records the page has loaded into the working copy, then
 * releases them. Later each write-out runs begin, then puts and removes, then commit, with abort
 * if a step fails. Two flags carry over between write-outs: one keeps a run of failures to a
 * single error line, the other turns the next write-out into a full rewrite.
 */
#ifdef __EMSCRIPTEN__
#include "engine/store/BrowserStore.h"

#include <emscripten.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "engine/store/SqliteStore.h"  // StoreError

// The JavaScript half lives in web/store.js (Module.skyloopStore). Strings
// cross as UTF-8 bytes with their length, so any key or value round-trips.

EM_JS(int, skyloop_store_ready, (), { return Module.skyloopStore.db ? 1 : 0; });
// The text is allocated on the C++ heap here, and the caller must free it.
EM_JS(char*, skyloop_store_problem, (), {
    var text = Module.skyloopStore.problem || "no database";
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
EM_JS(int, skyloop_store_loaded_count, (), { return Module.skyloopStore.loaded.length; });
EM_JS(int, skyloop_store_loaded_type, (int i), { return Module.skyloopStore.loadedType(i); });
EM_JS(double, skyloop_store_loaded_number, (int i), { return Module.skyloopStore.loaded[i].v; });
EM_JS(int, skyloop_store_loaded_size, (int i, int value), {
    return Module.skyloopStore.loadedBytes(i, value).length;
});
EM_JS(void, skyloop_store_loaded_copy, (int i, int value, char* out), {
    HEAPU8.set(Module.skyloopStore.loadedBytes(i, value), out);
});
EM_JS(void, skyloop_store_release, (), { Module.skyloopStore.loaded = []; });
EM_JS(int, skyloop_store_failed, (), { return Module.skyloopStore.takeFailure() ? 1 : 0; });
EM_JS(int, skyloop_store_begin, (int clear), { return Module.skyloopStore.begin(clear) ? 1 : 0; });
// subarray gives views into the WebAssembly memory, not copies, and the caller's strings may be
// gone after the call, so the JavaScript side has to copy any bytes it keeps.
EM_JS(int, skyloop_store_put, (const char* key, int keySize, int type, double number, const char* text, int textSize), {
    return Module.skyloopStore.put(HEAPU8.subarray(key, key + keySize), type, number,
                                   HEAPU8.subarray(text, text + textSize)) ? 1 : 0;
});
EM_JS(int, skyloop_store_remove, (const char* key, int keySize), {
    return Module.skyloopStore.remove(HEAPU8.subarray(key, key + keySize)) ? 1 : 0;
});
EM_JS(int, skyloop_store_commit, (), { return Module.skyloopStore.commit() ? 1 : 0; });
EM_JS(void, skyloop_store_abort, (), { Module.skyloopStore.abort(); });

namespace engine {
namespace {

// `value` true picks the record's value, false its key. The size is asked first so that the string
// has room before the bytes are copied in.
std::string LoadedBytes(int i, bool value) {
    std::string bytes(size_t(skyloop_store_loaded_size(i, value)), '\0');
    if (!bytes.empty()) skyloop_store_loaded_copy(i, value, bytes.data());
    return bytes;
}

// Numbers travel as double, which holds any 32-bit int or float exactly; for them the text has
// size 0.
bool Put(const std::string& key, const StoredValue& value) {
    double number = 0;
    const std::string* text = nullptr;
    if (auto* i = std::get_if<int>(&value)) number = *i;
    else if (auto* f = std::get_if<float>(&value)) number = double(*f);
    else text = &std::get<std::string>(value);
    return skyloop_store_put(key.data(), int(key.size()), int(TypeOf(value)), number, text ? text->data() : "",
                             text ? int(text->size()) : 0) != 0;
}

}  // namespace

BrowserStore::BrowserStore() {
    if (!skyloop_store_ready()) {
        char* problem = skyloop_store_problem();
        std::string reason = problem;
        free(problem);
        // Throwing from the constructor means the destructor never runs, so the loaded list is
        // released here.
        skyloop_store_release();
        throw StoreError("browser storage unavailable: " + reason);
    }
    int count = skyloop_store_loaded_count();
    for (int i = 0; i < count; ++i) {
        std::string key = LoadedBytes(i, false);
        int type = skyloop_store_loaded_type(i);
        double number = type == int(ValueType::Int) || type == int(ValueType::Float) ? skyloop_store_loaded_number(i) : 0;
        // The number arrives as a double, so it must be whole and in range before the cast: 2.5
        // fails the floor test and 3000000000 is above INT_MAX, 2147483647. NaN fails too, as it
        // equals nothing.
        if (type == int(ValueType::Int) && number == std::floor(number) && number >= INT_MIN && number <= INT_MAX) {
            LoadEntry(std::move(key), StoredValue(int(number)));
        } else if (type == int(ValueType::Float)) {
            LoadEntry(std::move(key), StoredValue(float(number)));
        } else if (type == int(ValueType::String)) {
            LoadEntry(std::move(key), StoredValue(LoadedBytes(i, true)));
        } else {
            ++skipped_;
            Log::Warning("browser store: skipped key \"" + key + "\" with an unknown type or value");
        }
    }
    skyloop_store_release();
}

BrowserStore::~BrowserStore() {
    // This has to happen here: in the base destructor a call to Persist could no longer reach this
    // class.
    if (HasPendingChanges()) WriteOut();
}

// Relies on the transaction having begun with a clear: Keys() leaves out deleted keys, so they
// need no remove of their own.
bool BrowserStore::PutAll() {
    for (const std::string& key : Keys()) {
        bool ok = false;
        switch (*TypeOfKey(key)) {
            case ValueType::Int: ok = Put(key, StoredValue(*GetInt(key))); break;
            case ValueType::Float: ok = Put(key, StoredValue(*GetFloat(key))); break;
            case ValueType::String: ok = Put(key, StoredValue(*GetString(key))); break;
        }
        if (!ok) return false;
    }
    return true;
}

bool BrowserStore::Persist(bool removeAllFirst, const std::vector<Change>& changes) {
    // A transaction the browser aborted after we handed it over lost its
    // changes: write the whole working copy instead, which holds them.
    if (skyloop_store_failed()) {
        Log::Warning("browser store: the browser dropped a write-out; writing every key again");
        rewrite_ = true;
    }
    // A rewrite clears first, because deletions from the lost write-out are no longer listed in
    // `changes`.
    bool ok = skyloop_store_begin(removeAllFirst || rewrite_) != 0;
    if (ok && rewrite_) {
        ok = PutAll();
    } else if (ok) {
        for (const Change& change : changes) {
            ok = change.value ? Put(*change.key, *change.value)
                              : skyloop_store_remove(change.key->data(), int(change.key->size())) != 0;
            if (!ok) break;
        }
    }
    if (ok) ok = skyloop_store_commit() != 0;
    if (!ok) {
        skyloop_store_abort();
        if (!failing_) Log::Error("browser store: write-out failed, will retry");
        failing_ = true;
        return false;
    }
    if (failing_) Log::Info("browser store: write-out works again");
    failing_ = false;
    // Reset only once a commit was accepted; if this attempt fails, the next one still rewrites
    // everything.
    rewrite_ = false;
    return true;
}

}  // namespace engine
#endif
