#include "scenes/Art.h"

#include <atomic>
#include <map>
#include <memory>
#include <thread>

#include "engine/Log.h"
#include "engine/art/ArtLibrary.h"
#include "engine/art/PictureCache.h"
#include "engine/art/Rasterizer.h"
#include "engine/render/Textures.h"

namespace art {
namespace {
using Recipes = std::map<std::string, std::shared_ptr<const engine::ArtRecipe>>;

struct Art {
    Recipes recipes;
    uint64_t contentHash = 0;  // of the recipes' files as they were read
};

const Art& Library() {
    static const Art art = [] {
        Art read;
        for (auto& [name, recipe] :
             engine::ArtLibrary::ReadPictures(engine::ArtLibrary::DefaultDirectory(), 1.0f, &read.contentHash))
            read.recipes.emplace(name, std::make_shared<const engine::ArtRecipe>(std::move(recipe)));
        return read;
    }();
    return art;
}

std::atomic<bool> g_keepOnDisk{false};

// The cache of these recipes as this program draws them, found the first
// time a picture is drawn (so a start that draws none reads no files).
const engine::PictureCache& DiskCache() {
    static const engine::PictureCache none;
    if (!g_keepOnDisk) return none;
    // Keyed by the recipes as they were read for drawing, and by the program.
    static const engine::PictureCache cache = [] {
        uint64_t key = engine::PictureCache::Hash(engine::PictureCache::HASH_START,
                                                  std::to_string(engine::PictureCache::ProgramKey()));
        try {
            key = engine::PictureCache::Hash(key, std::to_string(Library().contentHash));
        } catch (const std::exception&) {
            return engine::PictureCache();  // art that cannot be read is reported where it is drawn
        }
        return engine::PictureCache(engine::PictureCache::FolderFor(key));
    }();
    return cache;
}

template <class Make>
engine::Image Draw(const std::string& name, int width, int height, const Make& make) {
    const engine::PictureCache& cache = DiskCache();
    if (auto kept = cache.Load(name, width, height)) return std::move(*kept);
    engine::Image image = make();
    cache.Store(name, image);
    return image;
}
}  // namespace

void KeepDrawingsOnDisk(bool keep) { g_keepOnDisk = keep; }

namespace {
std::thread g_readingAhead;
}

void StartReadingAhead() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return;  // a page without threads reads the recipes where they are registered
#endif
    if (g_readingAhead.joinable()) return;
    g_readingAhead = std::thread([] {
        try {
            Library();
            DiskCache();
        } catch (const std::exception&) {
            // Read again, and reported, where the pictures are registered.
        }
    });
}

void FinishReadingAhead() {
    if (g_readingAhead.joinable()) g_readingAhead.join();
}

void RegisterTextures() {
    FinishReadingAhead();
    // Registered as recipes: a picture is drawn when first shown (or ahead
    // of that by a worker), so starting costs only the reading.
    for (const auto& [name, recipe] : Library().recipes) {
        if (engine::Textures::Find(name)) continue;
        const engine::PixelSize size = engine::RasterizedSize(*recipe);
        engine::Textures::AddDrawn(name, size.width, size.height,
                                   [name = name, recipe = recipe, size] {
                                       return Draw(name, size.width, size.height,
                                                   [&] { return engine::Rasterize(*recipe); });
                                   });
    }
}

engine::TextureId AddKeptDrawing(const std::string& name, int width, int height, std::function<engine::Image()> draw) {
    return engine::Textures::AddDrawn(name, width, height, [name, width, height, draw = std::move(draw)] {
        return Draw(name, width, height, draw);
    });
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
