/*
 * Keeps sprites in a map by name, shared by all callers; Find returns null for an unknown name,
 * where Get throws.
 */
#include "engine/render/Sprites.h"

#include <map>
#include <stdexcept>

#include "engine/PerRun.h"
#include "engine/Runtime.h"

namespace engine {
namespace {
std::map<std::string, Sprite>& R() {
    static PerRun<std::map<std::string, Sprite>> sprites;
    return *sprites;
}
}  // namespace

// Replacing assigns into the existing entry, so pointers from Find stay valid and show the new
// sprite. Clear makes them dangle.
void Sprites::Add(const Sprite& sprite) { R()[sprite.name] = sprite; }

const Sprite* Sprites::Find(const std::string& name) {
    auto& r = R();
    auto it = r.find(name);
    return it == r.end() ? nullptr : &it->second;
}

const Sprite& Sprites::Get(const std::string& name) {
    const Sprite* s = Find(name);
    if (!s) throw std::out_of_range("no sprite named \"" + name + "\"");
    return *s;
}

std::vector<std::string> Sprites::Names() {
    std::vector<std::string> names;
    for (auto& [name, sprite] : R()) names.push_back(name);
    return names;
}

void Sprites::Clear() { R().clear(); }

}  // namespace engine
