/*
 * Checks event ids, turns events and reports into JSON lines held in memory, and appends those
 * lines to a file on request. Record and Report both begin with LineStart and push into one shared
 * State, whose `written` index divides the lines already in the file from those still pending.
 * WriteOut moves that index only after a whole batch has succeeded. The state has no lock, so
 * calls from different threads must not overlap.
 */
#include "engine/AnalyticsClient.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/LocalTime.h"
#include "engine/Log.h"
#include "engine/PerRun.h"

namespace engine {
namespace {

constexpr int MAX_PARTS = 5;
constexpr size_t MAX_PART_LENGTH = 32;

struct State {
    std::vector<AnalyticsClient::DesignEvent> events;
    std::vector<std::string> lines;
    size_t written = 0;  // lines[0..written) are in the file
    std::string file;
    bool enabled = true;
    bool warnedWriteFailure = false;
    std::function<std::optional<std::string>()> cohort;
};

State& S() {
    // Each run of the engine starts with an empty log and analytics on.
    static auto* s = new PerRun<State>();
    return **s;
}

void AppendString(std::string& out, const std::string& s) {
    out += '"';
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(static_cast<unsigned char>(c)));
            out += buf;
        } else {
            out += c;
        }
    }
    out += '"';
}

void AppendNumber(std::string& out, float v) {
    if (!std::isfinite(v)) {
        out += "null";  // JSON has no infinities
        return;
    }
    char buf[32];
    // Gives the shortest text that reads back as the same float, with a '.' in every locale: 0.1f
    // becomes 0.1.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, ec == std::errc() ? end : buf);
}

void AppendValue(std::string& out, const AnalyticsClient::FieldValue& value) {
    if (auto* b = std::get_if<bool>(&value)) out += *b ? "true" : "false";
    else if (auto* i = std::get_if<int>(&value)) out += std::to_string(*i);
    else if (auto* f = std::get_if<float>(&value)) AppendNumber(out, *f);
    else AppendString(out, std::get<std::string>(value));
}

// The start of every line: when, and for whom.
std::string LineStart() {
    std::tm now = LocalTime::Now();
    char date[40];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
    int day = int(std::floor(float(LocalTime::ToOleDate(now))));
    std::string line = "{\"date\":\"" + std::string(date) + "\",\"day\":" + std::to_string(day) + ",\"cohort\":";
    // The source is asked again for each line, so a changed cohort shows from the next entry on.
    std::optional<std::string> cohort = S().cohort ? S().cohort() : std::nullopt;
    if (cohort) AppendString(line, *cohort);
    else line += "null";
    // The object is still open here: the caller appends its own fields and the closing brace.
    return line;
}

bool AllowedCharacter(char c) {
    // Spelled-out ranges keep the answer independent of the locale and refuse every byte of a
    // non-ASCII letter.
    unsigned char u = static_cast<unsigned char>(c);
    bool letterOrDigit = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
    return letterOrDigit || c == ' ' || c == '-' || c == '_' || c == '.' || c == ',' || c == '(' || c == ')' ||
           c == '!' || c == '?';
}

}  // namespace

// Scans from left to right and describes the first fault found; parts are numbered from 1.
std::string AnalyticsClient::Problem(const std::string& id) {
    if (id.empty()) return "it is empty";
    int parts = 1;
    size_t partLength = 0;
    for (char c : id) {
        if (c == ':') {
            if (partLength == 0) return "part " + std::to_string(parts) + " is empty";
            // Five parts mean at most four colons, so the fifth colon is refused at once, whatever
            // follows it.
            if (++parts > MAX_PARTS) return "it has more than " + std::to_string(MAX_PARTS) + " parts";
            partLength = 0;
            continue;
        }
        if (!AllowedCharacter(c)) {
            char shown[8];
            std::snprintf(shown, sizeof shown, "0x%02x", unsigned(static_cast<unsigned char>(c)));
            // Only printable ASCII is shown as itself; the first byte of a UTF-8 "é" is reported
            // as 0xc3.
            return "part " + std::to_string(parts) + " holds the character " +
                   (c >= 0x20 && c < 0x7f ? "'" + std::string(1, c) + "'" : std::string(shown));
        }
        if (++partLength > MAX_PART_LENGTH)
            return "part " + std::to_string(parts) + " is longer than " + std::to_string(MAX_PART_LENGTH) +
                   " characters";
    }
    // The loop checks a part for emptiness only at the colon that ends it, so the last part is
    // checked here: "Run:" gives "part 2 is empty".
    if (partLength == 0) return "part " + std::to_string(parts) + " is empty";
    return {};
}

