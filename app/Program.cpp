/*
 * Checks that a windowed run has a display, then drives one Session through Start, repeated Frame
 * calls and Finish, whose result becomes the exit status.
 */
#include "app/Program.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Session.h"

namespace {
bool HasDisplay() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(var); v && *v) return true;
    // An empty display variable counts as unset; SDL's offscreen driver then still lets a windowed
    // run start.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::string(driver) == "offscreen";
}
}  // namespace

int RunProgram(const Options& options) {
    if (!options.headless && !HasDisplay()) {
        std::fprintf(stderr, "skyloop: no display found; run it on a desktop, or add --headless\n");
        return 2;
    }
    Session session(options);
    if (int status = session.Start(); status != 0) return status;
    while (session.Frame()) {
    }
    int status = session.Finish();
    if (!options.headless) session.ExitNow(status);
    return status;
}
