#include "app/Session.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <utility>

#include "app/ScriptInput.h"
#include "engine/Time.h"
#include "core/Challenge.h"
#include "challenges/ChallengeDescriptionPage.h"
#include "challenges/ChallengeParser.h"
#include "challenges/ChallengesPage.h"
#include "core/App.h"
#include "ui/ChallengesMenuButton.h"
#include "ui/MenuPage.h"
#include "core/LanguageFonts.h"
#include "core/Translator.h"
#include "engine/AnalyticsClient.h"
#include "scenes/Art.h"
#include "engine/BackgroundWork.h"
#include "engine/FrameClock.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SystemInfo.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Screen.h"
#include "engine/LocalTime.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Textures.h"
#include "engine/share/Share.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/OpenStore.h"
#include "engine/store/Store.h"
#include "engine/ui/InterfaceFonts.h"
#include "engine/ui/UiEventSystem.h"
#include "publisher/Calyx.h"
#include "run/DifficultyTable.h"
#include "run/Stats.h"

namespace {

constexpr float HEADLESS_FRAME_TIME = 1.0f / 60.0f;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif
#else
constexpr bool SANITIZED = false;
#endif
// Starting video may fork a helper (a session bus launcher). The sanitizers'
// allocator can deadlock in such a child when another thread was allocating
// at the fork; glibc's cannot. Under them the workers start once video is up.
constexpr bool WORK_BESIDE_VIDEO_START = !SANITIZED;

std::string DefaultDataDir() {
    try {
        return engine::DataFolder();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skyloop: %s; nothing will be saved\n", e.what());
        return {};
    }
}

}  // namespace

Session::Session(Options options, engine::FrameClock* clock)
    : options_(std::move(options)),
      clock_(clock ? clock : &engine::FrameClock::Steady()),
      steps_(HEADLESS_FRAME_TIME) {}

Session::~Session() {
    art::FinishReadingAhead();
    if (textsAhead_.joinable()) textsAhead_.join();
    ahead_.reset();
    if (runtime_) {
        if (player_) runtime_->RemoveSystem(player_.get());
        if (audio_) runtime_->RemoveSystem(audio_.get());
        if (renderer_) runtime_->RemoveSystem(renderer_.get());
    }
    Neuron::SetRaiseObserver(nullptr);
    interfaceInput_.reset();
    runtime_.reset();  // the scene goes before the surface it draws on
    renderer_.reset();
    window_.reset();
}

