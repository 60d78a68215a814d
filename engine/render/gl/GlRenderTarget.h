#pragma once
#include "engine/render/gl/GlApi.h"

namespace engine::gl {

// A colour texture with a framebuffer around it: where a frame is drawn
// before it is filtered and shown.
class GlRenderTarget {
public:
    GlRenderTarget() = default;
    ~GlRenderTarget();
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    // (Re)creates the storage when the size changes; throws when the
    // framebuffer is incomplete.
    void Resize(int width, int height);
    void Bind() const;
    // Frees the storage; the next Resize makes it again.
    void Release();
    GLuint texture() const { return texture_; }
    GLuint framebuffer() const { return framebuffer_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    GLuint texture_ = 0, framebuffer_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace engine::gl
