#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Textures.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlRenderTarget.h"

namespace engine::gl {

// GL copies of the Textures registry, uploaded on first use and again when
// the registered picture's version changes. Uploads premultiply the alpha,
// so linear filtering never darkens the edges of a shape; a single-channel
// picture (a glyph atlas) goes up as one red channel of coverage.
class GlTextureCache {
public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The GL texture for a handle; unknown handles give the white texture.
    GLuint Get(TextureId id);
    // The target a picture the renderer draws (Textures::AddRendered) is
    // drawn into, at its registered size; null for any other handle.
    GlRenderTarget* Rendered(TextureId id);
    // Uploads up to `budget` pictures already drawn (by a worker, ahead of
    // their first use) that have no GL copy yet, so their pixels can go.
    void UploadDrawn(size_t budget);
    size_t uploads() const { return uploads_; }
    // True when every texel of the handle's GL copy is fully opaque, so it
    // can be drawn without blending; false before its first Get.
    bool Opaque(TextureId id) const { return id < entries_.size() && entries_[id].opaque; }
    // True when the handle's GL copy is one channel of coverage (white where
    // covered), drawn as text is; false before its first Get.
    bool Coverage(TextureId id) const { return id < entries_.size() && entries_[id].coverage; }

private:
    struct Entry {
        GLuint texture = 0;
        uint64_t version = 0;
        bool uploaded = false;
        bool opaque = false;
        bool coverage = false;
        std::unique_ptr<GlRenderTarget> rendered;  // for pictures the renderer draws
    };
    void Upload(Entry& entry, const Image& image, TextureFilter filter);
    std::vector<Entry> entries_;
    std::vector<uint8_t> scratch_;  // a picture premultiplied, on its way up
    size_t uploads_ = 0;
    TextureId nextToCheck_ = 1;
};

}  // namespace engine::gl
