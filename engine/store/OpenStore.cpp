#include "engine/store/OpenStore.h"

#include <filesystem>
#include <system_error>

#include "engine/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"

namespace engine {

std::unique_ptr<KeyValueStore> OpenStore(const std::string& dataDir, std::string* problem) {
    if (problem) problem->clear();
    if (dataDir.empty()) return std::make_unique<MemoryStore>();

    std::string reason;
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
    Log::Error(reason + "; progress will not be saved this session");
    if (problem) *problem = reason;
    return std::make_unique<MemoryStore>();
}

}  // namespace engine
