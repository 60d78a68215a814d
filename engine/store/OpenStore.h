#pragma once
#include <memory>
#include <string>

#include "engine/store/KeyValueStore.h"

namespace engine {

// Name of the store file inside the data folder.
inline constexpr const char* STORE_FILE_NAME = "store.sqlite3";

// How opening the data folder's store went.
struct StoreOpening {
    // Why nothing will be saved this session, or empty.
    std::string problem;
    // Another copy of the game holds the data folder (`problem` says so).
    bool otherCopy = false;
    // Where a damaged store found on open was moved, or empty.
    std::string movedAside;
};

// Opens the store file in `dataDir`, creating the folder if needed, and
// holds the folder's lock for as long as the store lives: one writer per
// data folder. An empty `dataDir` gives a MemoryStore (runs without a data
// folder). If the folder is held by another copy, or it or its file cannot
// be used, the reason is logged (except for the other copy), written to `opening` when given, and a
// MemoryStore is returned: the game plays on, and nothing it writes is
// kept. The browser build keeps no file: a non-empty `dataDir` opens the
// BrowserStore in the browser's storage.
std::unique_ptr<KeyValueStore> OpenStore(const std::string& dataDir, StoreOpening* opening = nullptr);

}  // namespace engine
