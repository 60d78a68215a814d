#include "engine/audio/AudioClips.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/Resources.h"
#include "engine/audio/Synth.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::shared_ptr<const AudioClip>>& Registry() {
    static std::map<std::string, std::shared_ptr<const AudioClip>> clips;
    return clips;
}

}  // namespace

void AudioClips::Register(const std::string& name, AudioClip clip) {
    clip.name = name;
    Registry()[name] = std::make_shared<const AudioClip>(std::move(clip));
}

std::shared_ptr<const AudioClip> AudioClips::Get(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

bool AudioClips::Has(const std::string& name) { return Registry().count(name) > 0; }

std::vector<std::string> AudioClips::Names() {
    std::vector<std::string> names;
    for (auto& [name, clip] : Registry()) names.push_back(name);
    return names;
}

void AudioClips::Clear() { Registry().clear(); }

int AudioClips::LoadAll(const std::string& dir) {
    std::error_code error;
    fs::directory_iterator it(dir, error);
    if (error) throw std::runtime_error("audio: cannot list " + dir + ": " + error.message());
    std::map<std::string, AudioClip> made;  // all or nothing: register only when every recipe is sound
    for (const fs::directory_entry& entry : it) {
        if (!entry.is_regular_file() || entry.path().extension() != ".snd") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        if (!in) throw std::runtime_error("audio: cannot read " + entry.path().string());
        std::ostringstream text;
        text << in.rdbuf();
        try {
            made.emplace(entry.path().stem().string(), SynthesizeClip(SoundRecipe::Parse(text.str())));
        } catch (const SoundError& e) {
            throw SoundError(entry.path().filename().string(), e);
        }
    }
    for (auto& [name, clip] : made) Register(name, std::move(clip));
    return int(made.size());
}

std::string AudioClips::DefaultDirectory() { return Resources::Root() + "/sounds"; }

}  // namespace engine
