#include "engine/AnalyticsClient.h"

#include <cctype>
#include <cstdio>
#include <fstream>

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace engine {
namespace {
struct State {
    std::vector<AnalyticsClient::DesignEvent> events;
    std::string file;
};
State& S() {
    static State* s = [] {
        auto* st = new State();
        Runtime::OnShutdown([st] { st->events.clear(); });
        return st;
    }();
    return *s;
}
std::string JsonEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '"' || c == '\\') { out += '\\'; out += c; }
        else if (static_cast<unsigned char>(c) < 0x20) { char buf[8]; std::snprintf(buf, sizeof buf, "\\u%04x", c); out += buf; }
        else out += c;
    }
    return out;
}
}  // namespace

bool AnalyticsClient::IsValidId(const std::string& id) {
    int parts = 1;
    size_t partLength = 0;
    for (char c : id) {
        if (c == ':') {
            if (++parts > 5 || partLength == 0) return false;
            partLength = 0;
            continue;
        }
        unsigned char u = static_cast<unsigned char>(c);
        bool ok = std::isalnum(u) || c == ' ' || c == '-' || c == '_' || c == '.' || c == ',' || c == '(' ||
                  c == ')' || c == '!' || c == '?';
        if (!ok || ++partLength > 32) return false;
    }
    return partLength > 0;
}

void AnalyticsClient::Record(const std::string& id, std::optional<float> value) {
    auto& s = S();
    if (!IsValidId(id)) Log::Warning("analytics: the service would refuse the event id \"" + id + "\"");
    s.events.push_back({id, value});
    if (s.file.empty()) return;
    std::ofstream out(s.file, std::ios::app);
    if (!out) return;
    out << "{\"event\":\"" << JsonEscape(id) << "\"";
    if (value) out << ",\"value\":" << *value;
    out << "}\n";
}

const std::vector<AnalyticsClient::DesignEvent>& AnalyticsClient::Events() { return S().events; }
void AnalyticsClient::SetFile(const std::string& path) { S().file = path; }

}  // namespace engine
