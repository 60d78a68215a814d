#pragma once
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Autopilot.h"
#include "app/ChallengeValidator.h"
#include "app/CommandLine.h"
#include "app/EventLog.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/RunSummary.h"
#include "app/Script.h"
#include "engine/FixedSteps.h"
#include "scenes/Scenes.h"

namespace engine {
class AudioSystem;
class BackgroundWork;
class GlRenderer;
class Runtime;
class UiEventSystem;
class Window;
class FrameClock;
}  // namespace engine

// One run of the program: content, store, platform, scenes and the frame
// loop's body. A desktop loop calls Frame() until it returns false; a
// browser calls it once per animation frame.
class Session {
public:
    // `clock`: where a window's loop reads the time and waits (the steady
    // clock when none is given); it must outlive the session.
    explicit Session(Options options, engine::FrameClock* clock = nullptr);
    ~Session();

    // Loads the content, opens the store and the platform, starts the first
    // scene. Returns 0, or the exit status to stop with.
    int Start();
    // One frame: headless, one step of the game; in a window, one drawn
    // frame with as many fixed steps as the time since the last one holds.
    // False once the session is over.
    bool Frame();
    // The next frame steps the game at least once, however little time has
    // passed: what was queued before it (a page hidden, its focus lost) is
    // acted on in that frame, not in one that may never come.
    void StepNextFrame() { stepNextFrame_ = true; }
    // Ends the session: prints the headless summary, returns the exit status.
    int Finish();
    // Ends a window's program at once: the scene goes (writing out what is
    // kept, closing the store), then the process exits with `status`,
    // leaving the GL context, the audio device, the worker threads and the
    // memory to the system, which takes them back faster. A build that
    // checks for leaks tears everything down and returns instead.
    void ExitNow(int status);

    engine::Runtime& runtime() { return *runtime_; }
    // Writes the frame last drawn as a PNG; false when nothing is drawn (a
    // headless session without --screenshot has no renderer).
    bool SaveScreenshot(const std::string& path) const;

private:
    // One step of the game, 1/60 s, and what comes with it: script lines,
    // the bot, the screenshot. `drawAlpha` draws it (see Runtime::Tick); a
    // negative value leaves it undrawn. False when the session stops.
    bool Step(float drawAlpha);
    bool Over() const { return (frames_ >= 0 && framesRun_ >= frames_) || (player_ && player_->Done()); }
    // A window: holds the loop to the display's rate where the swap does not
    // (software GL, a virtual display), once the menu's first frame is out.
    void CapFrameRate();
    // Hands what the menu's first frame did not need to worker threads.
    void StartWorkAhead();
    // Sets the language the game loads: --language, else the system's.
    // Returns 0, or the exit status of a name that is no language.
    int ChooseLanguage(const std::vector<std::string>& languagesInFile);
    // --challenge N: presses what a player would, once the menu is up.
    void StartRequestedChallenge();
    // --replay FILE: reads it and sets the session up to watch it. Returns 0 or the exit status.
    int LoadReplay();
    // Each run's own seed, and the replays made of runs or played back.
    void WatchRun(const Neuron::Raise& raise);

    Options options_;
    SceneSettings settings_;
    Script script_;
    RunSummary summary_;
    EventLog log_{nullptr};
    Autopilot autopilot_;
    std::unique_ptr<ChallengeValidator> validator_;
    std::unique_ptr<ReplayRecorder> recorder_;
    std::unique_ptr<ReplayPlayer> player_;
    uint64_t seed_ = 0;
    long runsStarted_ = 0;
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<engine::UiEventSystem> interfaceInput_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::GlRenderer> renderer_;
    std::unique_ptr<engine::AudioSystem> audio_;
    // Draws the pictures and makes the sounds not needed yet, once the first
    // frame is out (a window only: headless makes only what it uses).
    std::unique_ptr<engine::BackgroundWork> ahead_;
    // A window loads the texts and the fonts' letters while it opens; the
    // launch scene, which shows them, waits for it (FinishLoadingTexts).
    std::thread textsAhead_;
    std::exception_ptr textsAheadError_;
    void StartLoadingTexts();
    void FinishLoadingTexts();
    long frames_ = -1;
    long shotFrame_ = -1;
    long framesRun_ = 0;
    long menuFrames_ = 0;  // drawn once the launch scene is gone
    engine::FrameClock* clock_;
    engine::FixedSteps steps_;
    double lastTime_ = 0;
    double nextFrameAt_ = 0;  // the frame cap's deadline
    // --frame-times: work and start-to-start time of each drawn frame, in ms.
    struct FrameTime { float work, interval; };
    std::vector<FrameTime> frameTimes_;
    bool WriteFrameTimes() const;
    int status_ = 0;
    bool finished_ = false;
    bool shotTaken_ = false;
    bool challengeStarted_ = false;
    bool menuStepped_ = false;  // a frame has stepped the scene the launch one built
    bool stepNextFrame_ = false;
};
