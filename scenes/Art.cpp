#include "scenes/Art.h"

#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/Log.h"
#include "engine/PerRun.h"
#include "engine/art/ArtLibrary.h"
#include "engine/art/PictureCache.h"
#include "engine/art/Rasterizer.h"
#include "engine/image/Premultiply.h"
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

// The pictures the last start's first frame drew, kept as a list beside
// the drawings: read from the disk and made ready for upload while the
// window opens, then handed out as the first frame asks for them.
constexpr const char* FIRST_FRAME = "first-frame";
std::mutex g_firstFrameLock;
engine::PerRun<std::map<std::string, engine::Image>> g_ready;  // by "name width height"
engine::PerRun<std::vector<std::string>> g_readList;            // the list as it was read
engine::PerRun<std::vector<std::string>> g_drawnList;           // this start's, until its first frame is out
engine::PerRun<bool> g_firstFrameShown{false};

std::string ListEntry(const std::string& name, int width, int height) {
    return name + " " + std::to_string(width) + " " + std::to_string(height);
}

void ReadFirstFrame() {
    const engine::PictureCache& cache = DiskCache();
    std::vector<std::string> list = cache.LoadList(FIRST_FRAME);
    std::map<std::string, engine::Image> ready;
    for (const std::string& entry : list) {
        // "name width height", the name itself perhaps with spaces
        const size_t h = entry.rfind(' '), w = h == std::string::npos || h == 0 ? h : entry.rfind(' ', h - 1);
        if (w == std::string::npos || h == std::string::npos) continue;
        const int width = std::atoi(entry.c_str() + w + 1), height = std::atoi(entry.c_str() + h + 1);
        auto image = cache.Load(entry.substr(0, w), width, height);
        if (!image) continue;
        engine::PremultiplyInPlace(*image);
        ready.emplace(entry, std::move(*image));
    }
    std::lock_guard<std::mutex> hold(g_firstFrameLock);
    *g_ready = std::move(ready);
    *g_readList = std::move(list);
}

template <class Make>
engine::Image Draw(const std::string& name, int width, int height, const Make& make) {
    const std::string entry = ListEntry(name, width, height);
    {
        std::lock_guard<std::mutex> hold(g_firstFrameLock);
        if (!*g_firstFrameShown && g_keepOnDisk) g_drawnList->push_back(entry);  // nothing is listed without a cache
        if (auto ready = g_ready->find(entry); ready != g_ready->end()) {
            engine::Image image = std::move(ready->second);
            g_ready->erase(ready);
            return image;
        }
    }
    const engine::PictureCache& cache = DiskCache();
    if (auto kept = cache.Load(name, width, height)) return std::move(*kept);
    engine::Image image = make();
    cache.Store(name, image);
    return image;
}
}  // namespace

void FirstFrameShown() {
    std::vector<std::string> drawn;
    {
        std::lock_guard<std::mutex> hold(g_firstFrameLock);
        if (*g_firstFrameShown) return;
        *g_firstFrameShown = true;
        g_ready->clear();  // made ready for a first frame that did not ask for them
        if (*g_drawnList == *g_readList) return;
        drawn = std::move(*g_drawnList);
    }
    DiskCache().StoreList(FIRST_FRAME, drawn);
}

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
            ReadFirstFrame();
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
