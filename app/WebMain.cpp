// The browser's entry point. The page (web/page.js) turns its URL into
// command-line arguments, and the browser calls one frame of the session per
// animation frame. Headless runs (fixed frame time, no window) go as fast as
// the page allows, several frames per animation frame.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Session.h"
#include "core/App.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/store/Store.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSelectable.h"
#include "engine/ui/UiText.h"
#include "run/Bobble.h"
#include "run/Stats.h"

namespace {

constexpr double HEADLESS_BUDGET_MS = 10;  // of one animation frame

std::unique_ptr<Session> g_session;
bool g_headless = false;
std::string g_answer;  // the last text handed to the page

// Tells the page, when it listens (Module.skyloopFrame / Module.skyloopExit).
EM_JS(void, TellFrame, (double frame, double milliseconds), {
    if (Module.skyloopFrame) Module.skyloopFrame(frame, milliseconds);
});
EM_JS(void, TellExit, (int status), {
    if (Module.skyloopExit) Module.skyloopExit(status);
});

void Stop(int status) {
    emscripten_cancel_main_loop();
    std::fflush(stdout);
    std::fflush(stderr);
    TellExit(status);
}

// One frame; false once the session has ended.
bool RunFrame() {
    double start = emscripten_get_now();
    bool going = g_session->Frame();
    double spent = emscripten_get_now() - start;
    if (!going) {
        Stop(g_session->Finish());
        return false;
    }
    TellFrame(double(g_session->runtime().clock.frameCount), spent);
    return true;
}

void OnAnimationFrame() {
    if (!g_headless) {
        RunFrame();
        return;
    }
    double start = emscripten_get_now();
    while (RunFrame() && emscripten_get_now() - start < HEADLESS_BUDGET_MS) {
    }
}

// A page about to be hidden gets no more animation frames, and a phone may
// close it unseen: run one frame now, so the run pauses and the saves are
// written while the page still runs.
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (!e->hidden || !g_session || g_headless) return EM_FALSE;
    g_session->StepNextFrame();  // the last frame may have stepped a moment ago
    RunFrame();
    return EM_FALSE;
}

void Append(std::string& out, const char* format, double a, double b) {
    char text[96];
    std::snprintf(text, sizeof text, format, a, b);
    out += text;
}

// A JSON string literal of UTF-8 text.
std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') out += '\\', out += char(c);
        else if (c == '\n') out += "\\n";
        else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else out += char(c);
    }
    return out + "\"";
}

}  // namespace

