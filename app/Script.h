#pragma once
#include <stdexcept>
#include <string>
#include <vector>

// Frame-stamped inputs for headless runs, one per line:
//   FRAME tap | FRAME click PATH | FRAME key NAME | FRAME video finish|abort
// "#" starts a comment; blank lines are ignored.
struct ScriptLine {
    enum class Kind { Tap, Click, Key, Video };
    long frame = 0;
    Kind kind = Kind::Tap;
    std::string argument;  // the object path, key name, or "finish"/"abort"
    int lineNumber = 0;
};

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Script {
public:
    static Script Parse(const std::string& text, const std::string& sourceName);
    static Script Load(const std::string& path);

    const std::vector<ScriptLine>& lines() const { return lines_; }
    long lastFrame() const { return lines_.empty() ? 0 : lines_.back().frame; }
    // The lines of one frame, in file order (frames are kept sorted).
    std::vector<const ScriptLine*> At(long frame) const;

private:
    std::vector<ScriptLine> lines_;
};
