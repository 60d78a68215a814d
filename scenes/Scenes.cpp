#include "scenes/Scenes.h"

#include "core/App.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "publisher/Calyx.h"
#include "scenes/GameScene.h"
#include "scenes/LauncherEntry.h"
#include "scenes/RunTemplates.h"

using engine::GameObject;
using engine::Runtime;

namespace {

void BuildLaunchScene(const SceneSettings& settings) {
    // The launch scene brings its own publisher services object.
    Runtime::Current().Instantiate("Calyx")->MakePersistent();
    GameObject* launcher = GameObject::Create("Buttons");
    launcher->SetActive(false);
    for (const auto& cohort : settings.launcherCohorts)
        GameObject::Create(cohort, launcher)->AddComponent<LauncherEntry>(cohort);
    App& app = GameObject::Create("App")->AddComponent<App>();
    app.debug = settings.debug;
    app.resetOnStart = settings.resetOnStart;
}

}  // namespace

void RegisterScenes(Runtime& runtime, const SceneSettings& settings) {
    runtime.RegisterTemplate("Calyx", [](GameObject& root) { root.AddComponent<Calyx>(); });
    RegisterRunTemplates(runtime);
    runtime.RegisterScene(App::LAUNCH_SCENE, "Launch", [settings] { BuildLaunchScene(settings); });
    runtime.RegisterScene(App::GAME_SCENE, "Game", [settings] { BuildGameScene(settings); });
    runtime.beforeFirstSceneCreation = [] { App::LaunchGame(); };
}
