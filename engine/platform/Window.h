#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/render/GraphicsSurface.h"

namespace engine {

struct WindowOptions {
    std::string title = "Skyloop";
    int width = 540;   // in points; the drawable may be larger on high-density screens
    int height = 960;
    bool fullscreen = false;
    // No visible window: SDL's offscreen video driver with a real GL context,
    // for headless screenshots and tests.
    bool offscreen = false;
    bool vsync = true;
    // Called once video has started, before the window and its GL context
    // are made (most of a window's start): work meant to run beside that
    // begins here. Starting video may fork a helper process, which is not
    // safe for every allocator while other threads allocate.
    std::function<void()> videoStarted;
};

// The SDL2 window with its OpenGL context (GL ES 3.0 first, else desktop
// GL 3.3 core). PumpEvents turns the platform's events into Input:
//   - left mouse button, touches: pointer down/up at their position, in
//     drawable pixels (pointer id 0 for the mouse, 1 and up for fingers);
//   - Space and a game controller's A button: a tap (down, then up on
//     release) at the centre of the window;
//   - Escape, the Android back key and a controller's Start: key "Escape";
//   - F11: toggles fullscreen (not passed on);
//   - while a text field has focus (TextInput::Wanted): typed text, Backspace
//     and Enter go to TextInput, and Space types instead of tapping;
//   - focus lost/gained (also the app going to the background): Input focus;
//   - size changes: Screen::SetSize with the drawable size.
// While it exists, Haptics::Vibrate rumbles the first game controller.
class Window : public GraphicsSurface {
public:
    // Throws std::runtime_error (with SDL's reason) when the window or a
    // suitable GL context cannot be made.
    explicit Window(const WindowOptions& options);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles every pending event; false once the window was asked to close.
    bool PumpEvents();
    // Starts looking for game controllers (those connected arrive as
    // events). Looking takes longer than a frame, so the first frame is
    // shown before it; safe to call again.
    void StartControllers();
    bool quitRequested() const;

    // Window size in points (the drawable follows, and Screen with it).
    void SetSize(int width, int height);
    void SetFullscreen(bool fullscreen);
    bool fullscreen() const;
    void ToggleFullscreen() { SetFullscreen(!fullscreen()); }

    // The refresh rate of the display the window is on, in Hz; 60 when the
    // display does not say (a virtual one, say).
    double refreshRate() const;

    // Version and renderer strings of the context.
    std::string contextDescription() const;

    // GraphicsSurface
    void* GetProcAddress(const char* name) override;
    bool isGles() const override;
    int drawableWidth() const override;
    int drawableHeight() const override;
    void Present() override;
    bool visible() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
