#pragma once
// The game drawn into an offscreen window for picture tests: a window of the
// given size with its renderer joined to the game's frame. Throws
// std::runtime_error when there is no offscreen OpenGL (tests skip then).
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Runtime.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Screenshot.h"

class OffscreenPictures {
public:
    OffscreenPictures(engine::Runtime& runtime, int width = 540, int height = 960) : runtime_(runtime) {
        engine::WindowOptions options;
        options.offscreen = true;
        options.width = width;
        options.height = height;
        window_ = std::make_unique<engine::Window>(options);
        renderer_ = std::make_unique<engine::GlRenderer>(*window_);
        runtime_.AddSystem(renderer_.get());
    }
    ~OffscreenPictures() {
        runtime_.RemoveSystem(renderer_.get());
        renderer_.reset();
        window_.reset();
    }
    OffscreenPictures(const OffscreenPictures&) = delete;
    OffscreenPictures& operator=(const OffscreenPictures&) = delete;

    engine::Window& window() { return *window_; }

    // The last frame drawn, also written to test-output/<folder>/<name>.png.
    static engine::Image Keep(const std::string& folder, const std::string& name) {
        engine::Image image = engine::Screenshot::Capture();
        std::filesystem::path dir = std::filesystem::path(SKYLOOP_SOURCE_DIR) / "test-output" / folder;
        std::filesystem::create_directories(dir);
        engine::Screenshot::SavePng(image, (dir / (name + ".png")).string());
        return image;
    }

private:
    engine::Runtime& runtime_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::GlRenderer> renderer_;
};
