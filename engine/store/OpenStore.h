#pragma once
#include <memory>
#include <string>

#include "engine/store/KeyValueStore.h"

namespace engine {

// Name of the store file inside the data folder.
inline constexpr const char* STORE_FILE_NAME = "store.sqlite3";

// Opens the store file in `dataDir`, creating the folder if needed. An empty
// `dataDir` gives a MemoryStore (runs without a data folder). If the folder
// or its file cannot be used, the reason is logged as an error, written to
// `problem` when given, and a MemoryStore is returned: the game plays on,
// and nothing it writes is kept. The browser build keeps no file: a
// non-empty `dataDir` opens the BrowserStore in the browser's storage.
std::unique_ptr<KeyValueStore> OpenStore(const std::string& dataDir, std::string* problem = nullptr);

}  // namespace engine
