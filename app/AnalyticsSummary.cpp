/*
 * Turns a log of one JSON object per line into counts and prints them as a text table.
 * PrintAnalyticsSummary finds the log and opens it, Read tallies it line by line, and Table
 * formats the finished tallies. Each non-empty line goes through its own LineReader, which either
 * yields the line's string fields or rejects the line whole. A rejected line is counted and
 * reading goes on, so a damaged entry doesn't hide the ones after it.
 */
#include "app/AnalyticsSummary.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/platform/DataFolder.h"

namespace {

// Reads the flat objects the log is made of: string, number, true, false and
// null values, no nesting. Gives the string fields; nullopt for anything else.
class LineReader {
public:
    explicit LineReader(const std::string& line) : s(line) {}

    // Walks the line once, left to right, and can be called only once per reader because the
    // position is never reset. Non-string values are checked and dropped, so {"event":5} gives an
    // empty map, which Read then counts as unreadable. A repeated key keeps its last string.
    std::optional<std::map<std::string, std::string>> Strings() {
        std::map<std::string, std::string> out;
        Space();
        if (!Eat('{')) return std::nullopt;
        Space();
        // The loop below insists on a key, so an empty object has to be accepted here. For the
        // same reason a comma right before the closing brace is rejected.
        if (Eat('}')) return End() ? std::optional(out) : std::nullopt;
        for (;;) {
            Space();
            auto key = String();
            if (!key) return std::nullopt;
            Space();
            if (!Eat(':')) return std::nullopt;
            Space();
            if (Peek() == '"') {
                auto value = String();
                if (!value) return std::nullopt;
                out[*key] = *value;
            } else if (!Scalar()) {
                return std::nullopt;
            }
            Space();
            if (Eat(',')) continue;
            if (Eat('}')) break;
            return std::nullopt;
        }
        return End() ? std::optional(out) : std::nullopt;
    }

private:
    // The '\0' at the end of the line matches nothing Eat is asked for, so callers need no bounds
    // check of their own.
    char Peek() const { return at < s.size() ? s[at] : '\0'; }
    bool Eat(char c) {
        if (Peek() != c) return false;
        ++at;
        return true;
    }
    void Space() {
        while (at < s.size() && (s[at] == ' ' || s[at] == '\t' || s[at] == '\r')) ++at;
    }
    bool End() {
        Space();
        return at == s.size();
    }
    bool Scalar() {
        for (const char* word : {"true", "false", "null"}) {
            std::string w = word;
            // Here at never exceeds s.size(), which compare needs, as it throws for a start beyond
            // the end.
            if (s.compare(at, w.size(), w) == 0) {
                at += w.size();
                return true;
            }
        }
        // The value is skipped, not converted, so a run of number characters is enough; an empty
        // run means no value was there.
        size_t start = at;
        while (at < s.size() && (std::isdigit(static_cast<unsigned char>(s[at])) || s[at] == '-' || s[at] == '+' ||
                                 s[at] == '.' || s[at] == 'e' || s[at] == 'E'))
            ++at;
        return at > start;
    }
    // Starts on the opening quote and stops just past the closing one. A line that ends first, as
    // a half-written entry does, gives nullopt.
    std::optional<std::string> String() {
        if (!Eat('"')) return std::nullopt;
        std::string out;
        while (at < s.size()) {
            char c = s[at++];
            if (c == '"') return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at >= s.size()) return std::nullopt;
            char e = s[at++];
            switch (e) {
                case '"': case '\\': case '/': out += e; break;
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'r': out += '\r'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'u': {
                    if (at + 4 > s.size()) return std::nullopt;
                    unsigned code = 0;
                    for (int k = 0; k < 4; ++k) {
                        char h = s[at++];
                        code <<= 4;
                        if (h >= '0' && h <= '9') code |= unsigned(h - '0');
                        else if (h >= 'a' && h <= 'f') code |= unsigned(h - 'a' + 10);
                        else if (h >= 'A' && h <= 'F') code |= unsigned(h - 'A' + 10);
                        else return std::nullopt;
                    }
                    // The log escapes only control characters; others are shown as '?'.
                    out += code < 0x80 ? char(code) : '?';
                    break;
                }
                default: return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // A reference, so the line must outlive the reader.
    const std::string& s;
    size_t at = 0;
};

// Searching backwards from position 0 can only match at the start, which makes this a prefix test.
bool IsRun(const std::string& event) { return event.rfind("Game Played:", 0) == 0; }

}  // namespace

// Each counted line lands in exactly one of unreadable, events or reports, so those totals add up
// to lines.
AnalyticsSummary AnalyticsSummary::Read(std::istream& log) {
    AnalyticsSummary summary;
    std::string line;
    while (std::getline(log, line)) {
        if (line.empty()) continue;
        ++summary.lines;
        auto fields = LineReader(line).Strings();
        if (!fields || (!fields->count("event") && !fields->count("report"))) {
            ++summary.unreadable;
            continue;
        }
        std::string date = fields->count("date") ? (*fields)["date"] : "(no date)";
        // A line with both fields counts as an event only.
        if (auto e = fields->find("event"); e != fields->end()) {
            ++summary.events[e->second];
            if (IsRun(e->second)) ++summary.runsByDay[date];
        } else {
            ++summary.reports[(*fields)["report"]];
        }
    }
    return summary;
}

std::string AnalyticsSummary::Table(const std::string& source) const {
    std::ostringstream out;
    out << source << ": " << lines << (lines == 1 ? " line" : " lines");
    if (unreadable) out << ", " << unreadable << " unreadable";
    out << "\n";
    // Names on the left, counts right-aligned under their heading.
    auto section = [&](const std::string& title, const std::string& unit, const std::map<std::string, long>& rows) {
        // Starting from the headings' widths keeps the subtractions in row from going below zero.
        size_t nameWidth = title.size(), countWidth = unit.size();
        for (const auto& [name, n] : rows) {
            nameWidth = std::max(nameWidth, name.size());
            countWidth = std::max(countWidth, std::to_string(n).size());
        }
        auto row = [&](const std::string& name, const std::string& count) {
            // For the row "(no date)" with 12 runs the widths are 9 and 4: the heading "day" gets
            // 9-3+2+4-4 = 8 spaces and the row 9-9+2+4-2 = 4, so both lines end in the same
            // column.
            out << name << std::string(nameWidth - name.size() + 2 + countWidth - count.size(), ' ') << count << "\n";
        };
        out << "\n";
        row(title, unit);
        if (rows.empty()) out << "(none)\n";
        for (const auto& [name, n] : rows) row(name, std::to_string(n));
    };
    section("event", "count", events);
    section("report", "count", reports);
    section("day", "runs", runsByDay);
    return out.str();
}

int PrintAnalyticsSummary(const std::string& dataDir) {
    std::string folder;
    try {
        folder = engine::DataFolder(dataDir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skyloop: %s\n", e.what());
        return 1;
    }
    // No separator is added, so the folder has to end with one already.
    std::string path = folder + "analytics.jsonl";
    std::ifstream in(path);
    // An empty log still opens: it prints a table of "(none)" sections and returns 0.
    if (!in) {
        std::fprintf(stderr, "skyloop: no analytics log at %s (nothing has been recorded there yet)\n", path.c_str());
        return 1;
    }
    // Names from the log may contain '%', so the table is written with fputs and never used as a
    // format string.
    std::fputs(AnalyticsSummary::Read(in).Table(path).c_str(), stdout);
    return 0;
}