int Session::Start() {
    // One folder holds every resource: the one asked for, else an installed copy's, else the source tree's.
    std::string resources = options_.resources, askedBy = "--resources";
    if (const char* dir = std::getenv("SKYLOOP_RESOURCES"); resources.empty() && dir && *dir) {
        resources = dir;
        askedBy = "SKYLOOP_RESOURCES";
    }
    if (!resources.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(resources, ec)) {
            std::fprintf(stderr, "skyloop: %s: %s is not a folder\n", askedBy.c_str(), Excerpt(resources).c_str());
            return 2;
        }
        engine::Resources::SetRoot(resources);
    } else if (std::string installed = engine::Resources::InstalledRoot(); !installed.empty()) {
        engine::Resources::SetRoot(installed);
        // The fonts the build cut for these resources are installed beside them.
        std::filesystem::path cut = std::filesystem::path(installed).parent_path() / "fonts";
        std::error_code ec;
        if (std::filesystem::is_directory(cut, ec)) engine::InterfaceFonts::SetBuiltDirectory(cut.string());
    }

    // Content the game cannot start without: name the file and stop.
    std::vector<std::string> languages;
    try {
        languages = Translator::LanguagesIn(engine::Resources::LoadText("language"));
        settings_.difficulty = LoadDifficultyTable();
        settings_.skins = LoadSkinCatalogue();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skyloop: error: %s\n", e.what());
        return 1;
    }
    if (int status = ChooseLanguage(languages)) return status;
    if (!options_.script.empty()) {
        try {
            script_ = Script::Load(options_.script, options_.frames.value_or(Script::MAX_FRAME));
        } catch (const ScriptError& e) {
            std::fprintf(stderr, "skyloop: %s\n", e.what());
            return 2;
        }
    }

    ChallengeParser::UseFile(options_.challengesFile);
    if (int status = LoadReplay()) return status;
    art::KeepDrawingsOnDisk(!options_.headless);
    // A window's menu needs the pictures' recipes: they are read while the window opens.
    if (!options_.headless && WORK_BESIDE_VIDEO_START) art::StartReadingAhead();
    autopilot_.skill = options_.skill;
    settings_.debug = options_.debug;
    settings_.resetOnStart = options_.reset;
    uint64_t seed = options_.seedGiven ? options_.seed
                    : options_.headless ? 0
                    : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Random::Seed(seed);
    seed_ = seed;

    runtime_ = std::make_unique<engine::Runtime>();
    if (!options_.headless && WORK_BESIDE_VIDEO_START) StartLoadingTexts();
    if (options_.noVideo) Calyx::SetVideoAvailable(false);
    std::string dataDir = options_.dataDir;
    if (dataDir.empty() && !options_.headless && !player_) dataDir = DefaultDataDir();
    engine::StoreOpening opening;
    if (player_) dataDir.clear();  // a replay is watched on a save of its own: nothing reaches the player's
    auto store = dataDir.empty() ? std::make_unique<engine::MemoryStore>() : engine::OpenStore(dataDir, &opening);
    if (player_) player_->FillStore(*store, settings_.skins);
    const bool otherCopy = opening.otherCopy;
    if (otherCopy) {
        // A bot or a replay that cannot save is not worth running; a player
        // in a window still gets to play, and the menu says nothing is kept.
        std::fprintf(stderr, "skyloop: %s%s\n", opening.problem.c_str(),
                     options_.headless ? "" : "; this copy will not save");
        if (options_.headless) return 2;
    } else if (!opening.problem.empty()) {
        std::fprintf(stderr, "skyloop: %s\n", opening.problem.c_str());
    }
    engine::Store::Use(std::move(store), std::move(opening));
    // Without a data folder of its own the analytics log stays in memory.
    if (!dataDir.empty() && !otherCopy) {
        try {
            engine::AnalyticsClient::SetFile(engine::DataFolder(dataDir) + "analytics.jsonl");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "skyloop: %s; the analytics log stays in memory\n", e.what());
        }
    }
    if (!player_ && !validator_ && !options_.validateChallenges) {
        std::string kept;
        try {
            if (!dataDir.empty() && !otherCopy) kept = engine::DataFolder(dataDir);
        } catch (const std::exception&) {
        }
        // Without a folder to keep them in, no run is recorded.
        if (!kept.empty()) recorder_ = std::make_unique<ReplayRecorder>(kept, !options_.noVideo);
    }
    engine::Share::SetDataDir(dataDir);  // shares go beside the saves; none without a data folder
    if (!options_.cohort.empty()) Calyx::SetPlayerCohort(options_.cohort);
    if (!options_.date.empty()) engine::LocalTime::PretendDate(*engine::LocalTime::ParseDate(options_.date));
    if (options_.consentApplies) Calyx::SetConsentApplies(true);

    log_ = EventLog(options_.events ? stdout : nullptr);
    Neuron::SetRaiseObserver([this](const Neuron::Raise& r) {
        WatchRun(r);
        log_.Write(r);
        summary_.Observe(r, Stats::i ? Stats::i->GetScore() : 0);
        if (validator_) validator_->Observe(r, long(engine::Time::frameCount()));
    });
    if (options_.validateChallenges) validator_ = std::make_unique<ChallengeValidator>(autopilot_, options_, seed);
    engine::Screen::SetSize(options_.width, options_.height);
    interfaceInput_ = std::make_unique<engine::UiEventSystem>();
    if (player_) runtime_->AddSystem(player_.get());  // after the interface, as a press on play

    try {
        engine::AudioClips::LoadAll(engine::AudioClips::DefaultDirectory());
        // A window when playing, or an invisible one for a headless screenshot.
        if (!options_.headless || !options_.screenshot.empty()) {
            engine::WindowOptions w;
            w.width = options_.width;
            w.height = options_.height;
            w.offscreen = options_.headless;
            w.vsync = !options_.headless;
            // The texts and the fonts' letters are read while the window and its GL context are made.
            if (!options_.headless && !WORK_BESIDE_VIDEO_START)
                w.videoStarted = [this] {
                    art::StartReadingAhead();
                    StartLoadingTexts();
                };
            window_ = std::make_unique<engine::Window>(w);
            renderer_ = std::make_unique<engine::GlRenderer>(*window_);
            runtime_->AddSystem(renderer_.get());
        }
        audio_ = std::make_unique<engine::AudioSystem>();
        audio_->Open(!options_.headless);
        runtime_->AddSystem(audio_.get());

        runtime_->drawsBetweenSteps = !options_.headless;
        FinishLoadingTexts();
        RegisterScenes(*runtime_, settings_);
        runtime_->LoadSceneNow(0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skyloop: error: %s\n", e.what());
        return 1;
    }
    frames_ = options_.frames.value_or(!options_.script.empty() ? script_.lastFrame() + 1
                                       : validator_ || player_  ? -1
                                       : options_.headless      ? 600
                                                                : -1);
    // Without --frames, a run lasts until its screenshot.
    if (!options_.frames && frames_ >= 0 && options_.atFrame > frames_) frames_ = options_.atFrame;
    shotFrame_ = options_.atFrame >= 0 ? options_.atFrame : frames_;
    lastTime_ = clock_->Now();
    steps_.Reset();
    if (!options_.frameTimes.empty()) frameTimes_.reserve(1 << 16);
    return 0;
}

