/*
 * Drives the game: it advances the clock, runs each frame's steps in a fixed order and takes
 * components from creation to destruction. New components wait in pending_ until Merge sorts them
 * into components_, and during construction their OnCreate waits for the outermost
 * EndConstruction. Game code may add or destroy things from inside a callback, so loops go by
 * index over a count taken beforehand, and dead entries are blanked first and erased later.
 * FinishFrame then carries out queued destruction and the scene change, when the frame's component
 * loops are over.
 */
#include "engine/Runtime.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PerRun.h"

namespace engine {
namespace {
Runtime* g_current = nullptr;
bool Before(const Component* a, const Component* b);

// Runs one lifecycle call; an exception is logged and the frame goes on,
// like an engine does with a failing script.
template <class F>
void Guarded(const char* step, F&& call) {
    // Catches what derives from std::exception; an exception of another type leaves the frame.
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(std::string(step) + ": " + e.what());
    }
}
}  // namespace

// ---------- Time ----------
float Time::time() {
    auto& c = Runtime::Current().clock;
    // In a physics step the clock shows fixed time, so the same game code works in both places and
    // sees even steps there.
    return float(c.inPhysicsStep ? c.fixedTime : c.time);
}
float Time::deltaTime() {
    auto& c = Runtime::Current().clock;
    return c.inPhysicsStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::drawnTime() {
    auto& c = Runtime::Current().clock;
    // Without a Render in this frame there is no alpha that belongs to it, so the plain time is
    // given.
    if (c.drawnFrame != c.frameCount) return float(c.time);
    // Goes back from the step's end by the part not yet drawn: time 10, deltaTime 0.02 and alpha
    // 0.25 give 9.985.
    return float(c.time - double(1 - c.drawnAlpha) * c.deltaTime);
}
float Time::unscaledTime() { return float(Runtime::Current().clock.unscaledTime); }
float Time::unscaledDeltaTime() { return Runtime::Current().clock.unscaledDeltaTime; }
float Time::timeScale() { return Runtime::Current().clock.timeScale; }
void Time::SetTimeScale(float scale) {
    // Written as a negated test so that NaN, which fails each comparison, is refused too.
    if (!(scale >= 0)) throw std::invalid_argument("time scale must be 0 or more");
    Runtime::Current().clock.timeScale = scale;
}
float Time::fixedDeltaTime() { return Runtime::Current().clock.fixedDeltaTime; }
uint64_t Time::frameCount() { return Runtime::Current().clock.frameCount; }

// ---------- Runtime ----------
Runtime::Runtime() {
    if (g_current) throw std::logic_error("only one Runtime may exist at a time");
    g_current = this;
    Input::Clear();
    components_.reserve(1024);
    delayed_.reserve(256);
    routines_.reserve(256);
}

Runtime::~Runtime() {
    // Destroy everything, children before parents, then clear the game's statics.
    // No frame runs again, so the frame's list of components is dropped at
    // once rather than searched for each component as it goes.
    components_.clear();
    needsCompact_ = false;
    // Searches afresh after each tree, because destroying one erases from objects_ and may take
    // many entries with it.
    while (!objects_.empty()) {
        GameObject* root = nullptr;
        for (auto& o : objects_)
            if (!o->parent()) { root = o.get(); break; }
        // Should no object be without a parent, one is taken anyway, so the loop still ends.
        if (!root) root = objects_.back().get();
        DestroyNow(root);
    }
    // Routines of destroyed components have gone already; this frees those whose owner was not
    // among them, such as a null owner.
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    // Program-wide statics (bus chains, registries, pools, caches) are put
    // back, so the next Runtime starts as this one did.
    PerRunState::ResetAll();
    Input::Clear();
    // Cleared last, so that OnDestroy handlers and reset functions can still reach Current().
    g_current = nullptr;
}

Runtime& Runtime::Current() {
    if (!g_current) throw std::logic_error("no Runtime exists");
    return *g_current;
}
bool Runtime::Exists() { return g_current != nullptr; }

namespace {
bool Before(const Component* a, const Component* b) {
    int ea = a->ExecutionOrder(), eb = b->ExecutionOrder();
    if (ea != eb) return ea < eb;
    return false;  // ties keep creation order (stable algorithms)
}
}  // namespace

// Tick draws within the frame, before the end-of-frame routines. Step does the same work without
// drawing, and Draw can then show the state at several alphas between two steps.
void Runtime::Tick(float unscaledDeltaTime, float drawAlpha) { RunFrame(unscaledDeltaTime, true, drawAlpha); }
void Runtime::Step(float unscaledDeltaTime) { RunFrame(unscaledDeltaTime, false, 1); }
void Runtime::Draw(float alpha) { Render(alpha); }

void Runtime::Render(float alpha) {
    Transform::SetDrawing(clock.frameCount, alpha);
    clock.drawnAlpha = std::clamp(alpha, 0.0f, 1.0f);
    // Tells Time::drawnTime that drawnAlpha belongs to this frame.
    clock.drawnFrame = clock.frameCount;
    // The size is read on each pass, so a system added by another one's Render is still rendered
    // this time.
    for (size_t i = 0; i < systems_.size(); ++i) Guarded("render", [&] { systems_[i]->Render(); });
}

void Runtime::RunFrame(float unscaledDeltaTime, bool draw, float drawAlpha) {
    // Negative time counts as 0 and a long stall is cut to maximumDeltaTime. The cut applies to
    // unscaled time as well, which may therefore lag behind a real clock.
    clock.unscaledDeltaTime = std::min(std::max(unscaledDeltaTime, 0.0f), clock.maximumDeltaTime);
    // A time scale of 0 stops game time, physics and timed waits, while frameCount and
    // unscaledTime go on.
    clock.deltaTime = clock.unscaledDeltaTime * clock.timeScale;
    clock.unscaledTime += clock.unscaledDeltaTime;
    clock.time += clock.deltaTime;
    ++clock.frameCount;
    // Where everything stood before this step, for frames drawn on the way to it.
    // (An object switched off is not drawn; switched on again, it is drawn where it is.)
    if (drawsBetweenSteps)
        for (auto& o : objects_)
            if (o->active_) o->transform_.KeepPose(clock.frameCount);

    // 1. physics
    RunPhysics();

    // 2. input
    Input::BeginFrame();
    for (size_t i = 0; i < systems_.size(); ++i) Guarded("input", [&] { systems_[i]->ProcessInput(); });

    // 3. first-frame and every-frame steps
    Merge();
    // Components attached from here on stay in pending_ and so wait for a later Merge. Ones
    // destroyed meanwhile leave a null slot, hence the checks for c.
    size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && !c->started_ && c->isActiveAndEnabled()) {
            // Set before the call, so an OnStart that throws is not repeated in the next frame.
            c->started_ = true;
            Guarded("start", [&] { c->OnStart(); });
        }
    }
    // A second pass, so that the OnStart calls of this frame are over before the first OnUpdate.
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) Guarded("update", [&] { c->OnUpdate(); });
    }

    // 4. routines and delayed calls
    RunRoutines(false);
    // Calls added by a delayed call wait for the next frame, even with a delay of 0; otherwise one
    // that renews itself could loop here forever.
    size_t due = delayed_.size();
    for (size_t i = 0; i < due; ++i) {
        if (delayed_[i].id == 0 || delayed_[i].due > clock.time) continue;
        // Moved out and marked done before it runs: the call may add others, which can reallocate
        // delayed_, or cancel its own id.
        auto call = std::move(delayed_[i].call);
        delayed_[i].id = 0;
        Guarded("delayed call", [&] { call(); });
    }
    std::erase_if(delayed_, [](const DelayedCall& d) { return d.id == 0; });

    // 5. after-every-frame steps
    Merge();
    // Components merged just now have not started, so they get no late update until a frame has
    // run their OnStart.
    count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) Guarded("late update", [&] { c->OnLateUpdate(); });
    }

    // 6. render, then end-of-frame routines
    if (draw) Render(drawAlpha);
    // Runs whether or not the frame was drawn, so routines waiting for the end of a frame also
    // proceed under Step.
    RunRoutines(true);
    for (size_t i = 0; i < systems_.size(); ++i) Guarded("end of frame", [&] { systems_[i]->EndFrame(); });

    // 7. deferred destruction and scene change
    FinishFrame();
}

