#include "core/App.h"

#include <stdexcept>

#include "core/Challenge.h"
#include "core/Data.h"
#include "core/LanguageFonts.h"
#include "core/Translator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ui/UiGroup.h"
#include "engine/store/Store.h"
#include "engine/physics/PhysicsWorld.h"

using engine::GameObject;
using engine::Runtime;

const char* App::StateName(State s) {
    switch (s) {
        case State::Menu: return "Menu";
        case State::WaitForStart: return "WaitForStart";
        case State::Playing: return "Playing";
        case State::Pause: return "Pause";
        case State::GameOver: return "GameOver";
    }
    return "?";
}

std::string App::GetStoreLink() { return storeLink; }
void App::SetStoreLink(std::string link) { storeLink = std::move(link); }

void App::LaunchGame() {
    if (Runtime::Current().activeSceneName() == "Launch") return;
    instantiatedAutomatically = true;
    Runtime::Current().Instantiate("Calyx")->MakePersistent();
    GameObject::Create("App")->AddComponent<App>();
    Setup();
}

void App::OnCreate() {
    Neuron::OnCreate();
    gameObject().name = "SYSTEM_OBJECT App";
    gameObject().MakePersistent();
    if (*instantiatedAutomatically) return;
    if (debug && resetOnStart) Data::Reset();
    Setup();
    if (!debug) {
        StartRoutine(LoadGameSceneAtEndOfFrame());
        return;
    }
    // Development build: show the launcher's buttons.
    if (GameObject* buttons = GameObject::FindIncludingInactive("Buttons")) {
        if (auto* group = buttons->GetComponent<engine::UiGroup>()) group->SetShown(true);
    }
}

void App::LaunchGame(const std::string& forcedABTest) {
    if (setUp->forceABTest) setUp->forceABTest(forcedABTest);
    StartRoutine(LoadGameSceneAtEndOfFrame());
}

engine::Routine App::LoadGameSceneAtEndOfFrame() {
    co_await engine::EndOfFrame{};
    Runtime::Current().LoadScene(GAME_SCENE);
}

void App::Setup() {
    Translator::Load();
    if (!LanguageFontsLoaded()) LoadLanguageFonts();  // a window loads them while it opens
    if (!setUp->makeSystemObjects) throw std::logic_error("App: no set-up was registered");
    setUp->makeSystemObjects();
}

void App::Register(SetUp given) { setUp = std::move(given); }

GameObject* App::MakeSystemObject(const std::string& name) {
    GameObject* o = GameObject::Create("SYSTEM_OBJECT " + name);
    o->MakePersistent();
    return o;
}

namespace {
// A run's first frame: room for the keys its steady frames may write for the
// first time (a record first reached). A fresh save writes more keys at
// start-up than the room kept, and a second chance starts a run without
// passing by the menu.
void KeepRoomForTheRunsNewKeys() { engine::Store::Current().KeepRoomForNewKeys(); }
}  // namespace

void App::OnNewGame(Challenge* challenge) {
    KeepRoomForTheRunsNewKeys();
    state = State::WaitForStart;
    currentChallenge = challenge;
    if (challenge) challenge->Reset();
    ApplyChallenge();
}

void App::OnStartGame() { state = State::Playing; }
void App::OnPause() { state = State::Pause; }
void App::OnUnpause() { state = State::Playing; }

void App::OnGameOver(GameOverType) {
    state = State::GameOver;
    engine::Time::SetTimeScale(1);
}

void App::OnContinue() {
    KeepRoomForTheRunsNewKeys();
    state = State::WaitForStart;
    ApplyChallenge();
}

void App::OnBackToMenu() {
    state = State::Menu;
    // A quiet moment: fold the store's log into its file.
    engine::Store::Current().Checkpoint();
}

void App::ApplyChallenge() {
    float g;
    if (!currentChallenge) {
        if (!setUp->endlessGravity) throw std::logic_error("App: no set-up was registered");
        g = setUp->endlessGravity();
    } else {
        engine::Time::SetTimeScale(currentChallenge->timeScale);
        g = currentChallenge->gravity;
    }
    engine::PhysicsWorld::Current().SetGravity({0, g});
}
