#include "app/Program.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/Autopilot.h"
#include "app/EventLog.h"
#include "app/RunSummary.h"
#include "app/Script.h"
#include "core/Translator.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Screenshot.h"
#include "run/Stats.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SystemInfo.h"
#include "engine/store/OpenStore.h"
#include "engine/store/Store.h"
#include "engine/store/MemoryStore.h"
#include "run/DifficultyTable.h"
#include "scenes/Scenes.h"

namespace {

constexpr float HEADLESS_FRAME_TIME = 1.0f / 60.0f;

std::string DefaultDataDir() {
    try {
        return engine::DataFolder();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skyloop: %s; nothing will be saved\n", e.what());
        return {};
    }
}

double Seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool HasDisplay() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(var); v && *v) return true;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::string(driver) == "offscreen";
}

void FeedScriptLine(const ScriptLine& line) {
    engine::Vec2 centre{engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f};
    switch (line.kind) {
        case ScriptLine::Kind::Tap:
            engine::Input::QueuePointer(engine::PointerAction::Down, centre);
            engine::Input::QueuePointer(engine::PointerAction::Up, centre);
            break;
        case ScriptLine::Kind::Key:
            engine::Input::QueueKey(line.argument);
            break;
        case ScriptLine::Kind::Click: {
            engine::GameObject* widget = engine::GameObject::Find(line.argument);
            if (!widget || !engine::UiEventSystem::ClickAt(*widget))
                engine::Log::Warning("script line " + std::to_string(line.lineNumber) + ": nothing to click at \"" +
                                     line.argument + "\"");
            break;
        }
        case ScriptLine::Kind::Video:
            engine::Log::Warning("script line " + std::to_string(line.lineNumber) + ": \"" + line.argument +
                                 "\" needs the interface pages, which are not built yet");
            break;
    }
}

}  // namespace

int RunProgram(const Options& options) {
    if (!options.headless && !HasDisplay()) {
        std::fprintf(stderr, "skyloop: no display found; run it on a desktop, or add --headless\n");
        return 2;
    }

    if (const char* dir = std::getenv("SKYLOOP_RESOURCES"); dir && *dir) engine::Resources::SetRoot(dir);

    // Content the game cannot start without: name the file and stop.
    SceneSettings settings;
    try {
        std::string language = engine::Resources::LoadText("language");
        Translator::LoadFrom(language, "english");  // checks the file parses; reloaded below
        settings.difficulty = LoadDifficultyTable();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skyloop: error: %s\n", e.what());
        return 1;
    }

    settings.debug = options.debug;
    settings.resetOnStart = options.reset;
    if (!options.language.empty()) engine::SystemInfo::OverrideLanguage(options.language);

    uint64_t seed = options.seedGiven ? options.seed
                    : options.headless ? 0
                    : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Random::Seed(seed);

    engine::Runtime runtime;
    // Translator's table was filled only to check the file; start from a clean one.
    Translator::LoadFrom("<language/>", "english");
    {
        std::string dataDir = options.dataDir;
        if (dataDir.empty() && !options.headless) dataDir = DefaultDataDir();
        std::string problem;
        engine::Store::Use(dataDir.empty() ? std::make_unique<engine::MemoryStore>()
                                           : engine::OpenStore(dataDir, &problem));
        if (!problem.empty()) std::fprintf(stderr, "skyloop: %s\n", problem.c_str());
    }
    Script script;
    if (!options.script.empty()) {
        try {
            script = Script::Load(options.script);
        } catch (const ScriptError& e) {
            std::fprintf(stderr, "skyloop: %s\n", e.what());
            return 2;
        }
    }
    RunSummary summary;
    EventLog log(options.events ? stdout : nullptr);
    Neuron::SetRaiseObserver([&](const Neuron::Raise& r) {
        log.Write(r);
        summary.Observe(r, Stats::i ? Stats::i->GetScore() : 0);
    });
    engine::Screen::SetSize(options.width, options.height);

    engine::UiEventSystem interfaceInput;
    int status = 0;
    Autopilot autopilot;
    try {
        engine::AudioClips::LoadAll(engine::AudioClips::DefaultDirectory());
        // A window when playing, or an invisible one for a headless screenshot.
        std::unique_ptr<engine::Window> window;
        std::unique_ptr<engine::GlRenderer> renderer;
        if (!options.headless || !options.screenshot.empty()) {
            engine::WindowOptions w;
            w.width = options.width;
            w.height = options.height;
            w.offscreen = options.headless;
            w.vsync = !options.headless;
            window = std::make_unique<engine::Window>(w);
            renderer = std::make_unique<engine::GlRenderer>(*window);
            runtime.AddSystem(renderer.get());
        }
        engine::AudioSystem audio;
        audio.Open(!options.headless);
        runtime.AddSystem(&audio);

        RegisterScenes(runtime, settings);
        runtime.LoadSceneNow(0);
        long frames = options.frames.value_or(!options.script.empty() ? script.lastFrame() + 1
                                              : options.headless      ? 600
                                                                      : -1);
        long shotFrame = options.atFrame >= 0 ? options.atFrame : frames;
        double last = Seconds();
        for (long f = 0; frames < 0 || f < frames; ++f) {
            long next = long(runtime.clock.frameCount) + 1;
            if (window && !options.headless && !window->PumpEvents()) break;
            for (const ScriptLine* line : script.At(next)) FeedScriptLine(*line);
            if (options.autopilot) autopilot.BeforeFrame(next);
            float dt = HEADLESS_FRAME_TIME;
            if (!options.headless) {
                double now = Seconds();
                dt = float(now - last);
                last = now;
            }
            runtime.Tick(dt);
            if (renderer && !options.screenshot.empty() && next == shotFrame) {
                engine::Screenshot::SavePng(renderer->ReadFrame(), options.screenshot);
                if (options.headless && !options.frames) break;
            }
        }
        summary.frames = long(runtime.clock.frameCount);
        runtime.RemoveSystem(&audio);
        if (renderer) runtime.RemoveSystem(renderer.get());
        if (Stats::i) summary.bestScore = std::max(summary.bestScore, Stats::i->GetScore());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skyloop: error: %s\n", e.what());
        status = 1;
    }
    Neuron::SetRaiseObserver(nullptr);
    if (options.headless) std::printf("%s\n", summary.Json().c_str());
    std::fflush(stdout);
    return status;
}