// What the page and its tests may ask between frames. Positions are in the
// canvas's pixels, y down, as the game's screen sees them.
extern "C" {

// The state of play as JSON: {"frame", "state", "score", "flaps", "ball":
// {x, y, vx, vy} or null, "gravity", "pass": [{x, y, w, h}]} in world units,
// where "pass" lists the pass areas of the hoops in play.
EMSCRIPTEN_KEEPALIVE const char* skyloop_probe() {
    g_answer = "null";
    if (!g_session || !engine::Runtime::Exists()) return g_answer.c_str();
    std::string& out = g_answer;
    out = "{\"frame\":" + std::to_string(g_session->runtime().clock.frameCount) + ",\"state\":\"" +
          App::StateName(App::GetState()) + "\",\"score\":" + std::to_string(Stats::i ? Stats::i->GetScore() : 0) +
          ",\"flaps\":" + std::to_string(engine::AudioSystem::PlayCount("flap")) + ",\"ball\":";
    if (Bobble::i && Bobble::i->Body()) {
        engine::Vec3 p = Bobble::i->transform().position();
        engine::Vec2 v = Bobble::i->Body()->velocity();
        Append(out, "{\"x\":%.4f,\"y\":%.4f,", p.x, p.y);
        Append(out, "\"vx\":%.4f,\"vy\":%.4f}", v.x, v.y);
    } else {
        out += "null";
    }
    Append(out, ",\"gravity\":%.4f,\"scale\":%.4f", engine::PhysicsWorld::Current().GetGravity().y,
           engine::Time::timeScale());
    out += ",\"pass\":[";
    bool first = true;
    for (engine::GameObject* area : engine::GameObject::FindAllWithTag("Point")) {
        auto* box = area->GetComponent<engine::BoxCollider2D>();
        if (!box || !box->enabled()) continue;
        const engine::Transform& t = area->transform();
        engine::Vec2 centre = t.TransformPoint(box->offset);
        engine::Vec2 scale = t.lossyScale();
        if (!first) out += ",";
        first = false;
        Append(out, "{\"x\":%.4f,\"y\":%.4f,", centre.x, centre.y);
        Append(out, "\"w\":%.4f,\"h\":%.4f}", std::abs(box->size.x * scale.x), std::abs(box->size.y * scale.y));
    }
    out += "]}";
    return out.c_str();
}

// The screen rectangle of the widget at an object path such as
// "MenuPage/MainMenuPage/Play", as JSON {x, y, w, h} (and "text" for a text
// widget), or null when there is no such active widget.
EMSCRIPTEN_KEEPALIVE const char* skyloop_widget(const char* path) {
    g_answer = "null";
    if (!engine::Runtime::Exists()) return g_answer.c_str();
    engine::GameObject* object = engine::GameObject::Find(path);
    auto* rect = object ? object->GetComponent<engine::UiRect>() : nullptr;
    if (!rect) return g_answer.c_str();
    engine::Rect r = rect->ScreenRect();
    g_answer.clear();
    Append(g_answer, "{\"x\":%.1f,\"y\":%.1f,", r.x, r.y);
    Append(g_answer, "\"w\":%.1f,\"h\":%.1f", r.w, r.h);
    if (auto* text = object->GetComponent<engine::UiText>()) g_answer += ",\"text\":" + JsonString(text->text);
    g_answer += "}";
    return g_answer.c_str();
}

// Every active widget that takes presses (buttons, toggles, fields) under the
// object at `path`, as JSON [{path, x, y, w, h}], or null without such an object.
EMSCRIPTEN_KEEPALIVE const char* skyloop_pressables(const char* path) {
    g_answer = "null";
    if (!engine::Runtime::Exists()) return g_answer.c_str();
    engine::GameObject* root = engine::GameObject::Find(path);
    if (!root) return g_answer.c_str();
    g_answer = "[";
    std::vector<engine::GameObject*> open{root};
    while (!open.empty()) {
        engine::GameObject* o = open.back();
        open.pop_back();
        if (!o->activeInHierarchy()) continue;
        for (engine::GameObject* child : o->children()) open.push_back(child);
        auto* rect = o->GetComponent<engine::UiRect>();
        auto* selectable = o->GetComponent<engine::UiSelectable>();
        if (!rect || !selectable || !selectable->IsInteractable()) continue;
        engine::Rect r = rect->ScreenRect();
        if (g_answer.size() > 1) g_answer += ",";
        g_answer += "{\"path\":\"" + o->Path() + "\",";
        Append(g_answer, "\"x\":%.1f,\"y\":%.1f,", r.x, r.y);
        Append(g_answer, "\"w\":%.1f,\"h\":%.1f}", r.w, r.h);
    }
    g_answer += "]";
    return g_answer.c_str();
}

// An int the game keeps in its store (the working copy it plays with).
EMSCRIPTEN_KEEPALIVE int skyloop_stored_int(const char* key, int fallback) {
    return engine::Store::Current().GetInt(key, fallback);
}

}  // extern "C"

int main(int argc, char** argv) {
    CommandLineError error;
    auto options = ParseCommandLine(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "skyloop: %s\n", error.message.c_str());
        Stop(2);
        return 2;
    }
    if (options->help || options->version) {
        std::fputs(options->help ? HelpText().c_str() : "skyloop " SKYLOOP_VERSION "\n", stdout);
        Stop(0);
        return 0;
    }
    g_headless = options->headless;
    g_session = std::make_unique<Session>(*options);
    if (int status = g_session->Start(); status != 0) {
        Stop(status);
        return status;
    }
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
    emscripten_set_main_loop(OnAnimationFrame, 0, EM_FALSE);
    return 0;
}
