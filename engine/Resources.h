#pragma once
#include <stdexcept>
#include <string>

namespace engine {

struct ResourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Text resources by name: "language" is resources/language.xml. The folder is
// set by the app (the build's resources folder by default); pictures, sounds
// and every other resource are read from below it too.
class Resources {
public:
    static void SetRoot(std::string directory);
    // The resources of an installed copy of the program (share/skyloop/resources
    // beside the bin/ folder of the running program, as cmake --install lays
    // them out), or an empty string when the program runs from its build folder.
    static std::string InstalledRoot();
    static const std::string& Root();
    // The file that holds the resource, or an empty string.
    static std::string PathOf(const std::string& name);
    // Throws ResourceError naming the file when it is missing or unreadable.
    static std::string LoadText(const std::string& name);
    static bool Exists(const std::string& name) { return !PathOf(name).empty(); }
};

}  // namespace engine
