#include "engine/platform/Window.h"

#include <SDL2/SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/Haptics.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/TextInput.h"

namespace engine {
namespace {
// Pointer ids of the taps that do not come from a pointer.
constexpr int KEYBOARD_POINTER = 1000;
constexpr int CONTROLLER_POINTER = 1001;

struct ContextKind {
    int profile, major, minor;
    bool gles;
};
constexpr ContextKind CONTEXT_KINDS[] = {
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true},
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false},
};

#ifdef __EMSCRIPTEN__
// One side (0 top, 1 right, 2 bottom, 3 left) of the page's safe area, in
// page points: the padding of its #safe-area element, env(safe-area-inset-*).
EM_JS(double, SafeAreaInset, (int side), {
    var probe = document.getElementById('safe-area');
    if (!probe) return 0;
    var sides = ['padding-top', 'padding-right', 'padding-bottom', 'padding-left'];
    return parseFloat(getComputedStyle(probe).getPropertyValue(sides[side])) || 0;
});

// In a page the window is the canvas: always shown, never the player's to
// resize, and as large as the page allows in the shape asked for (FitToPage).
WindowOptions ForPlatform(WindowOptions options) {
    options.offscreen = false;
    options.fullscreen = false;
    return options;
}
#else
const WindowOptions& ForPlatform(const WindowOptions& options) { return options; }
#endif
}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool gles = false;
    bool offscreen = false;
    bool quit = false;
    bool typing = false;  // system text input is on for a focused text field
    // The fingers down, each with the pointer id it keeps until lifted (the
    // lowest one free). Room for ten is kept: a touch allocates nothing.
    std::vector<std::pair<SDL_FingerID, int>> fingers = [] {
        std::vector<std::pair<SDL_FingerID, int>> room;
        room.reserve(10);
        return room;
    }();
    std::vector<SDL_GameController*> controllers;
    bool controllersAsked = false, controllersStarted = false;
#ifdef __EMSCRIPTEN__
    // Width over height kept as the page changes, or 0: the window fills the
    // page, whatever its shape (the game's own rules handle tall and wide screens).
    float aspect = 0;

    void FitToPage(double pageWidth, double pageHeight) {
        if (pageWidth < 1 || pageHeight < 1) return;
        double width = pageWidth, height = pageHeight;
        if (aspect > 0) {
            width = std::min(pageWidth, pageHeight * aspect);
            height = width / aspect;
        }
        SDL_SetWindowSize(window, std::max(1, int(width)), std::max(1, int(height)));
        UpdateScreen();
        // A canvas that fills the page lies under the phone's notch and round
        // corners: the page's #safe-area element holds their sizes as padding.
        if (aspect > 0) return;
        Vec2 scale = Scale();
        auto inset = [&](int side, float k) { return int(std::lround(SafeAreaInset(side) * k)); };
        Screen::SetSafeInsets({inset(3, scale.x), inset(0, scale.y), inset(1, scale.x), inset(2, scale.y)});
    }
    static EM_BOOL OnPageResize(int, const EmscriptenUiEvent* e, void* impl) {
        static_cast<Impl*>(impl)->FitToPage(e->windowInnerWidth, e->windowInnerHeight);
        return EM_FALSE;
    }
#endif

    Vec2 Scale() const {
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        return {ww > 0 ? float(dw) / float(ww) : 1.0f, wh > 0 ? float(dh) / float(wh) : 1.0f};
    }
    Vec2 Drawable() const {
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        return {float(dw), float(dh)};
    }
    void UpdateScreen() const {
        Vec2 d = Drawable();
        Screen::SetSize(int(d.x), int(d.y));
    }
    // Fingers get the smallest free id from 1 while they touch.
    std::vector<std::pair<SDL_FingerID, int>>::iterator FindFinger(SDL_FingerID finger) {
        return std::find_if(fingers.begin(), fingers.end(), [&](auto& f) { return f.first == finger; });
    }
    int FingerId(SDL_FingerID finger) {
        auto it = FindFinger(finger);
        if (it != fingers.end()) return it->second;
        int id = 1;
        while (std::any_of(fingers.begin(), fingers.end(), [&](auto& f) { return f.second == id; })) ++id;
        fingers.emplace_back(finger, id);
        return id;
    }
    void Handle(const SDL_Event& e, Window& owner);
};

