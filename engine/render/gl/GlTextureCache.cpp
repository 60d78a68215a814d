#include "engine/render/gl/GlTextureCache.h"

#include "engine/image/Premultiply.h"

namespace engine::gl {

GlTextureCache::~GlTextureCache() {
    if (!Loaded()) return;
    for (auto& e : entries_)
        if (e.texture) glDeleteTextures(1, &e.texture);
}

GlRenderTarget* GlTextureCache::Rendered(TextureId id) {
    if (!Textures::IsRendered(id)) return nullptr;
    if (id >= entries_.size()) entries_.resize(size_t(id) + 1);
    Entry& e = entries_[id];
    if (!e.rendered) e.rendered = std::make_unique<GlRenderTarget>();
    const int width = Textures::Width(id), height = Textures::Height(id);
    if (e.rendered->width() != width || e.rendered->height() != height) {
        // Making the target binds its framebuffer; whatever is being drawn stays bound.
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        e.rendered->Resize(width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    }
    return e.rendered.get();
}

GLuint GlTextureCache::Get(TextureId id) {
    if (GlRenderTarget* target = Rendered(id)) return target->texture();
    uint64_t version = Textures::Version(id);
    if (id < entries_.size() && entries_[id].uploaded && entries_[id].version == version) return entries_[id].texture;
    const Image* image = Textures::GetImage(id);
    if (!image || image->empty()) {
        if (id == WHITE_TEXTURE) return 0;
        return Get(WHITE_TEXTURE);
    }
    if (id >= entries_.size()) entries_.resize(size_t(id) + 1);
    Entry& e = entries_[id];
    Upload(e, *image, Textures::Filter(id));
    e.version = version;
    e.uploaded = true;
    // The GL copy is the one drawn from now on; a picture that can be drawn
    // again needs no second copy in memory.
    Textures::ReleaseImage(id);
    return e.texture;
}

void GlTextureCache::UploadDrawn(size_t budget) {
    // Nothing drawn and held, nothing to look for: an idle frame costs one load.
    const size_t count = Textures::Count();
    if (count == 0 || Textures::HeldBytes() == 0) return;
    for (size_t checked = 0; checked < count && budget > 0; ++checked) {
        if (nextToCheck_ == 0 || nextToCheck_ > count) nextToCheck_ = 1;
        TextureId id = nextToCheck_++;
        bool current = id < entries_.size() && entries_[id].uploaded && entries_[id].version == Textures::Version(id);
        if (current || !Textures::IsDrawn(id)) continue;
        Get(id);
        --budget;
    }
}

void GlTextureCache::Upload(Entry& e, const Image& image, TextureFilter filter) {
    if (!e.texture) glGenTextures(1, &e.texture);
    glBindTexture(GL_TEXTURE_2D, e.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    e.opaque = false;
    e.coverage = image.channels == 1;
    if (image.channels == 1) {
        // Coverage goes up as it is: white is implied, so nothing to premultiply.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, image.width, image.height, 0, GL_RED, GL_UNSIGNED_BYTE, image.rgba.data());
    } else if (image.premultiplied) {
        e.opaque = image.opaque;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    } else {
        scratch_.resize(image.rgba.size());
        e.opaque = Premultiply(image.rgba.data(), scratch_.data(), image.rgba.size());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     scratch_.data());
        if (scratch_.size() > (1u << 20)) scratch_ = {};  // a large picture's buffer is not kept for the next
    }
    GLint f = filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    ++uploads_;
}

}  // namespace engine::gl
