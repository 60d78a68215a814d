#include "scenes/Art.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/Log.h"
#include "engine/art/ArtLibrary.h"
#include "engine/art/PictureCache.h"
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

std::atomic<bool> g_keepOnDisk{false};

// The cache of these recipes as this program draws them, found the first
// time a picture is drawn (so a start that draws none reads no files).
const engine::PictureCache& DiskCache() {
    static const engine::PictureCache none;
    if (!g_keepOnDisk) return none;
    static const engine::PictureCache cache = [] {
        namespace fs = std::filesystem;
        const fs::path dir = engine::ArtLibrary::DefaultDirectory();
        std::vector<fs::path> files;
        std::error_code error;
        for (fs::recursive_directory_iterator it(dir, error), end; !error && it != end; it.increment(error))
            if (it->path().extension() == ".art") files.push_back(it->path());
        if (error) return engine::PictureCache();
        std::sort(files.begin(), files.end());
        uint64_t key = engine::PictureCache::Hash(engine::PictureCache::HASH_START,
                                                  std::to_string(engine::PictureCache::ProgramKey()));
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            key = engine::PictureCache::Hash(key, file.lexically_relative(dir).string() + '\n' + text.str() + '\0');
        }
        return engine::PictureCache(engine::PictureCache::FolderFor(key));
    }();
    return cache;
}

engine::Image Draw(const std::string& name, const engine::ArtRecipe& recipe, engine::PixelSize size) {
    const engine::PictureCache& cache = DiskCache();
    if (auto kept = cache.Load(name, size.width, size.height)) return std::move(*kept);
    engine::Image image = engine::Rasterize(recipe);
    cache.Store(name, image);
    return image;
}
}  // namespace

void KeepDrawingsOnDisk(bool keep) { g_keepOnDisk = keep; }

void RegisterTextures() {
    // Registered as recipes: a picture is drawn when first shown (or ahead
    // of that by a worker), so starting costs only the reading.
    for (const auto& [name, recipe] : Library()) {
        if (engine::Textures::Find(name)) continue;
        const engine::PixelSize size = engine::RasterizedSize(*recipe);
        engine::Textures::AddDrawn(name, size.width, size.height,
                                   [name = name, recipe = recipe, size] { return Draw(name, *recipe, size); });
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
