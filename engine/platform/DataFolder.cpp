/*
 * Resolves the save folder through std::filesystem for an override or through SDL's preference
 * path otherwise, and reports failure of either by exception.
 */
#include "engine/platform/DataFolder.h"

#include <SDL2/SDL.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace engine {

std::string DataFolder(const std::string& overrideDir) {
    if (!overrideDir.empty()) {
        std::error_code error;
        std::filesystem::create_directories(overrideDir, error);
        // The directory test also catches an existing path that is not a folder.
        if (error || !std::filesystem::is_directory(overrideDir))
            throw std::runtime_error("cannot use data folder " + overrideDir + ": " + error.message());
        std::string path = overrideDir;
        if (path.back() != '/') path += '/';
        return path;
    }
    char* pref = SDL_GetPrefPath("", "skyloop");
    if (!pref) throw std::runtime_error(std::string("no data folder: ") + SDL_GetError());
    std::string path = pref;
    // SDL hands over ownership of the string, so it is copied before being freed.
    SDL_free(pref);
    return path;
}

}  // namespace engine