void Session::StartLoadingTexts() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return;  // a page without threads loads them in the launch scene
#endif
    textsAhead_ = std::thread([this] {
        try {
            Translator::Load();
            LoadLanguageFonts();
        } catch (...) {
            textsAheadError_ = std::current_exception();
        }
    });
}

void Session::FinishLoadingTexts() {
    if (!textsAhead_.joinable()) return;
    textsAhead_.join();
    if (textsAheadError_) std::rethrow_exception(std::exchange(textsAheadError_, nullptr));
}

int Session::ChooseLanguage(const std::vector<std::string>& held) {
    if (options_.language.empty()) {
        // The first of the player's languages that the file holds; English when it holds none.
        engine::SystemInfo::OverrideLanguage("");
        std::string chosen = "english";
        for (const std::string& name : engine::SystemInfo::PreferredLanguages())
            if (name == "english" || std::find(held.begin(), held.end(), name) != held.end()) {
                chosen = name;
                break;
            }
        engine::SystemInfo::OverrideLanguage(chosen);
        return 0;
    }
    std::string asked = options_.language;
    std::transform(asked.begin(), asked.end(), asked.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    bool inFile = asked == "english" || std::find(held.begin(), held.end(), asked) != held.end();
    if (!engine::SystemInfo::IsLanguageName(asked)) {
        std::string list = "english";
        for (const std::string& l : held) list += ", " + l;
        std::fprintf(stderr, "skyloop: --language: \"%s\" is not a language name; the game speaks %s\n",
                     options_.language.c_str(), list.c_str());
        return 2;
    }
    if (!inFile) std::fprintf(stderr, "skyloop: there are no texts in %s yet; playing in English\n", asked.c_str());
    engine::SystemInfo::OverrideLanguage(inFile ? asked : "english");
    return 0;
}

bool Session::Frame() {
    if (finished_ || Over()) return false;
    try {
        if (options_.headless) return Step(1);
        if (window_ && !window_->PumpEvents()) return false;
        // The game steps at the fixed rate of headless runs whatever the
        // display's, so a run in a window is the run headless plays with the
        // same seed, inputs and view size; the frame is drawn between the
        // last two steps.
        // Nothing holds the launch scene's frame or the menu's first one back:
        // pacing and the work ahead start once the menu is on screen. A launch
        // scene that stays to wait for the player (the debug launcher) is
        // stepped and paced after its first frame like any other.
        const bool launching = runtime_->activeScene() == App::LAUNCH_SCENE;
        const bool firstFrame = framesRun_ == 0;
        const double now = clock_->Now();
        const double since = now - lastTime_;
        engine::FixedSteps::Plan plan = steps_.Advance(since);
        // The menu, built at the end of the launch step, shows its first step
        // in the very next frame rather than a frame drawn before it started.
        if (plan.steps == 0 && (firstFrame || (!launching && !menuStepped_) || stepNextFrame_))
            plan = steps_.StepAtOnce();
        stepNextFrame_ = false;
        lastTime_ = now;
        for (int k = 0; k < plan.steps && !Over(); ++k) {
            // The frame's last step is drawn, and so is the run's: its end is on screen.
            const bool drawn = k + 1 == plan.steps || (frames_ >= 0 && framesRun_ + 1 >= frames_);
            if (!Step(drawn ? (k + 1 == plan.steps ? plan.alpha : 1) : -1)) return false;
        }
        if (plan.steps == 0) runtime_->Draw(plan.alpha);
        if (ahead_) ahead_->Wake();  // the frame's uploads made room for more drawing ahead
        if (!launching) menuStepped_ = true;
        if (!options_.frameTimes.empty())
            frameTimes_.push_back({float(1000 * (clock_->Now() - now)), float(1000 * since)});
        // What the menu's first frame drew is what the next start reads ahead.
        if (framesRun_ > 0 && !launching && menuFrames_ == 0) art::FirstFrameShown();
        if (framesRun_ > 0 && !launching && !Over()) {  // a run that is over needs nothing ahead
            ++menuFrames_;
            if (menuFrames_ == 1 && window_) window_->StartControllers();
            // The work ahead waits one frame more, so a start that ends on the
            // menu's first frame (a check, a benchmark) never begins work it
            // would drop, and its peak memory does not hang on which frame
            // the clock happened to end.
            if (menuFrames_ == 2) StartWorkAhead();
        }
#ifndef __EMSCRIPTEN__  // a browser paces the page's frames itself
        if (!Over() && !firstFrame) CapFrameRate();  // nor after the last frame
#endif
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skyloop: error: %s\n", e.what());
        status_ = 1;
        return false;
    }
    return true;
}

bool Session::Step(float drawAlpha) {
    try {
        long next = long(runtime_->clock.frameCount) + 1;
        for (const ScriptLine* line : script_.At(next)) {
            FeedScriptLine(*line, options_.script);
            if (recorder_ && line->kind == ScriptLine::Kind::Video) recorder_->VideoDecided(next, line->argument == "finish");
        }
        if (options_.challenge > 0 && !challengeStarted_) StartRequestedChallenge();
        if (player_)
            player_->BeforeFrame(*runtime_, options_.challenge > 0 ? challengeStarted_
                                                                    : App::GetState() == App::State::Menu && MenuPage::i);
        if (status_ != 0) return false;
        if (validator_ && !validator_->BeforeFrame(next)) return false;
        if (options_.autopilot && !validator_) autopilot_.BeforeFrame(next);
        // The frame of the screenshot is drawn as it stands.
        const bool shot = renderer_ && !options_.screenshot.empty() && next == shotFrame_;
        if (shot) drawAlpha = 1;
        if (recorder_) recorder_->BeforeTick(runtime_->clock);
        if (drawAlpha >= 0) runtime_->Tick(HEADLESS_FRAME_TIME, drawAlpha);
        else runtime_->Step(HEADLESS_FRAME_TIME);
        if (recorder_) recorder_->AfterTick(long(runtime_->clock.frameCount));
        ++framesRun_;
        if (shot) {
            try {
                engine::Screenshot::SavePng(renderer_->ReadFrame(), options_.screenshot);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "skyloop: --screenshot: %s\n", e.what());
                status_ = 2;
                return false;
            }
            shotTaken_ = true;
            if (options_.headless && !options_.frames) return false;
        }
    } catch (const ScriptError& e) {
        std::fprintf(stderr, "skyloop: %s\n", e.what());
        status_ = 2;
        return false;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skyloop: error: %s\n", e.what());
        status_ = 1;
        return false;
    }
    return true;
}

