#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Time.h"

namespace engine {

// A platform or engine service that takes part in the frame (physics,
// interface input, rendering, audio). Systems are called in the order added.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void PhysicsStep(float /*dt*/) {}   // after the components' physics steps
    virtual void ProcessInput() {}             // after the frame's input is sampled
    virtual void Render() {}
    virtual void EndFrame() {}
};

// Owns every scene object and runs the frame. One Tick() is one frame, one
// step of the game:
//   1. physics steps (0 or more, fixed step in game time): components'
//      OnPhysicsStep, then each system's PhysicsStep (Box2D and its reports);
//   2. input is sampled and systems process it;
//   3. OnStart of components that have not started, then OnUpdate;
//   4. routines waiting for a frame or seconds, and due delayed calls;
//   5. OnLateUpdate;
//   6. render, then routines waiting for the end of the frame;
//   7. end of frame: deferred destruction and scene load.
// Bus objects come first in every step through their execution order.
// A window steps the game at a fixed rate and draws at the display's: Step()
// is a frame without its drawing, Tick(dt, alpha) one drawn a fraction
// alpha of the way from the step before to this one, and Draw(alpha) draws
// again between the last two steps without stepping.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool Exists();

    void Tick(float unscaledDeltaTime, float drawAlpha = 1);
    void Step(float unscaledDeltaTime);
    void Draw(float alpha);
    // Frames drawn between steps need each pose as a step begins; a run that
    // draws every step where it ends (headless) keeps none and saves the copy.
    bool drawsBetweenSteps = false;
    Clock clock;

    // --- scenes ---
    using SceneBuilder = std::function<void()>;
    void RegisterScene(int index, std::string name, SceneBuilder build);
    // Replaces the current scene (persistent objects stay) at the end of this frame.
    void LoadScene(int index);
    // Loads at once; used to start the first scene.
    void LoadSceneNow(int index);
    int activeScene() const { return activeScene_; }
    std::string activeSceneName() const;
    // Runs once, after the first scene's objects are constructed and before
    // any of them runs its creation step.
    std::function<void()> beforeFirstSceneCreation;

    // --- templates (stored objects created by name) ---
    using TemplateBuilder = std::function<void(GameObject& root)>;
    void RegisterTemplate(std::string name, TemplateBuilder build);
    bool HasTemplate(const std::string& name) const;
    GameObject* Instantiate(const std::string& name, GameObject* parent = nullptr);

    // Everything constructed between Begin and End runs its creation steps
    // at End, in execution order. Nested batches are fine.
    void BeginConstruction();
    void EndConstruction();

    // --- systems ---
    void AddSystem(FrameSystem* system);
    void RemoveSystem(FrameSystem* system);

    // --- objects ---
    GameObject* CreateObject(std::string name, GameObject* parent);
    void DestroyAtEndOfFrame(GameObject* object);
    void DestroyNow(GameObject* object);
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    size_t componentCount() const { return components_.size() + pending_.size(); }

    // --- delayed calls and routines ---
    DelayedCallId Delay(Component* owner, float seconds, std::function<void()> call);
    void CancelDelayed(DelayedCallId id);
    void CancelDelayedOf(Component* owner);
    bool IsDelayed(DelayedCallId id) const;
    void StartRoutine(Component* owner, Routine routine);
    void StopRoutinesOf(Component* owner);
    size_t routineCount() const { return routines_.size(); }

    // Called by GameObject/Component when the effective state changes.
    void ComponentAttached(Component* component);
    void UpdateComponentState(Component* component);

private:
    void RunFrame(float unscaledDeltaTime, bool draw, float drawAlpha);
    void Render(float alpha);
    void Merge();
    void RunCreation(Component* c);
    void RunPhysics();
    void RunRoutines(bool endOfFrame);
    bool ResumeRoutine(size_t index);
    void FinishFrame();
    void DestroyTree(GameObject* object);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // sorted by (execution order, sequence)
    std::vector<Component*> pending_;     // attached since the last merge
    std::vector<Component*> awaitingCreation_;
    int constructionDepth_ = 0;
    uint64_t nextSequence_ = 1;
    bool needsCompact_ = false;

    struct SceneEntry { std::string name; SceneBuilder build; };
    std::map<int, SceneEntry> scenes_;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    bool firstSceneLoaded_ = false;
    std::map<std::string, TemplateBuilder> templates_;
    std::vector<FrameSystem*> systems_;
    std::vector<GameObject*> toDestroy_;

    struct DelayedCall { DelayedCallId id; Component* owner; double due; std::function<void()> call; };
    std::vector<DelayedCall> delayed_;
    DelayedCallId nextDelayedId_ = 1;

    struct RoutineEntry {
        Routine::Handle handle;
        Component* owner;
        double resumeAt;
        uint64_t suspendedFrame;
        bool suspendedAtEndOfFrame;
    };
    std::vector<RoutineEntry> routines_;
    bool inEndOfFrame_ = false;
};

}  // namespace engine