bool AnalyticsClient::IsValidId(const std::string& id) { return Problem(id).empty(); }

bool AnalyticsClient::Record(const std::string& id, std::optional<float> value) {
    State& s = S();
    // Refused without a warning, unlike a bad id.
    if (!s.enabled) return false;
    if (std::string problem = Problem(id); !problem.empty()) {
        Log::Warning("analytics: refused the event \"" + id + "\": " + problem);
        return false;
    }
    s.events.push_back({id, value});
    std::string line = LineStart() + ",\"event\":";
    AppendString(line, id);
    if (value) {
        line += ",\"value\":";
        AppendNumber(line, *value);
    }
    line += '}';
    s.lines.push_back(std::move(line));
    return true;
}

// The name is escaped but not checked by Problem, and nothing goes into Events(). Keys are not
// compared with one another or with date, day, cohort and report, so the caller keeps them
// distinct.
void AnalyticsClient::Report(const std::string& name, const Fields& fields) {
    State& s = S();
    if (!s.enabled) return;
    std::string line = LineStart() + ",\"report\":";
    AppendString(line, name);
    for (const auto& [key, value] : fields) {
        line += ',';
        AppendString(line, key);
        line += ':';
        AppendValue(line, value);
    }
    line += '}';
    s.lines.push_back(std::move(line));
}

const std::vector<AnalyticsClient::DesignEvent>& AnalyticsClient::Events() { return S().events; }
const std::vector<std::string>& AnalyticsClient::Lines() { return S().lines; }

// `written` is kept, so a second path receives only the lines not yet written to the first.
// Clearing the flag lets the new file give its own warning.
void AnalyticsClient::SetFile(const std::string& path) {
    State& s = S();
    s.file = path;
    s.warnedWriteFailure = false;
}

const std::string& AnalyticsClient::File() { return S().file; }

size_t AnalyticsClient::PendingLines() {
    State& s = S();
    // Without a file this is 0, although lines may be waiting in memory for one.
    return s.file.empty() ? 0 : s.lines.size() - s.written;
}

bool AnalyticsClient::WriteOut() {
    State& s = S();
    if (s.file.empty() || s.written == s.lines.size()) return true;
    std::FILE* out = std::fopen(s.file.c_str(), "ab");
    bool ok = out != nullptr;
    // Counted in a local, so a failure leaves s.written at the start of the batch: with 4 of 10
    // lines written and an error at the seventh, the next try begins again at the fifth.
    size_t written = s.written;
    for (; ok && written < s.lines.size(); ++written) {
        const std::string& line = s.lines[written];
        ok = std::fwrite(line.data(), 1, line.size(), out) == line.size() && std::fputc('\n', out) != EOF;
    }
    // Closing flushes what stdio still buffers, so a write error may only show here; it must be
    // checked before the lines count as written.
    if (out && std::fclose(out) != 0) ok = false;
    if (!ok) {
        // A half-written batch would repeat its first lines next time; that
        // is better than losing them, and a full disk is rare.
        if (!s.warnedWriteFailure) Log::Warning("analytics: cannot append to " + s.file + "; kept in memory");
        // One warning per run of failures: a successful write or SetFile arms it again.
        s.warnedWriteFailure = true;
        return false;
    }
    s.written = written;
    s.warnedWriteFailure = false;
    return true;
}

// Switching off stops new entries only; lines already buffered are still written by WriteOut.
void AnalyticsClient::SetEnabled(bool enabled) { S().enabled = enabled; }
bool AnalyticsClient::Enabled() { return S().enabled; }

void AnalyticsClient::SetCohortSource(std::function<std::optional<std::string>()> source) {
    S().cohort = std::move(source);
}

}  // namespace engine
