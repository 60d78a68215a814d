// Frames drawn between two steps of the game: what is drawn sits between the
// last two poses of each object, and only the picture reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "tests/engine/physics/PhysicsTestKit.h"

namespace physics_test {
namespace {

// Does something to its object in the next step, as game code does.
struct Mover : Component {
    std::function<void(Transform&)> during;
    void OnUpdate() override {
        if (during) during(transform());
        during = nullptr;
    }
};

struct RenderCounter : FrameSystem {
    int renders = 0;
    void Render() override { ++renders; }
};

class DrawnPoseTest : public PhysicsTest {
protected:
    void SetUp() override { runtime.drawsBetweenSteps = true; }
    // A ball thrown up and forward, spinning, falling under gravity.
    GameObject* Thrown() {
        GameObject* ball = Ball({0, 0});
        Body(ball).SetVelocity({6, 9});
        Body(ball).SetAngularVelocity(200);
        return ball;
    }
    static void ExpectBetween(float drawn, float a, float b, const std::string& what) {
        EXPECT_GE(drawn, std::min(a, b) - 1e-5f) << what;
        EXPECT_LE(drawn, std::max(a, b) + 1e-5f) << what;
    }
};

TEST_F(DrawnPoseTest, AMovingBodyIsDrawnBetweenItsLastTwoPhysicsPositions) {
    GameObject* ball = Thrown();
    GameObject* wing = GameObject::Create("Wing", ball);
    wing->transform().localPosition = {0.6f, 0.2f, 0};
    for (int step = 0; step < 50; ++step) {
        const Vec3 before = ball->transform().position();
        const float turnedBefore = ball->transform().rotationZ();
        runtime.Step(DT);
        const Vec3 after = ball->transform().position();
        const float turnedAfter = ball->transform().rotationZ();
        ASSERT_GT(after.x, before.x) << "the ball did not move at step " << step;
        for (float alpha : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f}) {
            runtime.Draw(alpha);
            std::string what = "step " + std::to_string(step) + ", alpha " + std::to_string(alpha);
            Vec3 drawn = ball->transform().DrawnPosition();
            ExpectBetween(drawn.x, before.x, after.x, what + ", x");
            ExpectBetween(drawn.y, before.y, after.y, what + ", y");
            EXPECT_NEAR(drawn.x, Lerp(before.x, after.x, alpha), 1e-4f) << what;
            EXPECT_NEAR(drawn.y, Lerp(before.y, after.y, alpha), 1e-4f) << what;
            EXPECT_NEAR(ball->transform().DrawnRotationZ(), Lerp(turnedBefore, turnedAfter, alpha), 1e-3f) << what;
            // A child is carried along: the wing at its place on the drawn ball.
            Vec2 w = wing->transform().DrawnPosition().xy();
            Vec2 onBall = ball->transform().DrawnWorldMatrix().Apply(wing->transform().localPosition.xy());
            EXPECT_NEAR(w.x, onBall.x, 1e-4f) << what;
            EXPECT_NEAR(w.y, onBall.y, 1e-4f) << what;
        }
        // Drawing is for the picture: the game still reads where the ball is.
        EXPECT_EQ(ball->transform().position(), after);
    }
}

TEST_F(DrawnPoseTest, PlacementsAreDrawnWhereTheyAreAndAComingRoundTileSlidesOn) {
    struct Case {
        const char* name;
        void (*during)(Transform&);  // done to the object during the step
        Vec2 drawnFrom;             // where the drawing at alpha 0 puts it, from its kept pose (0, 0)
    };
    const Case cases[] = {
        {"moved a little", [](Transform& t) { t.localPosition = {0.3f, -0.2f, 0}; }, {0, 0}},
        {"placed far away", [](Transform& t) { t.localPosition = {9, 0, 0}; }, {9, 0}},
        {"placed near, said so", [](Transform& t) { t.localPosition = {0.3f, 0, 0}; t.SnapDrawnPose(); }, {0.3f, 0}},
        {"turned round by half a turn", [](Transform& t) { t.localEulerAngles.z = 180; t.localPosition = {0.1f, 0, 0}; }, {0.1f, 0}},
        {"mirrored", [](Transform& t) { t.localScale.x = -1; t.localPosition = {0.1f, 0, 0}; }, {0.1f, 0}},
        {"let go by its parent where it is (a wing breaking off)",
         [](Transform& t) {
             t.localPosition = {0.3f, 0, 0};
             t.gameObject().SetParent(GameObject::Find("Holder"), true);
         }, {0.3f, 0}},
        {"a tile come round by its width",
         [](Transform& t) { t.localPosition = {0.2f - 4, 0, 0}; t.CarryDrawnPose({-4, 0, 0}); }, {-4, 0}},
    };
    GameObject::Create("Holder")->transform().localPosition = {0.5f, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = GameObject::Create(c.name);
        runtime.Step(DT);
        o->AddComponent<Mover>().during = c.during;
        runtime.Step(DT);
        runtime.Draw(0);
        Vec3 drawn = o->transform().DrawnPosition();
        EXPECT_NEAR(drawn.x, c.drawnFrom.x, 1e-5f);
        EXPECT_NEAR(drawn.y, c.drawnFrom.y, 1e-5f);
        runtime.Draw(1);
        EXPECT_EQ(o->transform().DrawnPosition(), o->transform().position());
        GameObject::Destroy(o);
        runtime.Step(DT);
    }
}

// The way pooled hoops come back: switched off for a while, then placed
// a little way off and switched on in the same step.
TEST_F(DrawnPoseTest, AnObjectSwitchedBackOnIsDrawnWhereItWasPlaced) {
    GameObject* hoop = GameObject::Create("Hoop");
    runtime.Step(DT);
    hoop->SetActive(false);
    runtime.Step(DT);
    GameObject* spawner = GameObject::Create("Spawner");
    spawner->AddComponent<Mover>().during = [hoop](Transform&) {
        hoop->transform().localPosition = {0.8f, 0, 0};  // under any jump
        hoop->SetActive(true);
    };
    runtime.Step(DT);
    ASSERT_TRUE(hoop->activeSelf());
    runtime.Draw(0);
    EXPECT_EQ(hoop->transform().DrawnPosition(), hoop->transform().position());
}

TEST_F(DrawnPoseTest, AnObjectMadeDuringTheLatestStepIsDrawnWhereItWasMade) {
    runtime.Step(DT);
    GameObject* late = GameObject::Create("Late");
    late->transform().localPosition = {0.5f, 0.5f, 0};  // near the origin, under any jump
    runtime.Draw(0);
    EXPECT_EQ(late->transform().DrawnPosition(), late->transform().position());
}

TEST_F(DrawnPoseTest, TheCameraDrawsFromBetweenItsStepsButTheGameSeesThroughItWhereItIs) {
    GameObject* eye = GameObject::Create("Camera");
    Camera& camera = eye->AddComponent<Camera>();
    camera.orthographicSize = 10;
    runtime.Step(DT);
    eye->AddComponent<Mover>().during = [](Transform& t) { t.localPosition = {1, 0, 0}; };
    runtime.Step(DT);
    runtime.Draw(0.5f);
    // The frame is centred half way, at x = 0.5 ...
    Vec3 centre = camera.drawnViewProjectionMatrix().TransformPoint({0.5f, 0, 0});
    EXPECT_NEAR(centre.x, 0, 1e-5f);
    EXPECT_NEAR(centre.y, 0, 1e-5f);
    // ... while a touch in the middle of the view lands where the camera is.
    EXPECT_NEAR(camera.ViewportToWorldPoint({0.5f, 0.5f}).x, 1, 1e-5f);
}

// What moves by time in a shader (the flame) moves as smoothly as what moves
// by pose: the time a frame shows is a moment between the last two steps.
TEST_F(DrawnPoseTest, AFrameBetweenTwoStepsShowsTheTimeBetweenThem) {
    struct Case {
        const char* name;
        float timeScale;  // a step's game time is the step times the scale
    };
    for (Case c : {Case{"full speed", 1}, Case{"slow motion", 0.25f}, Case{"paused", 0}}) {
        SCOPED_TRACE(c.name);
        Time::SetTimeScale(c.timeScale);
        runtime.Tick(DT);
        const double before = runtime.clock.time;
        runtime.Step(DT);
        const double after = runtime.clock.time;
        EXPECT_FLOAT_EQ(float(after - before), DT * c.timeScale);
        EXPECT_FLOAT_EQ(Time::drawnTime(), float(after)) << "a step not drawn yet shows its own time";
        float last = -1;
        for (float alpha : {0.0f, 0.3f, 0.6f, 0.9f, 1.0f}) {
            runtime.Draw(alpha);
            EXPECT_NEAR(Time::drawnTime(), float(before + alpha * (after - before)), 1e-6f) << "alpha " << alpha;
            if (c.timeScale > 0) EXPECT_GT(Time::drawnTime(), last) << "alpha " << alpha;
            last = Time::drawnTime();
            EXPECT_EQ(Time::time(), float(after)) << "the game reads the step's time";
        }
        runtime.Tick(DT, 0.5f);
        EXPECT_NEAR(Time::drawnTime(), float(runtime.clock.time - 0.5 * DT * c.timeScale), 1e-6f);
    }
    Time::SetTimeScale(1);
}

// A shader parameter game code changes step by step (a hoop burning away,
// the flame dying down) is drawn between its values like a pose.
TEST_F(DrawnPoseTest, AShaderParameterChangedInTheLatestStepIsDrawnBetweenItsValues) {
    struct Case {
        const char* name;
        void (*during)(Material&);  // done to the material in the latest step
        float atStart, atEnd;       // what alpha 0 and alpha 1 draw
    };
    const Case cases[] = {
        {"burnt a little further", [](Material& m) { m.SetFloat("_Rate", 0.6f); }, 0.4f, 0.6f},
        {"set twice", [](Material& m) { m.SetFloat("_Rate", 0.9f); m.SetFloat("_Rate", 0.5f); }, 0.4f, 0.5f},
        {"left alone", [](Material&) {}, 0.4f, 0.4f},
        {"a new parameter", [](Material& m) { m.SetFloat("_Rate", 0.4f); m.SetFloat("_New", 0.8f); }, 0.4f, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Material material("Dissolve");
        material.SetFloat("_Rate", 0.4f);
        runtime.Step(DT);
        struct Changer : Component {
            std::function<void()> during;
            void OnUpdate() override { if (during) during(); during = nullptr; }
        };
        GameObject* o = GameObject::Create("Changer");
        o->AddComponent<Changer>().during = [&] { c.during(material); };
        runtime.Step(DT);
        const float end = material.GetFloat("_Rate");
        runtime.Draw(0);
        EXPECT_FLOAT_EQ(material.DrawnFloat("_Rate"), c.atStart);
        runtime.Draw(0.5f);
        EXPECT_FLOAT_EQ(material.DrawnFloat("_Rate"), (c.atStart + c.atEnd) / 2);
        EXPECT_EQ(material.GetFloat("_Rate"), end) << "the game reads the value it set";
        if (material.HasProperty("_New")) EXPECT_FLOAT_EQ(material.DrawnFloat("_New"), 0.8f);
        runtime.Draw(1);
        EXPECT_EQ(material.DrawnFloat("_Rate"), end);
        runtime.Step(DT);  // a step that changes nothing draws the value as it is
        runtime.Draw(0);
        EXPECT_EQ(material.DrawnFloat("_Rate"), end);
        GameObject::Destroy(o);
        runtime.Step(DT);
    }
}

// A shake moves the viewport step by step; the frame drawn between two
// steps shows it between its last two places, and pointers still map
// through where it is.
TEST_F(DrawnPoseTest, AViewportMovedInTheLatestStepIsDrawnBetweenItsPlaces) {
    GameObject* eye = GameObject::Create("Camera");
    Camera& camera = eye->AddComponent<Camera>();
    camera.rect = {-0.02f, -0.02f, 1.04f, 1.04f};
    runtime.Step(DT);
    eye->AddComponent<Mover>().during = [&camera](Transform&) { camera.rect = {0.02f, -0.06f, 1.04f, 1.04f}; };
    runtime.Step(DT);
    for (float alpha : {0.0f, 0.25f, 0.5f, 1.0f}) {
        runtime.Draw(alpha);
        Rect drawn = camera.drawnRect();
        EXPECT_NEAR(drawn.x, Lerp(-0.02f, 0.02f, alpha), 1e-6f) << "alpha " << alpha;
        EXPECT_NEAR(drawn.y, Lerp(-0.02f, -0.06f, alpha), 1e-6f) << "alpha " << alpha;
        EXPECT_NEAR(drawn.w, 1.04f, 1e-6f);
        EXPECT_EQ(camera.rect.x, 0.02f);
    }
    runtime.Step(DT);  // still from then on
    runtime.Draw(0);
    EXPECT_EQ(camera.drawnRect().x, 0.02f);
}

TEST_F(DrawnPoseTest, AStepDrawsNothingATickDrawsOnceAndDrawDrawsWithoutStepping) {
    RenderCounter counter;
    runtime.AddSystem(&counter);
    runtime.Step(DT);
    EXPECT_EQ(counter.renders, 0);
    runtime.Tick(DT);
    EXPECT_EQ(counter.renders, 1);
    uint64_t frames = runtime.clock.frameCount;
    runtime.Draw(0.5f);
    EXPECT_EQ(counter.renders, 2);
    EXPECT_EQ(runtime.clock.frameCount, frames);
    runtime.RemoveSystem(&counter);
}

}  // namespace
}  // namespace physics_test
