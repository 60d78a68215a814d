#pragma once
#include <cstdint>
#include <string>

#include "engine/Runtime.h"
#include "engine/image/Image.h"

namespace engine {

// Pictures of the rendered frame.
class Screenshot {
public:
    // The last frame the current GlRenderer finished, top row first.
    // Throws std::runtime_error when there is no renderer or no frame yet.
    static Image Capture();
    // Writes the image as a PNG; throws std::runtime_error when it cannot.
    static void SavePng(const Image& image, const std::string& path);
    static void SavePng(const std::string& path) { SavePng(Capture(), path); }
};

// Saves a screenshot at the end of frame `frame` (counted like
// Time::frameCount, the first frame is 1). Add it to the Runtime after the
// renderer.
class ScreenshotAtFrame : public FrameSystem {
public:
    ScreenshotAtFrame(std::string path, uint64_t frame) : path_(std::move(path)), frame_(frame) {}
    void EndFrame() override;
    bool done() const { return done_; }

private:
    std::string path_;
    uint64_t frame_;
    bool done_ = false;
};

}  // namespace engine