void Session::CapFrameRate() {
    // Where the swap waited for the display the deadline has passed and
    // nothing more is waited. A little slack keeps a synced swap from being
    // pushed past the next refresh.
    constexpr double SLACK = 0.0015;  // seconds
    double rate = options_.refreshRate > 0     ? options_.refreshRate
                  : clock_->displayRate() > 0 ? clock_->displayRate()
                  : window_                   ? window_->refreshRate()
                                              : 60;
    const double period = 1.0 / rate;
    double now = clock_->Now();
    if (nextFrameAt_ == 0 || now - nextFrameAt_ > period) nextFrameAt_ = now;  // first, or fell behind: no catching up
    nextFrameAt_ += period;
    if (nextFrameAt_ - SLACK > now) clock_->SleepUntil(nextFrameAt_ - SLACK);
}

void Session::StartWorkAhead() {
    // The shaders no page has drawn with yet, so a run never stops to build
    // one; a game shader that does not build stops the game here, named.
    if (renderer_) renderer_->BuildAllShaders();
    std::vector<std::function<void()>> tasks = engine::Textures::PendingDrawings();
    for (auto& task : engine::AudioClips::PendingSyntheses()) tasks.push_back(std::move(task));
    ahead_ = std::make_unique<engine::BackgroundWork>();
    unsigned cores = std::thread::hardware_concurrency();
    // The renderer uploads a few drawn pictures a frame and lets their pixels
    // go; the workers wait while that much is drawn and not uploaded, so the
    // work ahead never holds more than a few pictures in memory at once.
    constexpr size_t HELD_AHEAD = 1u << 20;
    ahead_->Start(std::move(tasks), std::clamp(cores / 4, 1u, 3u),
                  [] { return engine::Textures::HeldBytes() < HELD_AHEAD; });
}

