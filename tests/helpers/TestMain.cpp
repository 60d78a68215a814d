#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Log.h"

// Tests always run headless: no window, no audio device.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Windows keep their drawn pictures in the user's cache folder: the
    // tests' (and the programs they start) go to a folder of their own.
    const std::filesystem::path cache =
        std::filesystem::temp_directory_path() / ("skyloop-tests-cache-" + std::to_string(::getpid()));
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    ::testing::InitGoogleTest(&argc, argv);
    int failed = RUN_ALL_TESTS();
    std::error_code error;
    std::filesystem::remove_all(cache, error);
    return failed;
}
