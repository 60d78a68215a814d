/*
 * Checks how App comes into being, which state it holds after each game event, and how it sets
 * gravity and the time scale. The launch tests register the real scenes, load one and tick the
 * runtime. The state tests build a bare scene instead and raise events through Neuron's static
 * methods, reading App::GetState, Gravity() and the engine's time scale after them. The fixture
 * gives each test its own Runtime, and a start helper or a scene load must come before events are
 * raised, since App exists only from then on.
 */
#include <gtest/gtest.h>

#include "core/Challenge.h"
#include "core/App.h"
#include "core/Data.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/Store.h"
#include "publisher/Calyx.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiGroup.h"
#include "records/Analytics.h"
#include "run/DifficultyTable.h"
#include "run/Parameters.h"
#include "run/Stats.h"
#include "scenes/Scenes.h"

using engine::GameObject;
using engine::Runtime;

namespace {

// Every receiver other than App sees the state App has already set.
class StateWatcher : public Neuron {
public:
    // States in order of arrival, copied while the event is still being dispatched, so later
    // changes of state don't alter them.
    std::vector<App::State> seen;
protected:
    EventMask HandledEvents() const override { return HandlersOf<StateWatcher>(); }
    void OnStartGame() override { seen.push_back(App::GetState()); }
    void OnGameOver(GameOverType) override { seen.push_back(App::GetState()); }
};

class AppTest : public ::testing::Test {
protected:
    // Skips the launcher, so App has to be created as part of loading the game scene.
    void StartInGameScene() {
        SceneSettings settings;
        settings.difficulty = LoadDifficultyTable();
        RegisterScenes(runtime, settings);
        runtime.LoadSceneNow(App::GAME_SCENE);  // started directly in the game scene
    }
    // Only the application and its difficulty table: no pages react to the events.
    void StartBare() {
        // The scene function below captures the table by value, because it runs later, when the
        // scene is built.
        auto table = LoadDifficultyTable();
        RegisterAppSetUp();
        runtime.RegisterTemplate("Calyx", [](GameObject& root) { root.AddComponent<Calyx>(); });
        runtime.RegisterScene(App::GAME_SCENE, "Game", [table] {
            GameObject::Create("Parameters")->AddComponent<Parameters>().parameters = table;
        });
        // Must be set before LoadSceneNow, since that call creates the first scene.
        runtime.beforeFirstSceneCreation = [] { App::LaunchGame(); };
        runtime.LoadSceneNow(App::GAME_SCENE);
    }
    float Gravity() { return engine::PhysicsWorld::Current().GetGravity().y; }
    Runtime runtime;
};

TEST_F(AppTest, StartingInTheGameSceneCreatesTheSystemObjectsOnce) {
    // Written before the start, so that a start which wiped the store would lose it.
    engine::Store::Current().SetInt("keep me", 4);
    StartInGameScene();
    EXPECT_TRUE(App::InstantiatedAutomatically());
    int apps = 0, calyx = 0;
    // Counts over the whole object list, because a lookup by name would not reveal a duplicate.
    for (auto& o : runtime.objects()) {
        if (o->GetComponent<App>()) ++apps;
        if (o->GetComponent<Calyx>()) ++calyx;
    }
    EXPECT_EQ(apps, 1);
    EXPECT_EQ(calyx, 1);
    EXPECT_EQ(App::i->gameObject().name, "SYSTEM_OBJECT App");
    for (const char* name : {"SYSTEM_OBJECT Data Auto Saver", "SYSTEM_OBJECT Stats Saver", "SYSTEM_OBJECT Analytics"})
        EXPECT_NE(GameObject::Find(name), nullptr) << name;
    EXPECT_EQ(Data::LoadInt("keep me", 0), 4);  // nothing wiped
}

TEST_F(AppTest, LaunchSceneLoadsTheGameSceneAtTheEndOfItsFirstFrame) {
    SceneSettings settings;
    settings.difficulty = LoadDifficultyTable();
    RegisterScenes(runtime, settings);
    // Loading leaves the launcher active, and a single tick is what moves on to the game scene.
    // Both sides of that tick are checked.
    runtime.LoadSceneNow(App::LAUNCH_SCENE);
    EXPECT_FALSE(App::InstantiatedAutomatically());
    EXPECT_EQ(runtime.activeSceneName(), "Launch");
    runtime.Tick(1 / 60.0f);
    EXPECT_EQ(runtime.activeScene(), App::GAME_SCENE);
    EXPECT_NE(GameObject::Find("SYSTEM_OBJECT App"), nullptr);
    EXPECT_NE(Parameters::i, nullptr);
}

TEST_F(AppTest, DevelopmentBuildWaitsOnTheLauncherAndMayWipeTheStore) {
    engine::Store::Current().SetInt("old", 1);
    SceneSettings settings;
    settings.difficulty = LoadDifficultyTable();
    settings.debug = true;
    // Acts during the load itself: the key is gone before the first tick.
    settings.resetOnStart = true;
    RegisterScenes(runtime, settings);
    runtime.LoadSceneNow(App::LAUNCH_SCENE);
    EXPECT_FALSE(Data::HasKey("old"));
    // One tick was enough to leave the launcher in the normal start, so still being there after
    // five shows that it waits for a button.
    for (int f = 0; f < 5; ++f) runtime.Tick(1 / 60.0f);
    EXPECT_EQ(runtime.activeSceneName(), "Launch");
    ASSERT_NE(GameObject::Find("Buttons/NoXPromo"), nullptr);
    EXPECT_EQ(engine::UiGroup::StateOf(*GameObject::Find("Buttons")).alpha, 1);
    engine::UiEventSystem clicks;
    ASSERT_TRUE(engine::UiEventSystem::ClickAt(*GameObject::Find("Buttons/NoXPromo")));
    // The cohort is checked after one tick and the scene after a second, which leaves a frame
    // between the choice and the loaded game.
    runtime.Tick(1 / 60.0f);
    EXPECT_EQ(Analytics::GetCohort(), std::optional<std::string>("NoXPromo"));
    runtime.Tick(1 / 60.0f);
    EXPECT_EQ(runtime.activeScene(), App::GAME_SCENE);
}

TEST_F(AppTest, StateTransitionsAndTimeScale) {
    StartBare();
    auto& watcher = GameObject::Create("w")->AddComponent<StateWatcher>();
    EXPECT_EQ(App::GetState(), App::State::Menu);
    Neuron::NewGame(nullptr);
    EXPECT_EQ(App::GetState(), App::State::WaitForStart);
    // Without a challenge, gravity comes from the parameters of the difficulty table.
    EXPECT_FLOAT_EQ(Gravity(), Parameters::SampleParameter("Gravity"));
    Neuron::StartGame();
    Neuron::Pause();
    EXPECT_EQ(App::GetState(), App::State::Pause);
    Neuron::Unpause();
    EXPECT_EQ(App::GetState(), App::State::Playing);
    Neuron::GameOver(GameOverType::CanContinue);
    EXPECT_EQ(App::GetState(), App::State::GameOver);
    // A continued run goes back to WaitForStart, not straight to Playing, so it needs another
    // StartGame.
    Neuron::Continue();
    EXPECT_EQ(App::GetState(), App::State::WaitForStart);
    Neuron::BackToMenu();
    EXPECT_EQ(App::GetState(), App::State::Menu);
    // Two entries, because the watcher handles only the start and the game over. Had it run before
    // App, it would have recorded WaitForStart and Playing instead.
    EXPECT_EQ(watcher.seen, (std::vector<App::State>{App::State::Playing, App::State::GameOver}));
}

TEST_F(AppTest, ChallengeRunsStartFromDefaultsAndGameOverRestoresTimeScale) {
    StartBare();
    Challenge& c = GameObject::Create("Challenge 1")->AddComponent<Challenge>();
    // The default fields are the starting values. NewGame applies them, while the gravity field
    // holds the value that may change during the run.
    c.defaultGravity = -25;
    c.defaultTimeScale = 1.5f;
    Neuron::NewGame(&c);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.5f);
    EXPECT_FLOAT_EQ(Gravity(), -25);
    c.gravity = -10;  // a hoop's trigger changed it
    Neuron::GameOver(GameOverType::CanContinue);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    // Continue applies c.gravity, which is still -10, and leaves the defaults aside.
    Neuron::Continue();  // keeps the changed value
    EXPECT_FLOAT_EQ(Gravity(), -10);
    Neuron::GameOver(GameOverType::Fail);
    // The -10 from the last run must not leak into this one, so gravity is -25 again.
    Neuron::NewGame(&c);  // starts again from the defaults
    EXPECT_FLOAT_EQ(Gravity(), -25);
    Neuron::GameOver(GameOverType::Fail);
    // A normal run after a challenge must not pick up its time scale of 1.5.
    Neuron::NewGame(nullptr);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

}  // namespace
