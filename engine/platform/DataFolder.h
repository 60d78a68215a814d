#pragma once
#include <string>

namespace engine {

// Where the game keeps its saves: `overrideDir` when given (the --data-dir
// flag), else the platform's per-user folder for "skyloop"
// ($XDG_DATA_HOME/skyloop/ on Linux). The folder is created if missing.
// The result ends with a path separator. Throws std::runtime_error when no
// folder can be made.
std::string DataFolder(const std::string& overrideDir = "");

}  // namespace engine
