/*
 * Keeps one process-wide map from name to slot, where a slot holds a finished clip or the recipe
 * to make it from. LoadAll parses a folder into recipes and registers them; the first Get on a
 * slot turns its recipe into a clip, either in the caller or in a worker running a task from
 * PendingSyntheses. Both ways end in Slot::Get, so whichever comes first does the work and the
 * other waits on the slot's lock and shares the result.
 */
#include "engine/audio/AudioClips.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>

#include "engine/Resources.h"
#include "engine/audio/Synth.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A clip, or the recipe it is made from when first played. The lock lets a
// worker make it ahead while the game may ask for it at the same moment.
struct Slot {
    std::mutex lock;
    std::string name;
    std::optional<SoundRecipe> recipe;
    std::shared_ptr<const AudioClip> clip;

    std::shared_ptr<const AudioClip> Get() {
        std::lock_guard<std::mutex> hold(lock);
        // The recipe is dropped only after the clip is stored, so if synthesis throws, the slot is
        // unchanged and the next call tries again.
        if (!clip && recipe) {
            AudioClip made = SynthesizeClip(*recipe);
            made.name = name;
            clip = std::make_shared<const AudioClip>(std::move(made));
            recipe.reset();
        }
        return clip;
    }
};

std::map<std::string, std::shared_ptr<Slot>>& Registry() {
    static std::map<std::string, std::shared_ptr<Slot>> clips;
    return clips;
}

// The returned reference points into the map, and the caller then fills in either the clip or the
// recipe. Whatever the name held before is replaced.
std::shared_ptr<Slot>& SlotOf(const std::string& name) {
    auto& slot = Registry()[name];
    slot = std::make_shared<Slot>();  // a new one: a worker may still hold the old
    slot->name = name;
    return slot;
}

}  // namespace

void AudioClips::Register(const std::string& name, AudioClip clip) {
    clip.name = name;
    SlotOf(name)->clip = std::make_shared<const AudioClip>(std::move(clip));
}

void AudioClips::RegisterRecipe(const std::string& name, SoundRecipe recipe) {
    SlotOf(name)->recipe = std::move(recipe);
}

std::shared_ptr<const AudioClip> AudioClips::Get(const std::string& name) {
    auto it = Registry().find(name);
    // The first call for a recipe lasts as long as its synthesis. The returned pointer shares
    // ownership, so a clip in use outlives Clear or a new registration.
    return it == Registry().end() ? nullptr : it->second->Get();
}

std::vector<std::function<void()>> AudioClips::PendingSyntheses() {
    std::vector<std::function<void()>> tasks;
    // Each task owns a share of its slot and never looks in the map, so it can still run after the
    // name is replaced or cleared. For a clip already made it does nothing.
    for (auto& [name, slot] : Registry()) tasks.push_back([s = slot] { s->Get(); });
    return tasks;
}

bool AudioClips::Has(const std::string& name) { return Registry().count(name) > 0; }

bool AudioClips::IsMade(const std::string& name) {
    auto it = Registry().find(name);
    if (it == Registry().end()) return false;
    // While another thread is synthesizing this clip, the call waits here for it to finish.
    std::lock_guard<std::mutex> hold(it->second->lock);
    return it->second->clip != nullptr;
}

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
    std::map<std::string, SoundRecipe> made;  // all or nothing: register only when every recipe is sound
    for (const fs::directory_entry& entry : it) {
        if (!entry.is_regular_file() || entry.path().extension() != ".snd") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        if (!in) throw std::runtime_error("audio: cannot read " + entry.path().string());
        std::ostringstream text;
        text << in.rdbuf();
        try {
            made.emplace(entry.path().stem().string(), SoundRecipe::Parse(text.str()));
        } catch (const SoundError& e) {
            // The parser sees only text, so the file name is added here.
            throw SoundError(entry.path().filename().string(), e);
        }
    }
    // Names registered earlier and not found in the folder stay as they are.
    for (auto& [name, recipe] : made) RegisterRecipe(name, std::move(recipe));
    return int(made.size());
}

std::string AudioClips::DefaultDirectory() { return Resources::Root() + "/sounds"; }

}  // namespace engine
