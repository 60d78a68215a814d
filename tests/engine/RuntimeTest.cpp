/*
 * Drives a Runtime by hand, one Tick at a time, and checks the order in which it serves
 * components, routines, delayed calls and scene changes. Recorder components append their id and
 * the callback's name to one file-wide list, which the tests compare with the sequence they
 * expect. The list is emptied before each test, and again within tests that want to leave out what
 * creation wrote. Frames last 1/60 s, so waits given in seconds can be checked as frame counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/Runtime.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

struct Recorder : Component {
    std::string id;
    int order;
    explicit Recorder(std::string i, int o = 0) : id(std::move(i)), order(o) {}
    int ExecutionOrder() const override { return order; }
    void OnCreate() override { g_calls.push_back(id + ".create"); }
    void OnEnable() override { g_calls.push_back(id + ".enable"); }
    void OnDisable() override { g_calls.push_back(id + ".disable"); }
    void OnStart() override { g_calls.push_back(id + ".start"); }
    void OnUpdate() override { g_calls.push_back(id + ".update"); }
    void OnLateUpdate() override { g_calls.push_back(id + ".late"); }
    void OnPhysicsStep() override { g_calls.push_back(id + ".physics"); }
    void OnDestroy() override { g_calls.push_back(id + ".destroy"); }
};

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    Runtime runtime;
    const float dt = 1.0f / 60.0f;
};

// The builder writes "built" last, so its place at the front of the list shows that creation
// callbacks wait until the whole scene stands. The order of -100 then puts "bus" ahead of "plain",
// though it was added second.
TEST_F(RuntimeTest, SceneIsConstructedBeforeAnyCreationStepAndBusObjectsGoFirst) {
    runtime.RegisterScene(0, "Launch", [] {
        GameObject::Create("a")->AddComponent<Recorder>("plain");
        GameObject::Create("b")->AddComponent<Recorder>("bus", -100);
        g_calls.push_back("built");
    });
    runtime.LoadSceneNow(0);
    std::vector<std::string> expected{"built", "bus.create", "bus.enable", "plain.create", "plain.enable"};
    EXPECT_EQ(g_calls, expected);
    EXPECT_EQ(runtime.activeSceneName(), "Launch");
}

// Creation has already run when the list is cleared, so just the callbacks of one frame remain.
// Physics comes before even the first start.
TEST_F(RuntimeTest, FrameOrder) {
    GameObject::Create("a")->AddComponent<Recorder>("a");
    g_calls.clear();
    runtime.Tick(dt);
    std::vector<std::string> expected{"a.physics", "a.start", "a.update", "a.late"};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(RuntimeTest, TimeScaleScalesFrameTimeAndPhysicsSteps) {
    auto& r = GameObject::Create("a")->AddComponent<Recorder>("a");
    (void)r;
    // At scale 2 a frame covers 2/60 s of game time, which takes two physics steps instead of one.
    runtime.clock.timeScale = 2;
    g_calls.clear();
    runtime.Tick(dt);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.physics"), 2);
    EXPECT_NEAR(Time::deltaTime(), 2 * dt, 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime(), dt, 1e-6);
    // With game time stopped no physics step falls due, yet the update still runs once per frame.
    runtime.clock.timeScale = 0;
    g_calls.clear();
    runtime.Tick(dt);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.physics"), 0);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.update"), 1);
}

TEST_F(RuntimeTest, InactiveObjectDefersCreationUntilActivated) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    // The child is active itself but sits under an inactive parent, which is enough to hold back
    // its creation callbacks.
    GameObject* child = GameObject::Create("child", parent);
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(g_calls.empty());
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.create", "c.enable"}));
    parent->SetActive(false);
    EXPECT_EQ(g_calls.back(), "c.disable");
}

TEST_F(RuntimeTest, DelayedCallsRunInGameTimeAndCanBeCancelled) {
    auto& r = GameObject::Create("a")->AddComponent<Recorder>("a");
    int fired = 0;
    r.Delay(0.5f, [&] { ++fired; });
    // Adding 100 instead of 1 makes a cancelled call that ran anyway stand out in the final count.
    DelayedCallId cancelled = r.Delay(0.5f, [&] { fired += 100; });
    r.CancelDelayed(cancelled);
    // 29 frames are 0.483 s, just short of the half second. Two more ticks follow, not one, so
    // float rounding in the summed time cannot decide the result.
    for (int i = 0; i < 29; ++i) runtime.Tick(dt);
    EXPECT_EQ(fired, 0);
    runtime.Tick(dt);
    runtime.Tick(dt);
    EXPECT_EQ(fired, 1);
}

// The log is held by reference across the waits, so it must outlive the routine.
Routine Steps(std::vector<std::string>& log) {
    log.push_back("begin");
    co_await NextFrame{};
    log.push_back("next " + std::to_string(Time::frameCount()));
    co_await WaitSeconds{0.1f};
    log.push_back("seconds " + std::to_string(Time::frameCount()));
    co_await EndOfFrame{};
    log.push_back("end " + std::to_string(Time::frameCount()));
}

TEST_F(RuntimeTest, RoutinesWaitForFramesSecondsAndEndOfFrame) {
    auto& r = GameObject::Create("a")->AddComponent<Recorder>("a");
    std::vector<std::string> log;
    r.StartRoutine(Steps(log));
    // StartRoutine runs the body up to its first wait before returning, so "begin" is there
    // without a tick.
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    for (int i = 0; i < 10; ++i) runtime.Tick(dt);
    // 0.1 s is six frames of 1/60 s: waiting from frame 1 ends in frame 7, and the end-of-frame
    // wait finishes within that same frame.
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "next 1", "seconds 7", "end 7"}));
    EXPECT_EQ(runtime.routineCount(), 0u);
}

TEST_F(RuntimeTest, DeactivatingAnObjectStopsItsRoutines) {
    GameObject* o = GameObject::Create("a");
    auto& r = o->AddComponent<Recorder>("a");
    std::vector<std::string> log;
    r.StartRoutine(Steps(log));
    o->SetActive(false);
    for (int i = 0; i < 10; ++i) runtime.Tick(dt);
    // The one entry is "begin", written at the start; the wait for the next frame was never
    // resumed.
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(RuntimeTest, PersistentObjectsSurviveSceneChange) {
    runtime.RegisterScene(0, "Launch", [] { GameObject::Create("keep")->MakePersistent(); GameObject::Create("drop"); });
    runtime.RegisterScene(1, "Game", [] { GameObject::Create("game"); });
    runtime.LoadSceneNow(0);
    // Unlike LoadSceneNow, this leaves the old scene standing until the next Tick, so "drop" can
    // still be found right after it.
    runtime.LoadScene(1);
    EXPECT_NE(GameObject::Find("drop"), nullptr);
    runtime.Tick(dt);
    EXPECT_NE(GameObject::Find("keep"), nullptr);
    EXPECT_EQ(GameObject::Find("drop"), nullptr);
    EXPECT_NE(GameObject::Find("game"), nullptr);
    EXPECT_EQ(runtime.activeScene(), 1);
}

TEST_F(RuntimeTest, TemplatesAndPathsAndParents) {
    runtime.RegisterTemplate("Thing", [](GameObject& root) {
        GameObject::Create("child", &root)->transform().localPosition = {1, 0, 0};
    });
    GameObject* t = runtime.Instantiate("Thing");
    t->transform().localPosition = {2, 3, 0};
    t->transform().localEulerAngles.z = 90;
    EXPECT_EQ(GameObject::Find("Thing/child"), t->FindChild("child"));
    // Turning the child's offset (1, 0) by 90 degrees about z gives (0, 1); adding the parent's
    // (2, 3) gives (2, 4).
    Vec3 world = t->FindChild("child")->transform().position();
    EXPECT_NEAR(world.x, 2, 1e-5);
    EXPECT_NEAR(world.y, 4, 1e-5);
    EXPECT_THROW(runtime.Instantiate("Nope"), std::out_of_range);
}

TEST_F(RuntimeTest, DestroyRunsDisableAndDestroyAtEndOfFrame) {
    GameObject* o = GameObject::Create("a");
    o->AddComponent<Recorder>("a");
    // Destroy just marks the object. Clearing the list after it shows that the callbacks come from
    // the Tick.
    GameObject::Destroy(o);
    g_calls.clear();
    runtime.Tick(dt);
    EXPECT_EQ(g_calls.back(), "a.destroy");
    EXPECT_EQ(GameObject::Find("a"), nullptr);
}

}  // namespace