void Runtime::RunPhysics() {
    // Saves up game time and spends it in equal steps: with a step of 0.02, a frame of 0.05 runs
    // two steps and carries 0.01 over.
    clock.physicsAccumulator += clock.deltaTime;
    int steps = 0;
    const double step = clock.fixedDeltaTime;
    // The small slack keeps rounding from delaying a step that is due. The limit of 8 keeps a slow
    // frame from causing more and more physics work.
    while (clock.physicsAccumulator + 1e-7 >= step && steps < 8) {
        clock.physicsAccumulator -= step;
        clock.fixedTime += step;
        clock.inPhysicsStep = true;
        Merge();
        size_t count = components_.size();
        for (size_t i = 0; i < count; ++i) {
            Component* c = components_[i];
            // started_ is not asked for: physics comes first in the frame, so OnPhysicsStep can
            // run before a component's OnStart.
            if (c && c->isActiveAndEnabled()) Guarded("physics step", [&] { c->OnPhysicsStep(); });
        }
        for (size_t i = 0; i < systems_.size(); ++i)
            Guarded("physics", [&] { systems_[i]->PhysicsStep(clock.fixedDeltaTime); });
        clock.inPhysicsStep = false;
        ++steps;
    }
    if (steps == 8) clock.physicsAccumulator = 0;  // too far behind: drop the backlog
}

