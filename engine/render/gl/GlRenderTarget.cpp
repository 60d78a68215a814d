/*
 * Owns a colour texture and the framebuffer that draws into it. Resize makes both, Bind directs
 * drawing to them over their full size, and Release frees them.
 */
#include "engine/render/gl/GlRenderTarget.h"

#include <stdexcept>
#include <string>

namespace engine::gl {

GlRenderTarget::~GlRenderTarget() { Release(); }

void GlRenderTarget::Release() {
    if (!Loaded()) return;
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
    // Zeroed so that a second Release does nothing and the next Resize makes new storage.
    framebuffer_ = texture_ = 0;
    width_ = height_ = 0;
}

void GlRenderTarget::Resize(int width, int height) {
    // Cheap to call every frame: storage of the right size is kept, contents included.
    if (width == width_ && height == height_ && framebuffer_) return;
    Release();
    width_ = width;
    height_ = height;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &framebuffer_);
    // The new framebuffer and texture stay bound on return, so a caller in the middle of drawing
    // must restore its own.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("render target " + std::to_string(width) + "x" + std::to_string(height) +
                                 " is incomplete (status " + std::to_string(status) + ")");
}

void GlRenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
}

}  // namespace engine::gl
