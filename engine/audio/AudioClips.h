#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"

namespace engine {

// The game's sounds by name. Clips are content: they stay registered from
// one Runtime to the next, so tests make them once.
class AudioClips {
public:
    static void Register(const std::string& name, AudioClip clip);
    // Registers the recipe; the clip is made from it when first asked for.
    static void RegisterRecipe(const std::string& name, SoundRecipe recipe);
    // The clip (made now if it was only a recipe), or null when none bears that name.
    static std::shared_ptr<const AudioClip> Get(const std::string& name);
    static bool Has(const std::string& name);
    // True once the clip is made (not only its recipe registered).
    static bool IsMade(const std::string& name);
    static std::vector<std::string> Names();
    static void Clear();

    // One task per clip, each making it if it is still a recipe by then; the
    // tasks may run on worker threads while the game goes on.
    static std::vector<std::function<void()>> PendingSyntheses();

    // Reads every *.snd recipe of `dir` and registers it under its file's
    // name ("sounds/flap.snd" is "flap"), to be made when first played.
    // Returns how many. Throws
    // SoundError naming file and line of a bad recipe, std::runtime_error
    // when the folder cannot be read.
    static int LoadAll(const std::string& dir);
    // resources/sounds of the source tree.
    static std::string DefaultDirectory();
};

}  // namespace engine
