// Linked into every benchmark: the game's info lines would bury the figures,
// so only warnings and errors are echoed (still on stderr).
#include "engine/Log.h"

namespace {
const bool quiet = [] {
    engine::Log::SetEchoLevel(engine::LogLevel::Warning);
    return true;
}();
}  // namespace
