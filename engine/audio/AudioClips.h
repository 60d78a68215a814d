#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// The game's sounds by name. Clips are content: they stay registered from
// one Runtime to the next, so tests make them once.
class AudioClips {
public:
    static void Register(const std::string& name, AudioClip clip);
    // The clip, or null when none bears that name.
    static std::shared_ptr<const AudioClip> Get(const std::string& name);
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();
    static void Clear();

    // Synthesises every *.snd recipe of `dir` and registers it under its
    // file's name ("sounds/flap.snd" is "flap"). Returns how many. Throws
    // SoundError naming file and line of a bad recipe, std::runtime_error
    // when the folder cannot be read.
    static int LoadAll(const std::string& dir);
    // resources/sounds of the source tree.
    static std::string DefaultDirectory();
};

}  // namespace engine
