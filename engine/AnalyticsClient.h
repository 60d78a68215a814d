#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Records design events: an identifier of colon-separated parts, with or
// without a value. There is no analytics service on this machine: events are
// kept in memory (tests read them) and, when a file is set, appended to it as
// JSON lines for whoever collects them.
class AnalyticsClient {
public:
    struct DesignEvent {
        std::string id;
        std::optional<float> value;
    };
    static void Record(const std::string& id, std::optional<float> value = std::nullopt);
    static const std::vector<DesignEvent>& Events();
    static void SetFile(const std::string& path);  // empty: memory only
    // Whether an identifier is one the service accepts: at most five parts of
    // at most 32 characters of letters, digits, spaces and - _ . , ( ) ! ?
    static bool IsValidId(const std::string& id);
};

}  // namespace engine
