#include "app/Script.h"

#include <algorithm>
#include <fstream>
#include <sstream>

Script Script::Parse(const std::string& text, const std::string& source) {
    Script s;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string frameText, verb;
        if (!(words >> frameText)) continue;
        auto fail = [&](const std::string& why) {
            throw ScriptError(source + ": line " + std::to_string(number) + ": " + why);
        };
        ScriptLine entry;
        entry.lineNumber = number;
        try {
            size_t used = 0;
            entry.frame = std::stol(frameText, &used);
            if (used != frameText.size() || entry.frame < 0) throw std::invalid_argument("");
        } catch (const std::exception&) {
            fail("\"" + frameText + "\" is not a frame number");
        }
        if (!(words >> verb)) fail("a frame needs an input (tap, click, key or video)");
        std::string rest;
        std::getline(words >> std::ws, rest);
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\r' || rest.back() == '\t')) rest.pop_back();
        if (verb == "tap") {
            entry.kind = ScriptLine::Kind::Tap;
            if (!rest.empty()) fail("tap takes nothing more");
        } else if (verb == "click") {
            entry.kind = ScriptLine::Kind::Click;
            if (rest.empty()) fail("click needs an object path");
        } else if (verb == "key") {
            entry.kind = ScriptLine::Kind::Key;
            if (rest.empty()) fail("key needs a key name");
        } else if (verb == "video") {
            entry.kind = ScriptLine::Kind::Video;
            if (rest != "finish" && rest != "abort") fail("video takes finish or abort");
        } else {
            fail("unknown input \"" + verb + "\"");
        }
        entry.argument = rest;
        s.lines_.push_back(entry);
    }
    std::stable_sort(s.lines_.begin(), s.lines_.end(),
                     [](const ScriptLine& a, const ScriptLine& b) { return a.frame < b.frame; });
    return s;
}

Script Script::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError("cannot read the script " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

std::vector<const ScriptLine*> Script::At(long frame) const {
    std::vector<const ScriptLine*> out;
    auto it = std::lower_bound(lines_.begin(), lines_.end(), frame,
                               [](const ScriptLine& l, long f) { return l.frame < f; });
    for (; it != lines_.end() && it->frame == frame; ++it) out.push_back(&*it);
    return out;
}
