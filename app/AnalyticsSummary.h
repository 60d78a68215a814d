#pragma once
#include <istream>
#include <map>
#include <string>

// What a local analytics log holds, for a developer who wants to look:
// events by name, the publisher's reports by name, and runs by day.
struct AnalyticsSummary {
    long lines = 0;
    long unreadable = 0;                 // not one of our JSON objects
    std::map<std::string, long> events;  // design events by identifier
    std::map<std::string, long> reports; // the publisher's reports by name
    std::map<std::string, long> runsByDay;

    static AnalyticsSummary Read(std::istream& log);
    // A short table; `source` names the file in its first line.
    std::string Table(const std::string& source) const;
};

// `skyloop --analytics-summary [--data-dir DIR]`: prints the table of the
// data folder's analytics.jsonl. Returns the exit status.
int PrintAnalyticsSummary(const std::string& dataDir);
