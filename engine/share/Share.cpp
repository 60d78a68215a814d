/*
 * Saves a screenshot and its text as a pair of files and, where a window system is up, puts the
 * message on the clipboard. Send needs a non-empty folder from SetDataDir first; the clock is
 * optional. Failures found in Send leave through Fail, which logs the reason and returns a result
 * with ok false.
 */
#include "engine/share/Share.h"

#include <SDL.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/PerRun.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
struct ShareState {
    std::string dataDir;
    std::function<std::time_t()> now;
};
ShareState& State() {
    static PerRun<ShareState> state;
    return *state;
}

// Local time as eight digits, a dash and six digits: 15 characters and the terminator, within the
// 32 bytes.
std::string Timestamp(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

ShareResult Fail(const std::string& why) {
    Log::Warning("share failed: " + why);
    return {};
}
}  // namespace

void Share::SetDataDir(std::string dir) {
    State().dataDir = std::move(dir);
}

const std::string& Share::dataDir() { return State().dataDir; }

// An empty function brings back the system time, since Send tests it before calling.
void Share::SetClock(std::function<std::time_t()> now) {
    State().now = std::move(now);
}

ShareResult Share::Send(const Image& screenshot, const std::string& message, const std::string& title) {
    try {
        auto& s = State();
        if (s.dataDir.empty()) return Fail("no data folder set");
        // Four bytes a pixel, so 2 by 3 needs 24. The PNG writer reads that many without knowing
        // the vector's size.
        if (screenshot.empty() || screenshot.rgba.size() != size_t(screenshot.width) * size_t(screenshot.height) * 4)
            return Fail("the screenshot is empty");

        fs::path folder = fs::path(s.dataDir) / "shares";
        std::error_code error;
        fs::create_directories(folder, error);
        if (error) return Fail("cannot create " + folder.string() + ": " + error.message());

        // Never overwrite an earlier share made in the same second.
        std::string stamp = Timestamp(s.now ? s.now() : std::time(nullptr));
        fs::path image, text;
        // Both names must be free so the pair shares one number: if only the -1 text exists, both
        // files get -2.
        for (int n = 1;; ++n) {
            std::string base = "share-" + stamp + "-" + std::to_string(n);
            image = folder / (base + ".png");
            text = folder / (base + ".txt");
            if (!fs::exists(image, error) && !fs::exists(text, error)) break;
        }

        if (!stbi_write_png(image.c_str(), screenshot.width, screenshot.height, 4, screenshot.rgba.data(),
                            screenshot.width * 4))
            return Fail("cannot write " + image.string());
        {
            std::ofstream out(text, std::ios::binary);
            out << title << "\n\n" << message << "\n";
            // Buffered text may fail to reach the disk only at close, so the stream is tested
            // afterwards.
            out.close();
            if (!out) {
                fs::remove(image, error);
                fs::remove(text, error);
                return Fail("cannot write " + text.string());
            }
        }

        ShareResult result;
        result.ok = true;
        result.imagePath = image.string();
        result.textPath = text.string();
        // The files are already written, so a clipboard failure leaves ok true.
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
            if (SDL_SetClipboardText(message.c_str()) == 0)
                result.copiedToClipboard = true;
            else
                Log::Warning(std::string("share: clipboard refused the message: ") + SDL_GetError());
        } else {
            Log::Info("share: no window system, the message was not copied to the clipboard");
        }
        return result;
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}

}  // namespace engine
