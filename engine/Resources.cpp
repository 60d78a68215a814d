/*
 * Finds text resources by name below one root folder and reads them whole. The root starts as the
 * build's folder and can be replaced through SetRoot, for instance with what InstalledRoot
 * returns. PathOf does the lookup for LoadText too, so both follow the same name check and
 * extension order.
 */
#include "engine/Resources.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {
#ifndef SKYLOOP_RESOURCES_FROM_BINARY
#define SKYLOOP_RESOURCES_FROM_BINARY "../share/skyloop/resources"
#endif

std::string& RootDir() {
    static std::string root = SKYLOOP_RESOURCE_DIR;
    return root;
}
const char* const EXTENSIONS[] = {".xml", ".txt", ".json", ".csv", ""};

bool SafeName(const std::string& name) {
    // Resource names are plain relative names; never let one climb out of the folder.
    if (name.empty() || name.front() == '/') return false;
    // Normalizing first exposes hidden climbs: "a/../../x" becomes "../x" and is refused, while
    // "a/../b" becomes "b" and passes.
    return std::filesystem::path(name).lexically_normal().string().rfind("..", 0) != 0;
}
}  // namespace

void Resources::SetRoot(std::string directory) { RootDir() = std::move(directory); }
const std::string& Resources::Root() { return RootDir(); }

std::string Resources::InstalledRoot() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::filesystem::path dir = std::filesystem::path(base) / SKYLOOP_RESOURCES_FROM_BINARY;
    // SDL hands over ownership of the string; dir already holds its own copy.
    SDL_free(base);
    std::error_code ec;
    dir = std::filesystem::weakly_canonical(dir, ec);
    // The language file marks a real resource folder; without it the caller gets an empty string.
    if (ec || !std::filesystem::is_regular_file(dir / "language.xml", ec)) return {};
    return dir.string();
}

std::string Resources::PathOf(const std::string& name) {
    if (!SafeName(name)) return {};
    // Order decides between files of the same name: an .xml hides a .txt.
    for (const char* ext : EXTENSIONS) {
        std::filesystem::path p = std::filesystem::path(RootDir()) / (name + ext);
        std::error_code ec;
        // With the error code, a failing lookup counts as not found instead of throwing.
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

std::string Resources::LoadText(const std::string& name) {
    std::string path = PathOf(name);
    if (path.empty())
        throw ResourceError("resource \"" + name + "\" not found in " + RootDir() + " (looked for " + name +
                            ".xml, .txt, .json, .csv)");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ResourceError("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    // Asks the input, not text: an empty file sets the fail bit of text, yet is a valid empty
    // resource.
    if (in.bad()) throw ResourceError("cannot read " + path);
    return text.str();
}

}  // namespace engine
