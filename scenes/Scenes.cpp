/*
 * Registers the launch and game scenes with the runtime, together with the templates they create
 * by name and the callbacks App runs at start. RegisterScenes is the entry point: it hands App its
 * SetUp first, then the templates, then one builder per scene, and last a hook that calls
 * App::LaunchGame before the first scene is created. The launch scene's builder asks for the
 * "Calyx" template by name, so that template has to be registered before the builder runs.
 */
#include "scenes/Scenes.h"

#include "core/App.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "core/Data.h"
#include "publisher/Calyx.h"
#include "records/Analytics.h"
#include "records/GameServices.h"
#include "run/Parameters.h"
#include "run/Stats.h"
#include "scenes/GameScene.h"
#include "scenes/LauncherEntry.h"
#include "scenes/RunTemplates.h"
#include "scenes/Widgets.h"

using engine::GameObject;
using engine::Runtime;

namespace {

// The development launcher's column of cohort buttons, from the top one down.
constexpr float LAUNCHER_TOP = 300;
constexpr engine::Vec2 LAUNCHER_BUTTON_SIZE{700, 150};
constexpr float LAUNCHER_BUTTON_SPACING = 200;

void BuildLaunchScene(const SceneSettings& settings) {
    // The launch scene brings its own publisher services object.
    Runtime::Current().Instantiate("Calyx")->MakePersistent();
    // The development launcher: one button per A/B cohort, hidden in release builds.
    GameObject* canvas = GameObject::Create("Launcher Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* launcher = GameObject::Create("Buttons", canvas);
    launcher->AddComponent<engine::UiRect>().Stretch();
    // The column starts hidden whatever settings.debug says, and this builder does not show it
    // again.
    launcher->AddComponent<engine::UiGroup>().SetShown(false);
    // With three cohorts the buttons are centred at 300, 100 and -100; at 150 high and 200 apart
    // they leave gaps of 50.
    float y = LAUNCHER_TOP;
    for (const auto& cohort : settings.launcherCohorts) {
        GameObject* entry = widgets::Widget(cohort, launcher, {0, y}, LAUNCHER_BUTTON_SIZE);
        y -= LAUNCHER_BUTTON_SPACING;
        entry->AddComponent<engine::UiImage>().color = {0.16f, 0.45f, 0.85f, 1};
        entry->AddComponent<engine::UiButton>();
        entry->AddComponent<LauncherEntry>(cohort);
        GameObject* label = GameObject::Create("Label", entry);
        label->AddComponent<engine::UiRect>().Stretch();
        widgets::Text(label, "Play as " + cohort, 60, widgets::WHITE, engine::FontStyle::Regular);
    }
    App& app = GameObject::Create("App")->AddComponent<App>();
    // Both flags are set once AddComponent has returned, so App's constructor still sees their
    // defaults.
    app.debug = settings.debug;
    app.resetOnStart = settings.resetOnStart;
}

}  // namespace

void RegisterAppSetUp() {
    App::SetUp setUp;
    // The order here is the order these join the bus, which the game relies on.
    setUp.makeSystemObjects = [] {
        App::MakeSystemObject("Game Services")->AddComponent<GameServices>();
        App::MakeSystemObject("Data Auto Saver")->AddComponent<Data>();
        App::MakeSystemObject("Stats Saver")->AddComponent<Stats>();
        App::MakeSystemObject("Analytics")->AddComponent<Analytics>();
    };
    // Sampled on each call rather than here, so the value is not fixed at registration.
    setUp.endlessGravity = [] { return Parameters::SampleParameter("Gravity"); };
    setUp.forceABTest = [](const std::string& cohort) { Analytics::ForceABTest(cohort); };
    App::Register(std::move(setUp));
}

void RegisterScenes(Runtime& runtime, const SceneSettings& settings) {
    RegisterAppSetUp();
    runtime.RegisterTemplate("Calyx", [](GameObject& root) { root.AddComponent<Calyx>(); });
    RegisterRunTemplates(runtime);
    // Each builder holds its own copy of the settings, so the caller's object need not outlive
    // this call.
    runtime.RegisterScene(App::LAUNCH_SCENE, "Launch", [settings] { BuildLaunchScene(settings); });
    runtime.RegisterScene(App::GAME_SCENE, "Game", [settings] { BuildGameScene(settings); });
    runtime.beforeFirstSceneCreation = [] { App::LaunchGame(); };
}
