#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// Records design events: an identifier of colon-separated parts, with or
// without a value. There is no analytics service on this machine: this is our
// own local sink. It checks each identifier as a service would and refuses a
// bad one with a warning; it keeps what it accepted in memory and, once a file
// is set, appends each entry to it as one JSON line. Lines are buffered and
// written out together, at the end of a frame, never when an event happens.
//
// Every line carries the local date, the day number (whole days since
// 30 December 1899) and the player's cohort (or null), so a day's runs can be
// counted later.
class AnalyticsClient {
public:
    struct DesignEvent {
        std::string id;
        std::optional<float> value;
    };
    using FieldValue = std::variant<bool, int, float, std::string>;
    using Fields = std::vector<std::pair<std::string, FieldValue>>;

    // Returns whether the event was accepted.
    static bool Record(const std::string& id, std::optional<float> value = std::nullopt);
    // A report that is no design event (the publisher's game start and finish):
    // its name and its fields go into the line as they are.
    static void Report(const std::string& name, const Fields& fields);

    // Accepted design events since the Runtime started, oldest first.
    static const std::vector<DesignEvent>& Events();
    // Every line made since the Runtime started, written out or not.
    static const std::vector<std::string>& Lines();

    // The JSON-lines file to append to; empty: memory only. Lines made before
    // the file is set are written to it at the next write-out.
    static void SetFile(const std::string& path);
    static const std::string& File();
    // Appends the buffered lines to the file. False when the file cannot be
    // written: the lines stay buffered and the next write-out tries again.
    static bool WriteOut();
    static size_t PendingLines();

    // The player's consent to analytics. While off nothing is recorded.
    static void SetEnabled(bool enabled);
    static bool Enabled();
    // Where each line's cohort comes from (the game's own answer, with a forced one).
    static void SetCohortSource(std::function<std::optional<std::string>()> source);

    // Whether an identifier is one the service accepts: at most five parts of
    // one to 32 characters of letters, digits, spaces and - _ . , ( ) ! ?
    static bool IsValidId(const std::string& id);
    // Why an identifier is refused, or empty when it is accepted.
    static std::string Problem(const std::string& id);
};

}  // namespace engine
