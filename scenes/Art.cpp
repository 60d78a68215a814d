#include "scenes/Art.h"

#include <map>
#include <memory>

#include "engine/Log.h"
#include "engine/art/ArtLibrary.h"
#include "engine/art/Rasterizer.h"
#include "engine/render/Textures.h"

namespace art {
namespace {
using Recipes = std::map<std::string, std::shared_ptr<const engine::ArtRecipe>>;

const Recipes& Library() {
    static const Recipes recipes = [] {
        Recipes shared;
        for (auto& [name, recipe] : engine::ArtLibrary::ReadPictures(engine::ArtLibrary::DefaultDirectory()))
            shared.emplace(name, std::make_shared<const engine::ArtRecipe>(std::move(recipe)));
        return shared;
    }();
    return recipes;
}
}  // namespace

void RegisterTextures() {
    // Registered as recipes: a picture is drawn when first shown (or ahead
    // of that by a worker), so starting costs only the reading.
    for (const auto& [name, recipe] : Library()) {
        if (engine::Textures::Find(name)) continue;
        const engine::PixelSize size = engine::RasterizedSize(*recipe);
        engine::Textures::AddDrawn(name, size.width, size.height, [recipe = recipe] { return engine::Rasterize(*recipe); });
    }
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
