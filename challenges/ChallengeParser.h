#pragma once
#include <stdexcept>
#include <string>

#include "engine/PerRun.h"

namespace engine { class XmlNode; }
class AbstractHoop;

struct ChallengeFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the level definition file into the challenge objects of the scene:
// the k-th <challenge> element fills the object registered as Challenge k.
// It stops at the first fault, naming the level, the element and its line;
// what was read before the fault stays.
class ChallengeParser {
public:
    // Reads the "challenges" resource (or the file set with UseFile) once;
    // later calls do nothing. Throws ChallengeFileError or ResourceError.
    static void LoadChallenges();
    // Reads this text as the definition file; `source` names it in errors.
    static void LoadFromText(const std::string& text, const std::string& source);
    // Level designers try a file without rebuilding; empty: the shipped one.
    static void UseFile(std::string path);
    static const std::string& File() { return file; }
    static bool IsLoaded() { return *loaded; }
    // The <challenge> elements of the file last read, whether or not the
    // list has a level for each.
    static int LevelsInFile() { return *levelsInFile; }
    // Forgets that the file was read (a new scene, a test).
    static void Unload() { loaded = false; }

private:
    static void BuildChallenges(const engine::XmlNode& root, const std::string& source);
    static AbstractHoop LoadHoop(const engine::XmlNode& node, const std::string& context);

    // The levels live in the scene's objects: a new run of the game reads them again.
    static inline engine::PerRun<bool> loaded{false};
    static inline engine::PerRun<int> levelsInFile{0};
    static inline std::string file;
};