void Session::StartRequestedChallenge() {
    // The level file is read on the menu's first frame.
    if (App::GetState() != App::State::Menu || !MenuPage::i || !ChallengesMenuButton::i) return;
    if (!ChallengeParser::IsLoaded()) {
        if (ChallengesMenuButton::i->LoadError().empty()) return;
        std::fprintf(stderr, "skyloop: error: %s\n", ChallengesMenuButton::i->LoadError().c_str());
        status_ = 1;
        return;
    }
    challengeStarted_ = true;
    Challenge* level = Challenge::Find(options_.challenge);
    if (!level || level->GetHoopCount() == 0) {
        std::fprintf(stderr, "skyloop: error: --challenge %d: there is no such level\n", options_.challenge);
        status_ = 2;
        return;
    }
    MenuPage::i->OpenChallengesPage();
    ChallengesMenuButton::i->SetChecked();
    if (options_.mirror && ChallengesPage::i) {
        ChallengesPage::i->ShowSubpage("Mirror");
        ChallengesPage::i->FinishFlip();
    }
    level->Select();
    // A replay presses START itself, in the frame the run started in.
    if (ChallengeDescriptionPage::i && !player_) ChallengeDescriptionPage::i->PlayChallenge();
}

int Session::LoadReplay() {
    if (options_.replay.empty()) return 0;
    try {
        Replay replay = Replay::Load(options_.replay);
        std::string content;
        try {
            content = RunContent(replay.challenge > 0);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "skyloop: error: %s\n", e.what());
            return 1;
        }
        if (std::string why = replay.Mismatch(SKYLOOP_VERSION, content); !why.empty()) {
            std::fprintf(stderr, "skyloop: --replay: %s cannot be watched here: %s\n", options_.replay.c_str(),
                         why.c_str());
            return 2;
        }
        // The run is played as it was: at its size, with its videos and level.
        options_.width = replay.width;
        options_.height = replay.height;
        options_.noVideo = !replay.videoAvailable;
        options_.challenge = replay.challenge;
        options_.mirror = replay.mirror;
        player_ = std::make_unique<ReplayPlayer>(std::move(replay));
    } catch (const ReplayError& e) {
        std::fprintf(stderr, "skyloop: --replay: %s\n", e.what());
        return 2;
    }
    return 0;
}

