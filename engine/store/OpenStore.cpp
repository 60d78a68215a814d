#include "engine/store/OpenStore.h"

#include <filesystem>
#include <system_error>

#include "engine/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#ifdef __EMSCRIPTEN__
#include "engine/store/BrowserStore.h"
#endif

namespace engine {

std::unique_ptr<KeyValueStore> OpenStore(const std::string& dataDir, std::string* problem) {
    if (problem) problem->clear();
    if (dataDir.empty()) return std::make_unique<MemoryStore>();

    std::string reason;
#ifdef __EMSCRIPTEN__
    // In a browser the data folder lives in memory; the saves go to the
    // browser's own storage.
    try {
        return std::make_unique<BrowserStore>();
    } catch (const StoreError& e) {
        reason = e.what();
    }
#else
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error) {
        reason = "cannot create data folder " + dataDir + ": " + error.message();
    } else {
        try {
            return std::make_unique<SqliteStore>((std::filesystem::path(dataDir) / STORE_FILE_NAME).string());
        } catch (const StoreError& e) {
            reason = e.what();
        }
    }
#endif
    Log::Error(reason + "; progress will not be saved this session");
    if (problem) *problem = reason;
    return std::make_unique<MemoryStore>();
}

}  // namespace engine