void Runtime::Merge() {
    if (pending_.empty()) return;
    std::erase_if(pending_, [](Component* c) { return c->destroyed_; });
    // Stable, so that components of equal order keep the order in which they were attached.
    std::stable_sort(pending_.begin(), pending_.end(), Before);
    size_t middle = components_.size();
    components_.insert(components_.end(), pending_.begin(), pending_.end());
    pending_.clear();
    // Both halves are sorted already, and on a tie the older half goes first: orders 0, 5 joined
    // by 0, 9 give old 0, new 0, 5, 9.
    std::inplace_merge(components_.begin(), components_.begin() + long(middle), components_.end(),
                       [](const Component* a, const Component* b) {
                           if (!a || !b) return false;
                           return Before(a, b);
                       });
}

// ---------- components ----------
void Runtime::ComponentAttached(Component* c) {
    c->sequence_ = nextSequence_++;
    pending_.push_back(c);
    // Under construction OnCreate is put off, so that it finds the whole object tree built and not
    // just the parts made before it.
    if (constructionDepth_ > 0) {
        c->queuedForCreation_ = true;
        awaitingCreation_.push_back(c);
    } else {
        RunCreation(c);
    }
}

void Runtime::RunCreation(Component* c) {
    c->queuedForCreation_ = false;
    // A component on an inactive object stays uncreated; UpdateComponentState comes back here once
    // the object is active.
    if (c->created_ || c->destroyed_ || !c->gameObject().activeInHierarchy()) return;
    // Set before OnCreate, so a state change made inside it cannot start creation again.
    c->created_ = true;
    c->OnCreate();
    UpdateComponentState(c);
}

void Runtime::UpdateComponentState(Component* c) {
    // A queued component ignores state changes for now; RunCreation clears the flag and then
    // applies the state it finds.
    if (c->destroyed_ || c->queuedForCreation_) return;
    bool active = c->gameObject().activeInHierarchy();
    if (!c->created_) {
        if (active) RunCreation(c);
        return;
    }
    bool shouldBeEnabled = active && c->enabled_;
    if (shouldBeEnabled && !c->enabledCalled_) {
        // enabledCalled_ remembers which call came last, so OnEnable and OnDisable alternate
        // however often this runs. It changes before the call, so a nested update sees the new
        // state.
        c->enabledCalled_ = true;
        c->OnEnable();
    } else if (!shouldBeEnabled && c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    if (!active) StopRoutinesOf(c);  // deactivating an object stops its routines
}

void Runtime::BeginConstruction() { ++constructionDepth_; }

void Runtime::EndConstruction() {
    if (constructionDepth_ <= 0) throw std::logic_error("EndConstruction without BeginConstruction");
    // Constructions nest: a template built inside a scene leaves its components waiting for the
    // scene's own end.
    if (--constructionDepth_ > 0) return;
    std::vector<Component*> batch;
    // Emptied before the callbacks, so an OnCreate that instantiates a template starts a batch of
    // its own.
    batch.swap(awaitingCreation_);
    std::stable_sort(batch.begin(), batch.end(), Before);
    for (Component* c : batch) RunCreation(c);
}

// ---------- objects ----------
GameObject* Runtime::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = object.get();
    raw->scene_ = activeScene_;
    // objects_ owns the object; the pointer returned is good until DestroyTree erases the entry.
    objects_.push_back(std::move(object));
    if (parent) raw->SetParent(parent);
    return raw;
}

void Runtime::DestroyAtEndOfFrame(GameObject* object) {
    // Asking twice is harmless, and the object stays alive and usable until FinishFrame.
    if (std::find(toDestroy_.begin(), toDestroy_.end(), object) == toDestroy_.end()) toDestroy_.push_back(object);
}

