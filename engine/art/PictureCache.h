#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/image/Image.h"

namespace engine {

// Drawn pictures kept on disk from one start to the next, so a start reads
// what it would otherwise rasterise. A cache is one folder for one set of
// recipes drawn by one build of the program: its name carries a hash of
// both, so an edited recipe or a rebuilt rasteriser is never shown from an
// old drawing. A file is a small header and the raw pixels; one that is
// missing, short or of the wrong size counts as not cached, and the picture
// is drawn again. Writing is best effort (a read-only or full disk only
// costs the time saved) and goes through a temporary file and a rename, so
// two copies of the game never see half a picture.
class PictureCache {
public:
    // No cache: Load finds nothing, Store keeps nothing.
    PictureCache() = default;
    explicit PictureCache(std::string folder) : folder_(std::move(folder)) {}

    // The folder for pictures of this key under the user's cache folder
    // ($XDG_CACHE_HOME, else ~/.cache)/skyloop; empty when there is none.
    // Other keys' folders there are another build's or old drawings: when a
    // new one is made, those unused for a day are removed, and the least
    // recently used beyond KEPT_FOLDERS in all.
    static constexpr size_t KEPT_FOLDERS = 8;
    static std::string FolderFor(uint64_t key);
    // A key: the recipes' text fed to Hash in a fixed order, from
    // HASH_START, and ProgramKey, which a rebuild of the program changes.
    static constexpr uint64_t HASH_START = 1469598103934665603ull;
    static uint64_t Hash(uint64_t hash, const std::string& bytes);
    static uint64_t ProgramKey();

    bool enabled() const { return !folder_.empty(); }
    const std::string& folder() const { return folder_; }
    std::optional<Image> Load(const std::string& name, int width, int height) const;
    void Store(const std::string& name, const Image& image) const;
    // A list kept beside the pictures (the pictures a start's first frame
    // drew, say), a line an entry; empty when there is none.
    std::vector<std::string> LoadList(const std::string& name) const;
    void StoreList(const std::string& name, const std::vector<std::string>& lines) const;

private:
    std::string FileOf(const std::string& name) const;
    std::string folder_;
};

}  // namespace engine
