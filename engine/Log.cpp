/*
 * Keeps recent messages in memory, hands each to an optional sink and echoes those at or above the
 * echo level to stderr. Write does all three in that order under one lock; the echo level limits
 * only the last, so the store and the sink also get what is not printed.
 */
#include "engine/Log.h"
#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::vector<Log::Entry>& Store() { static std::vector<Log::Entry> entries; return entries; }
LogLevel& EchoLevel() { static LogLevel level = LogLevel::Info; return level; }
std::function<void(const Log::Entry&)>& Sink() { static std::function<void(const Log::Entry&)> s; return s; }
constexpr size_t MAX_KEPT = 10000;
// Workers loading at start write too; a sink may write again.
std::recursive_mutex& Writing() { static std::recursive_mutex lock; return lock; }
}

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, const std::string& message) {
    std::lock_guard<std::recursive_mutex> hold(Writing());
    auto& entries = Store();
    // The older half goes at once, so the costly shift comes only every 5000 messages: at 10000
    // kept, the next write leaves 5001.
    if (entries.size() >= MAX_KEPT) entries.erase(entries.begin(), entries.begin() + MAX_KEPT / 2);
    entries.push_back({level, message});
    if (Sink()) Sink()(entries.back());
    if (level >= EchoLevel()) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), message.c_str());
}
const std::vector<Log::Entry>& Log::Entries() { return Store(); }
void Log::Clear() { Store().clear(); }
// The level must match exactly; an empty fragment matches any entry of that level.
bool Log::Contains(LogLevel level, const std::string& fragment) {
    for (auto& e : Store())
        if (e.level == level && e.message.find(fragment) != std::string::npos) return true;
    return false;
}
void Log::SetEchoLevel(LogLevel level) { EchoLevel() = level; }
void Log::SetSink(std::function<void(const Entry&)> sink) { Sink() = std::move(sink); }

}  // namespace engine