void Runtime::DestroyTree(GameObject* object) {
    ++GameObject::shapeVersion_;
    while (!object->children_.empty()) DestroyTree(object->children_.back());
    for (auto& cp : object->components_) {
        Component* c = cp.get();
        // OnDisable comes before OnDestroy, and each goes just to components that had the matching
        // OnEnable or OnCreate.
        if (c->enabledCalled_) { c->enabledCalled_ = false; Guarded("disable", [&] { c->OnDisable(); }); }
        if (c->created_) Guarded("destroy", [&] { c->OnDestroy(); });
        c->destroyed_ = true;
        CancelDelayedOf(c);
        StopRoutinesOf(c);
        // Blanked, not erased, because a frame loop may be walking components_ by index;
        // FinishFrame closes the gaps.
        for (auto& slot : components_)
            if (slot == c) { slot = nullptr; needsCompact_ = true; }
        std::erase(pending_, c);
        std::erase(awaitingCreation_, c);
    }
    object->destroyed_ = true;
    // Leaving the parent's list is also what lets the parent's loop over its children end.
    if (object->parent_) {
        auto& siblings = object->parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
        object->parent_ = nullptr;
        object->ForgetActiveInHierarchy();
    }
    // An object queued together with its parent has gone with it; without this FinishFrame would
    // destroy it twice.
    std::erase(toDestroy_, object);
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& o) { return o.get() == object; });
    // Frees the object and the components it owns, so nothing may touch them after this.
    if (it != objects_.end()) objects_.erase(it);
}

void Runtime::DestroyNow(GameObject* object) { DestroyTree(object); }

void Runtime::FinishFrame() {
    while (!toDestroy_.empty()) DestroyTree(toDestroy_.front());
    if (needsCompact_) {
        std::erase(components_, nullptr);
        needsCompact_ = false;
    }
    if (pendingScene_ >= 0) {
        int index = pendingScene_;
        // Reset before loading, so a LoadScene called while the new scene is built is kept for the
        // next frame.
        pendingScene_ = -1;
        LoadSceneNow(index);
    }
}

// ---------- scenes and templates ----------
void Runtime::RegisterScene(int index, std::string name, SceneBuilder build) {
    scenes_[index] = {std::move(name), std::move(build)};
}

void Runtime::LoadScene(int index) {
    if (!scenes_.count(index)) throw std::out_of_range("no scene with index " + std::to_string(index));
    // Just notes the wish, so the running frame finishes in the old scene. The last request in a
    // frame wins.
    pendingScene_ = index;
}

void Runtime::LoadSceneNow(int index) {
    auto it = scenes_.find(index);
    if (it == scenes_.end()) throw std::out_of_range("no scene with index " + std::to_string(index));
    // Unload the current scene, keeping persistent objects.
    for (;;) {
        GameObject* victim = nullptr;
        // Looks at roots alone: a child stays or goes with its root, whatever its own persistent_
        // says.
        for (auto& o : objects_)
            if (!o->parent() && !o->persistent_) { victim = o.get(); break; }
        if (!victim) break;
        DestroyTree(victim);
    }
    // Must precede the build, as CreateObject stamps this index on each new object.
    activeScene_ = index;
    BeginConstruction();
    it->second.build();
    if (!firstSceneLoaded_) {
        firstSceneLoaded_ = true;
        if (beforeFirstSceneCreation) {
            // The hook's own objects are created at once, before the scene's.
            std::vector<Component*> scene;
            // Sets the scene's waiting components aside and lowers the depth, so what the hook
            // attaches is created at once instead of joining the scene's batch. Depth goes from 1
            // to 0 and back to 1 when no other construction is open.
            scene.swap(awaitingCreation_);
            --constructionDepth_;
            beforeFirstSceneCreation();
            ++constructionDepth_;
            // Anything the hook left waiting goes behind the scene's components before the lists
            // are put back together.
            scene.insert(scene.end(), awaitingCreation_.begin(), awaitingCreation_.end());
            awaitingCreation_.swap(scene);
        }
    }
    EndConstruction();
}

std::string Runtime::activeSceneName() const {
    auto it = scenes_.find(activeScene_);
    return it == scenes_.end() ? std::string() : it->second.name;
}

void Runtime::RegisterTemplate(std::string name, TemplateBuilder build) { templates_[std::move(name)] = std::move(build); }
bool Runtime::HasTemplate(const std::string& name) const { return templates_.count(name) > 0; }

