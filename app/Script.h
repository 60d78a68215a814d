#pragma once
#include <stdexcept>
#include <string>
#include <vector>

// Frame-stamped inputs for headless runs, one per line, in frame order:
//   FRAME tap | FRAME click PATH | FRAME key NAME | FRAME video finish|abort
//   | FRAME type TEXT (typed into the focused text field, then Enter)
//   | FRAME drag PATH DX DY (a finger put down on the widget's centre and
//     lifted DX, DY window pixels away, y down, within the frame: it scrolls
//     a list without a glide)
// "#" starts a comment; blank lines are ignored. The first frame is 1.
struct ScriptLine {
    enum class Kind { Tap, Click, Key, Video, Type, Drag };
    long frame = 0;
    Kind kind = Kind::Tap;
    std::string argument;  // the object path, key name, "finish"/"abort", or the text typed
    float dx = 0, dy = 0;  // a drag's way, window pixels
    int lineNumber = 0;
};

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Script {
public:
    // A day of frames at 60 a second: the furthest a script may reach when
    // the run's length is not given.
    static constexpr long MAX_FRAME = 24L * 60 * 60 * 60;
    static constexpr size_t MAX_BYTES = 16u << 20;
    static constexpr size_t MAX_LINE = 1024;
    // The key names a window can send (Space is the one-button tap).
    static const std::vector<std::string>& KeyNames();

    // Lines may not reach past `lastFrame`. Throws ScriptError naming the source and line.
    static Script Parse(const std::string& text, const std::string& sourceName, long lastFrame = MAX_FRAME);
    // Reads a regular file or a pipe, up to MAX_BYTES; a folder is refused.
    static Script Load(const std::string& path, long lastFrame = MAX_FRAME);

    const std::vector<ScriptLine>& lines() const { return lines_; }
    long lastFrame() const { return lines_.empty() ? 0 : lines_.back().frame; }
    // The lines of one frame, in file order.
    std::vector<const ScriptLine*> At(long frame) const;

private:
    std::vector<ScriptLine> lines_;
};

// At most a short, printable excerpt of outside text, for an error message.
std::string Excerpt(const std::string& text);