void Session::WatchRun(const Neuron::Raise& r) {
    // The level checker seeds each of its tries itself.
    if (r.event == Neuron::Event::NewGame && !validator_) {
        uint64_t seed = player_ ? player_->replay().seed : RunSeed(seed_, runsStarted_++);
        engine::Random::Seed(seed);
        if (recorder_) recorder_->RunStarted(seed, r.challenge);
    }
    if (recorder_) recorder_->Observe(r);
    if (player_) player_->Observe(r);
}

bool Session::WriteFrameTimes() const {
    // The first frame waited for the start-up, not for the one before it.
    FILE* out = std::fopen(options_.frameTimes.c_str(), "w");
    if (!out) {
        std::fprintf(stderr, "skyloop: --frame-times: cannot write %s\n", Excerpt(options_.frameTimes).c_str());
        return false;
    }
    for (size_t k = 0; k < frameTimes_.size(); ++k)
        std::fprintf(out, "%.3f %.3f\n", frameTimes_[k].work, k == 0 ? 0.0f : frameTimes_[k].interval);
    return std::fclose(out) == 0;
}

bool Session::SaveScreenshot(const std::string& path) const {
    if (!renderer_) return false;
    engine::Screenshot::SavePng(renderer_->ReadFrame(), path);
    return true;
}

void Session::ExitNow(int status) {
    if (SANITIZED) return;  // leaks are checked at a normal exit
    if (ahead_) ahead_->RequestStop();
    if (runtime_) {
        if (audio_) runtime_->RemoveSystem(audio_.get());
        if (renderer_) runtime_->RemoveSystem(renderer_.get());
    }
    Neuron::SetRaiseObserver(nullptr);
    runtime_.reset();
    std::fflush(nullptr);
    std::_Exit(status);
}

int Session::Finish() {
    if (finished_) return status_;
    finished_ = true;
    if (runtime_) {
        summary_.frames = long(runtime_->clock.frameCount);
        if (Stats::i) summary_.bestScore = std::max(summary_.bestScore, Stats::i->GetScore());
    }
    Neuron::SetRaiseObserver(nullptr);
    if (validator_) {
        int checked = validator_->Report();
        std::fflush(stdout);
        return status_ != 0 ? status_ : checked;
    }
    if (player_ && player_->Done() && status_ == 0) {
        if (std::string why = player_->Divergence(); !why.empty()) {
            std::fprintf(stderr, "skyloop: --replay: %s did not play as recorded: %s\n", options_.replay.c_str(),
                         why.c_str());
            status_ = 1;
        }
    }
    if (status_ == 0 && !options_.screenshot.empty() && !shotTaken_) {
        std::fprintf(stderr, "skyloop: --screenshot: the run ended at frame %ld, before frame %ld of the screenshot\n",
                     summary_.frames, shotFrame_);
        status_ = 2;
    }
    if (options_.headless) std::printf("%s\n", summary_.Json().c_str());
    if (!options_.frameTimes.empty() && !WriteFrameTimes() && status_ == 0) status_ = 1;
    std::fflush(stdout);
    return status_;
}
