#include "engine/Haptics.h"

#include "engine/Runtime.h"

namespace engine {
namespace {
struct State { uint64_t count = 0; std::function<void()> backend; };
State& S() {
    static State* s = [] {
        auto* st = new State();
        Runtime::OnShutdown([st] { st->count = 0; });
        return st;
    }();
    return *s;
}
}  // namespace

void Haptics::Vibrate() {
    auto& s = S();
    ++s.count;
    if (s.backend) s.backend();
}
uint64_t Haptics::Count() { return S().count; }
void Haptics::SetBackend(std::function<void()> rumble) { S().backend = std::move(rumble); }

}  // namespace engine
