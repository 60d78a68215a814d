/*
 * Reads the current renderer's last frame and writes it as a PNG, turning each failure into an
 * exception; EndFrame does so once, at its chosen frame.
 */
#include "engine/render/Screenshot.h"

#include <stb/stb_image_write.h>

#include <stdexcept>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/render/GlRenderer.h"

namespace engine {

Image Screenshot::Capture() {
    GlRenderer* renderer = GlRenderer::Current();
    if (!renderer) throw std::runtime_error("no renderer to take a screenshot from");
    Image image = renderer->ReadFrame();
    if (image.empty()) throw std::runtime_error("no frame has been rendered yet");
    return image;
}

void Screenshot::SavePng(const Image& image, const std::string& path) {
    if (image.empty()) throw std::runtime_error("cannot save an empty image to " + path);
    // The last argument is the bytes from one row to the next: 540 pixels of 4 channels take 2160.
    if (!stbi_write_png(path.c_str(), image.width, image.height, image.channels, image.rgba.data(),
                        image.width * image.channels))
        throw std::runtime_error("cannot write " + path);
}

void ScreenshotAtFrame::EndFrame() {
    if (done_ || Time::frameCount() != frame_) return;
    // Set before saving, so a save that throws is not tried again.
    done_ = true;
    Screenshot::SavePng(path_);
    Log::Info("screenshot written to " + path_);
}

}  // namespace engine
