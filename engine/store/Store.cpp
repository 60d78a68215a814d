#include "engine/store/Store.h"

#include "engine/Runtime.h"
#include "engine/store/MemoryStore.h"

namespace engine {
namespace {
std::unique_ptr<KeyValueStore>& Slot() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}
// Registered when the program loads, so it is in place before any Runtime
// ends (and never added while the shutdown hooks are running).
const bool g_resetOnShutdown = (Runtime::OnShutdown([] { Slot().reset(); }), true);
}  // namespace

KeyValueStore& Store::Current() {
    auto& store = Slot();
    if (!store) store = std::make_unique<MemoryStore>();
    return *store;
}

void Store::Use(std::unique_ptr<KeyValueStore> store) { Slot() = std::move(store); }

}  // namespace engine
