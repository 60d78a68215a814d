/*
 * Checks how a Rigidbody2D moves: under gravity, drag and its own velocity, as a static, kinematic
 * or dynamic body, and when its transform is moved from outside. Most tests place a ball, run a
 * known number of frames and compare with a value worked out by hand for steps of 1/60 second. The
 * last test stands apart from the fixture: it plays one bouncing scene twice, each time in a
 * Runtime of its own, and compares the outcomes exactly.
 */
#include <cmath>

#include "tests/engine/physics/PhysicsTestKit.h"

namespace physics_test {
namespace {

class Rigidbody2DTest : public PhysicsTest {};

TEST_F(Rigidbody2DTest, FallsUnderGravityAsTheFixedStepIntegrates) {
    GameObject* ball = Ball({0, 5});
    Frames(30);
    // Semi-implicit Euler over n steps: y = y0 + g dt^2 n (n + 1) / 2.
    float expected = 5.0f - 9.81f * DT * DT * 30 * 31 / 2;
    // With 30 steps the drop is 9.81 / 3600 * 465 = 1.267, so y is about 3.733. The smooth formula
    // g t^2 / 2 would give a drop of 1.226, which the tolerance rejects.
    EXPECT_NEAR(Y(ball), expected, 1e-3f);
    EXPECT_NEAR(Body(ball).velocity().y, -9.81f * 30 * DT, 1e-3f);
    EXPECT_FLOAT_EQ(X(ball), 0);
}

TEST_F(Rigidbody2DTest, GravityChangeActsMidFlight) {
    world().SetGravity({0, -10});
    GameObject* ball = Ball({0, 0});
    // Half a second at -10 gives -5; the same time at +10 brings the speed back to 0, and another
    // half second takes it to +5.
    Frames(30);
    EXPECT_NEAR(Body(ball).velocity().y, -5, 1e-3f);
    world().SetGravity({0, 10});
    EXPECT_EQ(world().GetGravity(), Vec2(0, 10));
    Frames(30);
    EXPECT_NEAR(Body(ball).velocity().y, 0, 1e-3f);
    Frames(30);
    EXPECT_NEAR(Body(ball).velocity().y, 5, 1e-3f);
}

TEST_F(Rigidbody2DTest, GravityChangeWakesASleepingBody) {
    Box({0, 0}, {10, 1});
    GameObject* ball = Ball({0, 1.2f});
    // The box's top is at 0.5 and the radius is 0.5, so the ball drops 0.2 and rests at y = 1. The
    // 2.5 seconds leave it time to settle and fall asleep.
    Frames(150);
    ASSERT_FALSE(Body(ball).isAwake()) << "a resting body falls asleep";
    float rest = Y(ball);
    world().SetGravity({0, 9.81f});
    Frames(30);
    // Half a second of upward pull lifts the ball by about 1.27. A body left asleep would not move
    // at all.
    EXPECT_GT(Y(ball), rest + 1.0f);
}

TEST_F(Rigidbody2DTest, BodyThatMayNotSleepStaysAwakeAtRest) {
    Box({0, 0}, {10, 1});
    GameObject* ball = Ball({0, 1.2f});
    // Same scene and same time as in the test above, so the sleep setting alone makes the
    // difference.
    Body(ball).SetAllowSleep(false);
    Frames(150);
    EXPECT_TRUE(Body(ball).isAwake());
    EXPECT_NEAR(Y(ball), 1.0f, 0.02f);
}

TEST_F(Rigidbody2DTest, StaticFreezesAndDiscardsVelocityDynamicResumesFromRest) {
    GameObject* ball = Ball({0, 10});
    Rigidbody2D& body = Body(ball);
    Frames(30);
    ASSERT_LT(body.velocity().y, -4);

    body.SetBodyType(BodyType::Static);
    EXPECT_EQ(body.bodyType(), BodyType::Static);
    EXPECT_FALSE(body.isDynamic());
    EXPECT_EQ(body.velocity(), Vec2(0, 0));
    float frozenAt = Y(ball);
    // The call must have no effect now and must not be kept for later either: the ball has to
    // start from zero when it turns dynamic again.
    body.SetVelocity({3, 3});  // a static body has no velocity to set
    Frames(30);
    EXPECT_EQ(body.velocity(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(Y(ball), frozenAt);
    EXPECT_FLOAT_EQ(X(ball), 0);

    // A frozen body is still solid: another ball lands on it.
    GameObject* other = Ball({0, frozenAt + 3}, 0.5f, "Other");
    // The second ball falls 2 units before the two radii of 0.5 meet, which takes about 0.64
    // seconds; the rest of the 2 seconds lets it settle. Both share x = 0, so it lands squarely on
    // top.
    Frames(120);
    EXPECT_NEAR(Y(other), frozenAt + 1.0f, 0.03f);

    body.SetBodyType(BodyType::Dynamic);
    EXPECT_TRUE(body.isDynamic());
    EXPECT_EQ(body.velocity(), Vec2(0, 0));
    Frames(1);
    // One step from rest gives -0.1635, while the old speed would have led to about -5.07.
    EXPECT_NEAR(body.velocity().y, -9.81f * DT, 1e-4f) << "starts from rest, not from the old speed";
    EXPECT_LT(Y(ball), frozenAt);
}

TEST_F(Rigidbody2DTest, KinematicBodyMovesByItsVelocityAndIgnoresGravity) {
    GameObject* platform = Ball({0, 0}, 0.5f, "Platform");
    Rigidbody2D& body = Body(platform);
    body.SetBodyType(BodyType::Kinematic);
    body.SetVelocity({2, 0});
    // One second at 2 units a second. Gravity would have pulled a dynamic body down by about 5
    // units in that time.
    Frames(60);
    EXPECT_NEAR(X(platform), 2, 1e-3f);
    EXPECT_FLOAT_EQ(Y(platform), 0);
}

TEST_F(Rigidbody2DTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    GameObject* ball = Ball({0, 0});
    Body(ball).SetVelocity({1, 0});
    Frames(30);
    Vec2 before = Body(ball).velocity();
    ball->transform().localPosition = {5, 20, 0};
    // This one frame both takes over the new place and steps from it, with the velocity updated
    // before the position. So y ends near 20 - 5.07 / 60 = 19.916, not at 20.
    Frames(1);
    Vec2 after = Body(ball).velocity();
    EXPECT_NEAR(after.x, before.x, 1e-5f);
    EXPECT_NEAR(after.y, before.y - 9.81f * DT, 1e-4f);
    EXPECT_NEAR(X(ball), 5 + after.x * DT, 1e-4f);
    EXPECT_NEAR(Y(ball), 20 + after.y * DT, 1e-4f);
}

TEST_F(Rigidbody2DTest, MassIsTheBodysOwnWhateverTheColliderSize) {
    // Head-on elastic hit of 1 kg at 5 m/s on a resting 4 kg ball whose
    // collider is small: the result only holds if the set masses are used.
    world().SetGravity({0, 0});
    GameObject* light = Ball({-3, 0}, 0.5f, "Light");
    GameObject* heavy = Ball({0, 0}, 0.25f, "Heavy");
    for (GameObject* o : {light, heavy}) {
        auto* c = o->GetComponent<CircleCollider2D>();
        c->bounciness = 1;
        c->friction = 0;
    }
    Body(heavy).SetMass(4);
    EXPECT_FLOAT_EQ(Body(heavy).mass(), 4);
    Body(light).SetVelocity({5, 0});
    Frames(60);
    // For masses 1 and 4 the speeds after the hit are (1 - 4) / 5 * 5 = -3 and 2 * 1 / 5 * 5 = 2.
    // Masses taken from the collider areas would be 4 to 1 and give 3 and 8. The balls meet after
    // 2.25 units, or 0.45 seconds, so the 60 frames cover the hit.
    EXPECT_NEAR(Body(light).velocity().x, -3, 0.05f);
    EXPECT_NEAR(Body(heavy).velocity().x, 2, 0.05f);
    // A mass of zero is refused with an exception, not clamped.
    EXPECT_THROW(Body(heavy).SetMass(0), std::invalid_argument);
}

TEST_F(Rigidbody2DTest, LinearDragSlowsAndGravityScaleZeroFloats) {
    GameObject* ball = Ball({0, 0});
    Rigidbody2D& body = Body(ball);
    body.SetGravityScale(0);
    body.SetLinearDrag(1);
    body.SetVelocity({10, 0});
    Frames(60);
    // Box2D damps by 1 / (1 + dt * drag) each step.
    EXPECT_NEAR(body.velocity().x, 10 * std::pow(1 / (1 + DT), 60.0f), 1e-3f);
    // The damped speed above comes to about 3.709. Exact exponential decay would give 3.679, so
    // the tolerance tells the two apart.
    EXPECT_FLOAT_EQ(body.velocity().y, 0);
}

TEST_F(Rigidbody2DTest, RotationIsWrittenBackUnlessFrozen) {
    struct Case { bool freeze; float expected; };
    for (Case c : {Case{false, 90}, Case{true, 0}}) {
        GameObject* ball = Ball({0, 0});
        Rigidbody2D& body = Body(ball);
        body.SetGravityScale(0);
        body.SetAngularDrag(0);
        body.SetFreezeRotation(c.freeze);
        // Angular velocity is in degrees a second, so one second turns a free ball by 90 degrees.
        body.SetAngularVelocity(90);
        Frames(60);
        EXPECT_NEAR(ball->transform().rotationZ(), c.expected, 0.01f) << "freeze " << c.freeze;
        // Both cases put their ball at the origin, so the first has to be gone before the second
        // appears, or the two would collide.
        Runtime::Current().DestroyNow(ball);
    }
}

TEST_F(Rigidbody2DTest, VelocityGivenBeforeTheBodyExistsIsKept) {
    GameObject* ball = GameObject::Create("Ball");
    // While the object is inactive the settings have no physics body to go to. They must be held
    // and applied on activation; a lost velocity would leave the ball at x = 0.
    ball->SetActive(false);
    auto& body = ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>();
    body.SetGravityScale(0);
    body.SetVelocity({3, 0});
    ball->SetActive(true);
    Frames(60);
    EXPECT_NEAR(X(ball), 3, 1e-3f);
}

// Runs a small bouncing scene and returns where everything ended up.
std::vector<float> RunScene() {
    // A fresh Runtime for each call keeps bodies, contacts and the changed gravity of one run out
    // of the next.
    Runtime runtime;
    std::vector<GameObject*> balls;
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<BoxCollider2D>().size = {20, 1};
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().localPosition = {4, 3, 0};
    wall->transform().localEulerAngles = {0, 0, 30};
    wall->AddComponent<BoxCollider2D>().size = {1, 6};
    for (int i = 0; i < 5; ++i) {
        GameObject* b = GameObject::Create("Ball");
        b->transform().localPosition = {-2.0f + i * 1.1f, 3.0f + i, 0};
        auto& rb = b->AddComponent<Rigidbody2D>();
        auto& c = b->AddComponent<CircleCollider2D>();
        c.bounciness = 0.6f;
        rb.SetVelocity({3, float(i)});
        balls.push_back(b);
    }
    for (int f = 0; f < 300; ++f) {
        runtime.Tick(1.0f / 60.0f);
        // The change comes after the tick of frame 100, in the middle of the bouncing, so the
        // comparison covers a gravity change too.
        if (f == 100) PhysicsWorld::Current().SetGravity({1, -5});
    }
    // The numbers are copied out while the Runtime and its objects still exist: three for each of
    // the five balls, 15 in all.
    std::vector<float> out;
    for (GameObject* b : balls) {
        out.push_back(b->transform().position().x);
        out.push_back(b->transform().position().y);
        out.push_back(b->transform().rotationZ());
    }
    return out;
}

TEST(PhysicsDeterminism, SameSceneGivesTheSameResultBitForBit) {
    std::vector<float> first = RunScene();
    std::vector<float> second = RunScene();
    ASSERT_EQ(first.size(), second.size());
    // Compared without a tolerance on purpose, since a small drift between the runs is just what
    // this must catch.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "value " << i;
}

}  // namespace
}  // namespace physics_test
