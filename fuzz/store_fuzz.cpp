// The save file: any bytes where the store expects its file. It opens (a
// damaged file is set aside) or refuses with a StoreError, and every value
// it loads reads back with its own type and falls back under another.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/store/SqliteStore.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    namespace fs = std::filesystem;
    static const fs::path dir = [] {
        // In memory where there is such a folder: a store syncs its file.
        std::error_code error;
        fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("skyloop-fuzz-store-" + std::to_string(getpid()));
        fs::create_directories(d);
        return d;
    }();
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(dir, ignored)) fs::remove_all(entry.path(), ignored);
    const fs::path file = dir / "store.sqlite3";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    try {
        engine::SqliteStore store(file.string());
        for (const std::string& key : store.Keys()) {
            store.GetInt(key, 0);
            store.GetFloat(key, 0);
            store.GetString(key, "");
        }
        store.SetInt("Games Played", 1);
        store.WriteOut();
    } catch (const engine::StoreError&) {
    }
    return 0;
}