Window::Window(const WindowOptions& requested) : impl_(std::make_unique<Impl>()) {
    const WindowOptions& options = ForPlatform(requested);
    // The offscreen driver is asked for only while this window starts video.
    const char* previousDriver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    std::string savedDriver = previousDriver ? previousDriver : "";
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    int started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (options.offscreen) {
        if (previousDriver) SDL_SetHint(SDL_HINT_VIDEODRIVER, savedDriver.c_str());
        else SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    if (started != 0) throw std::runtime_error(std::string("SDL video does not start: ") + SDL_GetError());
    // When no display answers, SDL goes on with a driver that shows nothing:
    // a window the player is to see stops here instead, unless that driver
    // was asked for by name (SDL_VIDEODRIVER).
    if (const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        !options.offscreen && (driver == "offscreen" || driver == "dummy")) {
        const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        if (!asked || driver != asked) {
            const char* display = SDL_getenv("DISPLAY");
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            throw std::runtime_error(std::string("no display answered") +
                                     (display && *display ? std::string(" at DISPLAY=") + display : std::string()) +
                                     "; run it on a desktop, or add --headless");
        }
    }
    if (options.videoStarted) options.videoStarted();

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    if (options.fullscreen && !options.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::string reasons;
    for (const ContextKind& kind : CONTEXT_KINDS) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // The frame is drawn straight into the window: 8 bits a channel, as
        // in the renderer's own targets, so no driver picks a 16-bit one.
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                              options.width, options.height, flags);
        if (!window) {
            reasons += std::string(" window: ") + SDL_GetError() + ";";
            continue;
        }
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (!context) {
            reasons += std::string(kind.gles ? " GL ES 3.0: " : " GL 3.3 core: ") + SDL_GetError() + ";";
            SDL_DestroyWindow(window);
            continue;
        }
        impl_->window = window;
        impl_->context = context;
        impl_->gles = kind.gles;
        impl_->offscreen = options.offscreen;
        break;
    }
    if (!impl_->window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("no OpenGL context:" + reasons);
    }
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    SDL_StopTextInput();  // on only while a text field has focus
#ifdef __EMSCRIPTEN__
    // The browser paces the frames itself (one per animation frame).
    // A page that asks for a size (?size=WxH) keeps that shape; otherwise the game fills the page.
    if (EM_ASM_INT({ return Module.skyloopKeepShape ? 1 : 0; }))
        impl_->aspect = float(options.width) / float(options.height);
    impl_->FitToPage(EM_ASM_DOUBLE({ return window.innerWidth; }), EM_ASM_DOUBLE({ return window.innerHeight; }));
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, impl_.get(), EM_FALSE, Impl::OnPageResize);
#else
    if (SDL_GL_SetSwapInterval(options.vsync && !options.offscreen ? 1 : 0) != 0 && options.vsync)
        Log::Debug(std::string("no vsync: ") + SDL_GetError());
#endif
    impl_->UpdateScreen();
    // The standard vibration: a short rumble of the first game controller, if any.
    Impl* impl = impl_.get();
    Haptics::SetBackend([impl] {
        if (!impl->controllers.empty()) SDL_GameControllerRumble(impl->controllers.front(), 0xC000, 0xC000, 200);
#ifdef __EMSCRIPTEN__
        else emscripten_vibrate(200);  // a phone's browser buzzes; elsewhere nothing happens
#endif
    });
}

