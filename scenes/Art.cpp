#include "scenes/Art.h"

#include <map>

#include "engine/Log.h"
#include "engine/art/ArtLibrary.h"
#include "engine/render/Textures.h"

namespace art {
namespace {
const std::map<std::string, engine::Image>& Library() {
    static const std::map<std::string, engine::Image> images =
        engine::ArtLibrary::LoadAll(engine::ArtLibrary::DefaultDirectory());
    return images;
}
}  // namespace

void RegisterTextures() {
    for (const auto& [name, image] : Library())
        if (!engine::Textures::Find(name)) engine::Textures::Add(name, image);
}

engine::Sprite SpriteOf(const std::string& name, float worldWidth, engine::Vec2 pivot) {
    engine::TextureId id = engine::Textures::Find(name);
    if (!id) {
        engine::Log::Warning("art: no picture named \"" + name + "\"");
        return engine::Sprite::Plain({worldWidth, worldWidth}, pivot);
    }
    engine::Sprite s = engine::Sprite::FromTexture(id, float(engine::Textures::Width(id)) / worldWidth, pivot);
    s.name = name;
    return s;
}

}  // namespace art
