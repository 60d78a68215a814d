#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };
const char* LogLevelName(LogLevel level);

// The game's log. Entries go to stderr (from the minimum level up) and are kept
// so that tests can read what was said.
class Log {
public:
    struct Entry { LogLevel level; std::string message; };

    static void Debug(const std::string& message) { Write(LogLevel::Debug, message); }
    static void Info(const std::string& message) { Write(LogLevel::Info, message); }
    static void Warning(const std::string& message) { Write(LogLevel::Warning, message); }
    static void Error(const std::string& message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, const std::string& message);

    static const std::vector<Entry>& Entries();
    static void Clear();
    static bool Contains(LogLevel level, const std::string& fragment);
    // Lowest level echoed to stderr; tests raise it to keep output quiet.
    static void SetEchoLevel(LogLevel level);
    static void SetSink(std::function<void(const Entry&)> sink);
};

}  // namespace engine
