#pragma once
#include <functional>
#include <string>

#include "core/Singleton.h"
#include "engine/PerRun.h"
#include "engine/Routine.h"

namespace engine { class GameObject; }

// Starts the game, owns the move into the game scene, keeps the game state
// every other part asks about, and applies the physics of the run starting.
class App : public Singleton<App> {
public:
    enum class State { Menu, WaitForStart, Playing, Pause, GameOver };
    static constexpr int LAUNCH_SCENE = 0;
    static constexpr int GAME_SCENE = 1;

    bool debug = false;          // development build
    bool resetOnStart = false;   // development build: wipe the store at start

    static State GetState() { return i ? i->state : State::Menu; }
    // The challenge of the run, or null in an endless run.
    static Challenge* GetChallenge() { return i ? i->currentChallenge : nullptr; }
    static bool IsRelease() { return !(i && i->debug); }
    static std::string GetStoreLink();
    static void SetStoreLink(std::string link);
    // The start hook: runs once, after the first scene is constructed and
    // before any of its objects runs its creation step.
    static void LaunchGame();
    // Debug launcher entry: force an A/B cohort, then start like a release build.
    void LaunchGame(const std::string& forcedABTest);
    // What the layers above the core hand App when they register the scenes:
    // the function that makes the game's system objects (services, stored
    // settings, statistics, analytics) in the order they must join the bus,
    // before the game scene exists; the gravity of an endless run; and the
    // analytics cohort a development launch forces. Cleared when the runtime ends.
    struct SetUp {
        std::function<void()> makeSystemObjects;
        std::function<float()> endlessGravity;
        std::function<void(const std::string&)> forceABTest;
    };
    static void Register(SetUp setUp);
    // Loads the texts, then makes the system objects.
    static void Setup();
    // A persistent object named "SYSTEM_OBJECT <name>" for one of them.
    static engine::GameObject* MakeSystemObject(const std::string& name);
    static const char* StateName(State state);
    static bool InstantiatedAutomatically() { return *instantiatedAutomatically; }

    Challenge* currentChallenge = nullptr;

    int32_t GetPriority() const override { return -1000; }
    void OnCreate() override;

protected:
    void OnNewGame(Challenge* challenge) override;
    void OnStartGame() override;
    void OnPause() override;
    void OnUnpause() override;
    void OnContinue() override;
    void OnGameOver(GameOverType type) override;
    void OnBackToMenu() override;

private:
    void ApplyChallenge();
    engine::Routine LoadGameSceneAtEndOfFrame();

    State state = State::Menu;
    static inline engine::PerRun<bool> instantiatedAutomatically{false};
    static inline engine::PerRun<SetUp> setUp;
    static inline std::string storeLink = "https://skyloop.example.org/play";
};
