/*
 * Turns a text script of timed inputs into a list ordered by frame, which can then be asked for
 * the inputs of one frame. Load reads the file within a size limit and passes the text to Parse,
 * which checks it line by line and throws a ScriptError at the first fault. Since Parse refuses
 * lines out of frame order, At can find a frame by binary search. Excerpt quotes bad input in
 * printable form for the messages.
 */
#include "app/Script.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

// Makes text fit to print in an error: quotes, backslashes and bytes outside printable ASCII
// become hex escapes, so a tab shows as \x09. The limit counts input bytes, so forty escaped ones
// give 160 characters between the quotes.
std::string Excerpt(const std::string& text) {
    constexpr size_t MAX_SHOWN = 40;
    std::string out = "\"";
    for (size_t i = 0; i < text.size() && i < MAX_SHOWN; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            out += char(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    out += "\"";
    if (text.size() > MAX_SHOWN) out += "...";
    return out;
}

const std::vector<std::string>& Script::KeyNames() {
    static const std::vector<std::string> names{"Escape", "Space"};
    return names;
}

Script Script::Parse(const std::string& text, const std::string& source, long lastFrame) {
    Script s;
    size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        auto fail = [&](const std::string& why) {
            throw ScriptError(source + ": line " + std::to_string(number) + ": " + why);
        };
        if (line.size() > MAX_LINE) fail("longer than " + std::to_string(MAX_LINE) + " characters");
        if (line.find('\0') != std::string::npos) fail("holds a NUL byte: " + Excerpt(line));
        // Cuts at the first # wherever it stands, so an argument cannot hold one, not even the
        // text for type.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string frameText, verb;
        // Blank and comment-only lines are skipped but already counted, so error messages match
        // the file's own numbering.
        if (!(words >> frameText)) continue;
        ScriptLine entry;
        entry.lineNumber = number;
        // strtol sets errno on overflow but does not clear it, so an old value must go first. For
        // "12x" `used` stops at the x, and the line is refused.
        errno = 0;
        char* used = nullptr;
        entry.frame = std::strtol(frameText.c_str(), &used, 10);
        if (*used != '\0' || frameText[0] == '-' || frameText[0] == '+' || errno == ERANGE)
            fail(Excerpt(frameText) + " is not a frame number");
        if (entry.frame < 1) fail("frames start at 1");
        if (entry.frame > lastFrame)
            fail("frame " + std::to_string(entry.frame) + " is past the last frame of the run (" +
                 std::to_string(lastFrame) + ")");
        if (!s.lines_.empty() && entry.frame < s.lines_.back().frame)
            fail("frame " + std::to_string(entry.frame) + " comes after frame " +
                 std::to_string(s.lines_.back().frame) + "; lines go in frame order");
        if (!(words >> verb)) fail("a frame needs an input (tap, click, drag, key, type or video)");
        std::string rest;
        // Takes the rest of the line whole, so paths and typed text keep their inner spaces.
        // Trailing blanks then go, as does the carriage return of a file with Windows line ends.
        std::getline(words >> std::ws, rest);
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\r' || rest.back() == '\t')) rest.pop_back();
        if (verb == "tap") {
            entry.kind = ScriptLine::Kind::Tap;
            if (!rest.empty()) fail("tap takes nothing more");
        } else if (verb == "click") {
            entry.kind = ScriptLine::Kind::Click;
            if (rest.empty()) fail("click needs an object path");
        } else if (verb == "drag") {
            entry.kind = ScriptLine::Kind::Drag;
            // The path, then the way across and down: the last two words.
            std::istringstream tail(rest);
            std::vector<std::string> parts;
            for (std::string part; tail >> part;) parts.push_back(part);
            // Hides the line counter of the same name within this branch; `fail` captured the
            // counter earlier and still reports the line.
            auto number = [&](const std::string& text, float& out) {
                char* end = nullptr;
                errno = 0;
                out = std::strtof(text.c_str(), &end);
                return !text.empty() && *end == '\0' && errno != ERANGE && std::isfinite(out) &&
                       std::fabs(out) <= 100000;
            };
            // The count is tested first, which keeps the index size() - 2 in range.
            if (parts.size() < 3 || !number(parts[parts.size() - 2], entry.dx) || !number(parts.back(), entry.dy))
                fail("drag needs an object path and the way in pixels across and down (drag PATH DX DY)");
            // "Menu/Big Button 30 -40" first loses -40, then 30, leaving "Menu/Big Button";
            // cutting from the end keeps the spaces inside the path.
            for (int word = 0; word < 2; ++word) {  // what is left is the path
                rest.erase(rest.find_last_of(" \t") + 1);
                rest.erase(rest.find_last_not_of(" \t") + 1);
            }
        } else if (verb == "key") {
            entry.kind = ScriptLine::Kind::Key;
            const auto& names = KeyNames();
            if (std::find(names.begin(), names.end(), rest) == names.end())
                fail(rest.empty() ? "key needs a key name (Escape or Space)"
                                  : "unknown key " + Excerpt(rest) + " (Escape or Space)");
        } else if (verb == "type") {
            entry.kind = ScriptLine::Kind::Type;
            if (rest.empty()) fail("type needs the text to type");
        } else if (verb == "video") {
            entry.kind = ScriptLine::Kind::Video;
            if (rest != "finish" && rest != "abort") fail("video takes finish or abort");
        } else {
            fail("unknown input " + Excerpt(verb));
        }
        entry.argument = rest;
        s.lines_.push_back(entry);
    }
    return s;
}

Script Script::Load(const std::string& path, long lastFrame) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        throw ScriptError("cannot read the script " + path + ": " + std::strerror(errno));
    if (S_ISDIR(info.st_mode)) throw ScriptError("the script " + path + " is a folder, not a file");
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) throw ScriptError("cannot read the script " + path + ": " + std::strerror(errno));
    // Read in pieces so a pipe or an endless device stops at the limit.
    std::string text;
    char buffer[64 * 1024];
    // fread returns 0 both at the end and on an error, so ferror is asked after the loop.
    while (size_t got = std::fread(buffer, 1, sizeof buffer, file.get())) {
        if (text.size() + got > MAX_BYTES)
            throw ScriptError("the script " + path + " is larger than " + std::to_string(MAX_BYTES >> 20) + " MiB");
        text.append(buffer, got);
    }
    if (std::ferror(file.get())) throw ScriptError("cannot read the script " + path + ": " + std::strerror(errno));
    return Parse(text, path, lastFrame);
}

// The pointers lead into lines_, so they hold only while this Script lives and its lines are
// unchanged. With lines at frames 5, 5 and 9, At(5) gives two in file order and At(6) none.
std::vector<const ScriptLine*> Script::At(long frame) const {
    std::vector<const ScriptLine*> out;
    auto it = std::lower_bound(lines_.begin(), lines_.end(), frame,
                               [](const ScriptLine& l, long f) { return l.frame < f; });
    for (; it != lines_.end() && it->frame == frame; ++it) out.push_back(&*it);
    return out;
}
