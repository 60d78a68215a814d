#pragma once
#include <ctime>
#include <functional>
#include <string>

#include "engine/image/Image.h"

namespace engine {

// What a share left behind. `ok` is false when the files could not be written;
// the reason is in the log as a warning.
struct ShareResult {
    bool ok = false;
    std::string imagePath;
    std::string textPath;
    bool copiedToClipboard = false;
    explicit operator bool() const { return ok; }
};

// The desktop stand-in for a phone's share sheet: the screenshot and the text
// go into <dataDir>/shares/, and the message onto the clipboard when there is
// a window system. Sharing is a minor operation: it never throws.
class Share {
public:
    static void SetDataDir(std::string dir);
    static const std::string& dataDir();

    // Writes shares/share-<timestamp>-<n>.png and .txt (title, blank line, message).
    // The file names come only from the clock and a counter.
    static ShareResult Send(const Image& screenshot, const std::string& message, const std::string& title);

    // Tests pin the clock so names are predictable.
    static void SetClock(std::function<std::time_t()> now);
};

}  // namespace engine