Window::~Window() {
    Haptics::SetBackend(nullptr);
#ifdef __EMSCRIPTEN__
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
#endif
    for (SDL_GameController* c : impl_->controllers) SDL_GameControllerClose(c);
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    if (impl_->controllersStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::StartControllers() {
    if (impl_->controllersAsked) return;
    impl_->controllersAsked = true;
    impl_->controllersStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!impl_->controllersStarted) Log::Warning(std::string("no game controllers: ") + SDL_GetError());
}

bool Window::PumpEvents() {
    // Typing is collected only while a text field has focus; otherwise the
    // keys are the game's (Space is a tap).
    bool wanted = TextInput::Wanted();
    if (wanted != impl_->typing) {
        impl_->typing = wanted;
        if (wanted) SDL_StartTextInput();
        else SDL_StopTextInput();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) impl_->Handle(e, *this);
    return !impl_->quit;
}

bool Window::quitRequested() const { return impl_->quit; }

void Window::Impl::Handle(const SDL_Event& e, Window& owner) {
    switch (e.type) {
        case SDL_QUIT: quit = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: Input::QueueFocus(false); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: Input::QueueFocus(true); break;
#ifdef __EMSCRIPTEN__
                // A hidden page (another tab, the phone's home screen) is an
                // app gone to the background.
                case SDL_WINDOWEVENT_HIDDEN: Input::QueueFocus(false); break;
#endif
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: UpdateScreen(); break;
                default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND: Input::QueueFocus(false); break;
        case SDL_APP_DIDENTERFOREGROUND: Input::QueueFocus(true); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as finger events too; skip their mouse copies.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Vec2 s = Scale();
            Input::QueuePointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up,
                                {float(e.button.x) * s.x, float(e.button.y) * s.y}, 0);
            break;
        }
        case SDL_MOUSEMOTION: {
            // Only a held button drags; a hovering mouse means nothing to the game.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
            Vec2 s = Scale();
            Input::QueuePointer(PointerAction::Move, {float(e.motion.x) * s.x, float(e.motion.y) * s.y}, 0);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
#if SDL_VERSION_ATLEAST(2, 0, 18)
            float notches = e.wheel.preciseY;  // a touchpad turns by fractions
#else
            float notches = float(e.wheel.y);
#endif
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            if (notches == 0) break;
#if SDL_VERSION_ATLEAST(2, 26, 0)
            int x = e.wheel.mouseX, y = e.wheel.mouseY;
#else
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
#endif
            Vec2 s = Scale();
            Input::QueueWheel({float(x) * s.x, float(y) * s.y}, notches);
            break;
        }
        case SDL_FINGERMOTION: {
            auto it = FindFinger(e.tfinger.fingerId);
            if (it == fingers.end()) break;  // a finger whose touch began elsewhere
            Vec2 d = Drawable();
            Input::QueuePointer(PointerAction::Move, {e.tfinger.x * d.x, e.tfinger.y * d.y}, it->second);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            Vec2 d = Drawable();
            int id = FingerId(e.tfinger.fingerId);
            Input::QueuePointer(e.type == SDL_FINGERDOWN ? PointerAction::Down : PointerAction::Up,
                                {e.tfinger.x * d.x, e.tfinger.y * d.y}, id);
            if (e.type == SDL_FINGERUP) fingers.erase(FindFinger(e.tfinger.fingerId));
            break;
        }
        case SDL_TEXTINPUT:
            if (typing) TextInput::QueueText(e.text.text);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            SDL_Keycode key = e.key.keysym.sym;
            if (typing && down && (key == SDLK_BACKSPACE || key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
                TextInput::QueueEdit(key == SDLK_BACKSPACE ? TextEdit::Backspace : TextEdit::Submit);
            } else if (key == SDLK_SPACE) {
                if (typing) break;  // a space typed into the field
                if (!e.key.repeat)
                    Input::QueueUnaimed(down ? PointerAction::Down : PointerAction::Up, KEYBOARD_POINTER);
            } else if (down && !e.key.repeat) {
                if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) Input::QueueKey("Escape");
                else if (key == SDLK_F11) owner.ToggleFullscreen();
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) controllers.push_back(c);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (size_t i = 0; i < controllers.size(); ++i) {
                SDL_Joystick* j = SDL_GameControllerGetJoystick(controllers[i]);
                if (j && SDL_JoystickInstanceID(j) == e.cdevice.which) {
                    SDL_GameControllerClose(controllers[i]);
                    controllers.erase(controllers.begin() + long(i));
                    break;
                }
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A)
                Input::QueueUnaimed(down ? PointerAction::Down : PointerAction::Up, CONTROLLER_POINTER);
            else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START && down)
                Input::QueueKey("Escape");
            break;
        }
        default: break;
    }
}

void Window::SetSize(int width, int height) {
    SDL_SetWindowSize(impl_->window, width, height);
    impl_->UpdateScreen();
}

void Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning(std::string("fullscreen switch failed: ") + SDL_GetError());
    impl_->UpdateScreen();
}

bool Window::fullscreen() const {
    return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

std::string Window::contextDescription() const {
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return "unknown";
    const unsigned GL_VERSION_ID = 0x1F02, GL_RENDERER_ID = 0x1F01;
    std::string version = reinterpret_cast<const char*>(getString(GL_VERSION_ID));
    std::string renderer = reinterpret_cast<const char*>(getString(GL_RENDERER_ID));
    return version + " on " + renderer;
}

void* Window::GetProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }
bool Window::isGles() const { return impl_->gles; }
int Window::drawableWidth() const { return int(impl_->Drawable().x); }
int Window::drawableHeight() const { return int(impl_->Drawable().y); }
void Window::Present() { SDL_GL_SwapWindow(impl_->window); }

double Window::refreshRate() const {
    constexpr double UNKNOWN = 60;
    int display = SDL_GetWindowDisplayIndex(impl_->window);
    SDL_DisplayMode mode;
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return UNKNOWN;
    return double(mode.refresh_rate);
}
bool Window::visible() const { return !impl_->offscreen; }

}  // namespace engine
