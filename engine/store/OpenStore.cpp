#include "engine/store/OpenStore.h"

#include <filesystem>
#include <system_error>

#include "engine/Log.h"
#include "engine/store/FolderLock.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#ifdef __EMSCRIPTEN__
#include "engine/store/BrowserStore.h"
#endif

namespace engine {

std::unique_ptr<KeyValueStore> OpenStore(const std::string& dataDir, StoreOpening* opening) {
    StoreOpening ignored;
    StoreOpening& report = opening ? *opening : ignored;
    report = {};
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
    FolderLock lock;
    std::string lockProblem;
    FolderLock::Outcome locked = FolderLock::Outcome::Failed;
    if (error) {
        reason = "cannot create data folder " + dataDir + ": " + error.message();
    } else if ((locked = FolderLock::Take(dataDir, lock, &lockProblem)) == FolderLock::Outcome::Busy) {
        reason = "another copy of the game is using the data folder " + dataDir;
        report.otherCopy = true;
    } else {
        // A folder that cannot be locked (a file system without locks) is
        // still used: the raise-only keys keep a second writer from rolling
        // records back.
        if (locked == FolderLock::Outcome::Failed) Log::Warning(lockProblem + "; saving without the lock");
        try {
            auto store = std::make_unique<SqliteStore>(
                (std::filesystem::path(dataDir) / STORE_FILE_NAME).string(), std::move(lock));
            report.movedAside = store->movedAsidePath();
            return store;
        } catch (const StoreError& e) {
            reason = e.what();
        }
    }
#endif
    // The other copy is the caller's to report: it decides whether to play on.
    if (!report.otherCopy) Log::Error(reason + "; progress will not be saved this session");
    report.problem = reason;
    return std::make_unique<MemoryStore>();
}

}  // namespace engine