GameObject* Runtime::Instantiate(const std::string& name, GameObject* parent) {
    auto it = templates_.find(name);
    if (it == templates_.end()) throw std::out_of_range("no template named \"" + name + "\"");
    BeginConstruction();
    GameObject* root = nullptr;
    try {
        root = CreateObject(name, parent);
        it->second(*root);
    } catch (...) {
        // The depth must fall even when the builder throws, or later components would wait for an
        // OnCreate that never comes.
        EndConstruction();
        throw;
    }
    EndConstruction();
    return root;
}

// ---------- systems ----------
void Runtime::AddSystem(FrameSystem* system) { systems_.push_back(system); }
void Runtime::RemoveSystem(FrameSystem* system) { std::erase(systems_, system); }

// ---------- delayed calls ----------
DelayedCallId Runtime::Delay(Component* owner, float seconds, std::function<void()> call) {
    DelayedCallId id = nextDelayedId_++;
    // Due in game time, so the delay stretches or stands still with the time scale.
    delayed_.push_back({id, owner, clock.time + double(seconds), std::move(call)});
    return id;
}
void Runtime::CancelDelayed(DelayedCallId id) {
    if (id == 0) return;
    // Blanks the entry and leaves it in place, since RunFrame may be going through delayed_ at
    // this moment. An id of 0 marks it as dead.
    for (auto& d : delayed_)
        if (d.id == id) { d.id = 0; d.call = nullptr; }
}
void Runtime::CancelDelayedOf(Component* owner) {
    for (auto& d : delayed_)
        if (d.owner == owner) { d.id = 0; d.call = nullptr; }
}
// Already false while the call itself runs, because its id is cleared first.
bool Runtime::IsDelayed(DelayedCallId id) const {
    if (id == 0) return false;
    for (auto& d : delayed_)
        if (d.id == id) return true;
    return false;
}

// ---------- routines ----------
void Runtime::StartRoutine(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return;
    h.resume();
    if (h.done()) {
        // Copied out first, since the promise is freed with the routine's frame. An error before
        // the first wait reaches the caller, while later ones are logged.
        auto error = h.promise().error;
        h.destroy();
        if (error) std::rethrow_exception(error);
        return;
    }
    auto& p = h.promise();
    routines_.push_back({h, owner, clock.time + double(p.seconds), clock.frameCount, inEndOfFrame_});
}

void Runtime::StopRoutinesOf(Component* owner) {
    // Destroying the handle runs the destructors of the routine's locals. The empty entry stays
    // until RunRoutines sweeps it.
    for (auto& r : routines_)
        if (r.owner == owner && r.handle) { r.handle.destroy(); r.handle = {}; }
}

void Runtime::RunRoutines(bool endOfFrame) {
    inEndOfFrame_ = endOfFrame;
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy, as resuming may start other routines and reallocate routines_.
        RoutineEntry entry = routines_[i];
        if (!entry.handle) continue;
        auto& p = entry.handle.promise();
        bool ready = false;
        if (endOfFrame) {
            // No frame check here: a routine that begins this wait during an update goes on at the
            // end of the same frame.
            ready = p.wait == WaitKind::EndOfFrame;
        } else if (clock.frameCount > entry.suspendedFrame) {
            // Reached just for waits begun in an earlier frame, so even WaitSeconds with 0 skips
            // to the next one.
            switch (p.wait) {
                case WaitKind::NextFrame: ready = true; break;
                case WaitKind::Seconds: ready = clock.time + 1e-9 >= entry.resumeAt; break;
                case WaitKind::Until: ready = !p.until || p.until(); break;
                default: break;
            }
        }
        if (!ready) continue;
        // Emptied before resuming, so that stopping the owner's routines from inside cannot
        // destroy a coroutine while it runs.
        routines_[i].handle = {};
        p.wait = WaitKind::None;
        p.until = nullptr;
        entry.handle.resume();
        if (entry.handle.done()) {
            auto error = p.error;
            entry.handle.destroy();
            if (error) {
                try { std::rethrow_exception(error); }
                catch (const std::exception& e) { Log::Error(std::string("routine: ") + e.what()); }
            }
            continue;
        }
        // Suspended again, so it joins the back of the list with its new wait, beyond count, and
        // is not looked at twice in this pass.
        routines_.push_back({entry.handle, entry.owner, clock.time + double(p.seconds), clock.frameCount, endOfFrame});
    }
    std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
    inEndOfFrame_ = false;
}

}  // namespace engine
