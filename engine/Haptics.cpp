#include "engine/Haptics.h"

#include <functional>

#include "engine/PerRun.h"

namespace engine {
namespace {
// The backend belongs to the window that set it, which also takes it back.
std::function<void()>& Backend() {
    static auto* backend = new std::function<void()>();
    return *backend;
}
uint64_t& Vibrations() {
    static auto* count = new PerRun<uint64_t>(0);
    return **count;
}
}  // namespace

void Haptics::Vibrate() {
    ++Vibrations();
    if (Backend()) Backend()();
}
uint64_t Haptics::Count() { return Vibrations(); }
void Haptics::SetBackend(std::function<void()> rumble) { Backend() = std::move(rumble); }

}  // namespace engine
