/*
 * Checks what objects are told when their colliders begin and end touching. Listeners record the
 * reports in order, with normal, point and relative velocity, and the tests compare those records
 * after a run of frames. A lasting touch counts once per pair of colliders, however many pieces a
 * shape has, and both sides hear of it. The later tests change body types or destroy objects from
 * inside a handler, then check the order of the reports and that the world has no stale touches
 * left.
 */
#include <cmath>

#include "tests/engine/physics/PhysicsTestKit.h"

namespace physics_test {
namespace {

class ContactReportTest : public PhysicsTest {};

TEST_F(ContactReportTest, BallLandingOnABoxIsReportedToBothSidesWithOpposedNormals) {
    GameObject* ground = Box({0, 0}, {10, 1});
    GameObject* ball = Ball({0, 5});
    auto& ballHears = ball->AddComponent<Listener>();
    auto& groundHears = ground->AddComponent<Listener>();
    Frames(180);

    // The whole list is compared, so a second enter or a stray exit while the ball settles would
    // fail here as well.
    ASSERT_EQ(ballHears.Sequence(), std::vector<std::string>{"collision enter Ground"});
    ASSERT_EQ(groundHears.Sequence(), std::vector<std::string>{"collision enter Ball"});
    const Heard& b = ballHears.heard[0];
    const Heard& g = groundHears.heard[0];
    // The normal points from the other collider toward the hearer.
    EXPECT_NEAR(b.normal.x, 0, 1e-3f);
    EXPECT_NEAR(b.normal.y, 1, 1e-3f);
    EXPECT_NEAR(g.normal.y, -1, 1e-3f);
    EXPECT_GE(b.pointCount, 1);
    EXPECT_NEAR(b.point.x, 0, 0.05f);
    // 0.5 is the ground's top face, half its height of 1.
    EXPECT_NEAR(b.point.y, 0.5f, 0.05f);
    // Velocity of the hearer relative to the other, before the bounce:
    // about sqrt(2 g h) for the 4 units it fell.
    EXPECT_NEAR(b.relativeVelocity.y, -8.86f, 0.3f);
    EXPECT_NEAR(g.relativeVelocity.y, 8.86f, 0.3f);
    EXPECT_EQ(b.thisCollider, ball->GetComponent<CircleCollider2D>());
    EXPECT_NEAR(b.selfPosition.y, 1.0f, 0.2f);
    EXPECT_NEAR(Y(ball), 1.0f, 0.02f) << "comes to rest on the box";
    EXPECT_EQ(world().touchingPairCount(), 1u);
}

TEST_F(ContactReportTest, RollingBallKeepsOneUnbrokenContact) {
    // The ball turns as it rolls; its shape must not be rebuilt (which would
    // end and restart the touch) just because its pose changed.
    GameObject* slope = Box({0, 0}, {40, 1}, "Slope");
    slope->transform().localEulerAngles = {0, 0, -10};
    GameObject* ball = Ball({-15, 4});
    // Kept awake so that sleep plays no part in how long the touch lasts.
    Body(ball).SetAllowSleep(false);
    auto& hears = ball->AddComponent<Listener>();
    Frames(180);
    EXPECT_EQ(hears.Sequence(), std::vector<std::string>{"collision enter Slope"});
    EXPECT_LT(ball->transform().rotationZ(), -90) << "it rolled (clockwise, downhill to the right)";
    EXPECT_GT(X(ball), -12);
}

TEST_F(ContactReportTest, TriggerEnterAndExitAsTheBallFallsThroughAnArea) {
    GameObject* area = Area({0, 0}, {4, 1}, "Point");
    GameObject* ball = Ball({0, 5});
    auto& ballHears = ball->AddComponent<Listener>();
    auto& areaHears = area->AddComponent<Listener>();
    Frames(90);

    ASSERT_EQ(ballHears.Sequence(), (std::vector<std::string>{"trigger enter Point", "trigger exit Point"}));
    ASSERT_EQ(areaHears.Sequence(), (std::vector<std::string>{"trigger enter Ball", "trigger exit Ball"}));
    // Enter once the ball's bottom passed the top edge (y 0.5), exit once its
    // top passed the bottom edge (y -0.5); a step or two of travel late at most.
    float enterY = ballHears.heard[0].selfPosition.y, exitY = ballHears.heard[1].selfPosition.y;
    // These heights are of the ball's centre, 0.5 from its edge: the touch begins at 0.5 + 0.5 =
    // 1.0 and ends at -0.5 - 0.5 = -1.0.
    EXPECT_LE(enterY, 1.0f);
    EXPECT_GT(enterY, 0.6f);
    EXPECT_LT(exitY, -1.0f);
    EXPECT_GT(exitY, -1.5f);
    // A trigger does not slow what goes through it.
    EXPECT_NEAR(Body(ball).velocity().y, -9.81f * 90 * DT, 1e-3f);
}

TEST_F(ContactReportTest, TriggerHandlerGetsTheOtherCollider) {
    GameObject* area = Area({0, 0}, {4, 1}, "Fail");
    GameObject* ball = Ball({0, 3});
    // Both stay null until a handler runs, hence the assertion before the tag is read.
    Collider2D* seenByBall = nullptr;
    Collider2D* seenByArea = nullptr;
    ball->AddComponent<Listener>().onTriggerEnter = [&](Collider2D& other) { seenByBall = &other; };
    area->AddComponent<Listener>().onTriggerEnter = [&](Collider2D& other) { seenByArea = &other; };
    area->SetTag("Fail");
    Frames(60);
    ASSERT_NE(seenByBall, nullptr);
    EXPECT_EQ(seenByBall, area->GetComponent<BoxCollider2D>());
    EXPECT_EQ(seenByBall->tag(), "Fail");
    EXPECT_EQ(seenByArea, ball->GetComponent<CircleCollider2D>());
}

TEST_F(ContactReportTest, ColliderOnAChildReportsToItsObjectAndToTheBodysObject) {
    Box({0, 0}, {10, 1});
    GameObject* ball = GameObject::Create("Ball");
    ball->transform().localPosition = {0, 4, 0};
    // The body sits on the parent, which has no collider of its own; the collider is on the child,
    // 1 unit to the side.
    ball->AddComponent<Rigidbody2D>();
    auto& bodyHears = ball->AddComponent<Listener>();
    GameObject* shell = GameObject::Create("Shell", ball);
    shell->transform().localPosition = {1, 0, 0};
    auto& shellCollider = shell->AddComponent<CircleCollider2D>();
    auto& shellHears = shell->AddComponent<Listener>();
    Frames(150);

    EXPECT_EQ(bodyHears.Sequence(), std::vector<std::string>{"collision enter Ground"});
    EXPECT_EQ(shellHears.Sequence(), std::vector<std::string>{"collision enter Ground"});
    ASSERT_EQ(bodyHears.heard.size(), 1u);
    // Even the listener on the body's object is given the child's collider as its own side of the
    // touch.
    EXPECT_EQ(bodyHears.heard[0].thisCollider, &shellCollider);
    EXPECT_EQ(shellCollider.attachedRigidbody(), ball->GetComponent<Rigidbody2D>());
    // The child is level with its parent, so the parent's height is that of the resting circle,
    // 0.5 + 0.5.
    EXPECT_NEAR(Y(ball), 1.0f, 0.03f);
    EXPECT_NEAR(shell->transform().position().x, 1.0f, 0.03f) << "the child's offset is part of the body";
    EXPECT_EQ(world().bodyCount(), 2) << "the ball's body and the ground's own static body";
}

TEST_F(ContactReportTest, DisabledComponentsStillHear) {
    Box({0, 0}, {10, 1});
    GameObject* ball = Ball({0, 3});
    auto& hears = ball->AddComponent<Listener>();
    // Switching off the listener component, unlike switching off its object, does not stop the
    // reports.
    hears.SetEnabled(false);
    Frames(90);
    EXPECT_EQ(hears.Count("collision enter"), 1);
}

TEST_F(ContactReportTest, EdgeLineOfSeveralPiecesTouchesOnceAndCollidesFromBothSides) {
    GameObject* valley = GameObject::Create("Valley");
    // Two pieces meeting at the origin, each rising 1 for 2 across, so the ball rolls to the
    // lowest point.
    valley->AddComponent<EdgeCollider2D>().points = {{-2, 1}, {0, 0}, {2, 1}};
    GameObject* ball = Ball({0.3f, 4});
    auto& hears = ball->AddComponent<Listener>();
    Frames(240);
    EXPECT_EQ(hears.Count("collision enter"), 1) << "both pieces touch, the collider pair counts once";
    EXPECT_EQ(hears.Count("collision exit"), 0);
    EXPECT_NEAR(X(ball), 0, 0.05f);
    // A circle resting between two such slopes has its centre radius / cos(slope) above the
    // corner: 0.5 / 0.894 = 0.559.
    EXPECT_NEAR(Y(ball), 0.5f / std::cos(std::atan(0.5f)), 0.03f);

    GameObject* ceiling = GameObject::Create("Ceiling");
    ceiling->transform().localPosition = {10, 0, 0};
    ceiling->AddComponent<EdgeCollider2D>().points = {{-2, 0}, {2, 0}};
    GameObject* rising = Ball({10, -3}, 0.5f, "Rising");
    // Without gravity the line alone can stop the upward flight.
    Body(rising).SetGravityScale(0);
    Body(rising).SetVelocity({0, 8});
    Frames(60);
    // The centre should come no higher than about -0.5, one radius below the line; the other 0.05
    // is slack.
    EXPECT_LT(Y(rising), -0.45f) << "stopped under the line";
}

TEST_F(ContactReportTest, SwitchingBodyTypeFromACollisionReportIsSafe) {
    Box({0, 0}, {10, 1});
    GameObject* ball = Ball({0, 3});
    Rigidbody2D& body = Body(ball);
    auto& hears = ball->AddComponent<Listener>();
    hears.onCollisionEnter = [&](const Collision2D&) { body.SetBodyType(BodyType::Static); };
    FramesUntil([&] { return hears.Count("collision enter") > 0; });
    ASSERT_EQ(hears.Count("collision enter"), 1);
    EXPECT_EQ(body.bodyType(), BodyType::Static);
    // A static body must not move, so the height taken now has to hold through 30 more frames.
    float frozenAt = Y(ball);
    Frames(30);
    EXPECT_FLOAT_EQ(Y(ball), frozenAt);
    // Becoming static ended the touch; it is reported like any other end.
    EXPECT_EQ(hears.Sequence(), (std::vector<std::string>{"collision enter Ground", "collision exit Ground"}));
    EXPECT_EQ(world().touchingPairCount(), 0u);

    // Cleared first; otherwise the next landing would freeze the ball again before it settled.
    hears.onCollisionEnter = nullptr;
    body.SetBodyType(BodyType::Dynamic);
    Frames(60);
    EXPECT_EQ(hears.Count("collision enter"), 2);
    EXPECT_NEAR(Y(ball), 1.0f, 0.02f);
}

TEST_F(ContactReportTest, SwitchingBodyTypeFromTriggerReportsIsSafe) {
    Area({0, 0}, {4, 1}, "Point");
    GameObject* ball = Ball({0, 3});
    Rigidbody2D& body = Body(ball);
    auto& hears = ball->AddComponent<Listener>();
    // Each handler acts on its first call alone. Freezing again at the second enter would leave
    // the ball stuck in the area, as the second exit does not free it.
    int enters = 0, exits = 0;
    hears.onTriggerEnter = [&](Collider2D&) {
        if (++enters == 1) body.SetBodyType(BodyType::Static);
    };
    hears.onTriggerExit = [&](Collider2D&) {
        if (++exits == 1) body.SetBodyType(BodyType::Dynamic);
    };
    Frames(120);
    // Frozen inside (the touch ends), freed from that report (it begins again),
    // then falls out of the bottom.
    EXPECT_EQ(hears.Sequence(), (std::vector<std::string>{"trigger enter Point", "trigger exit Point",
                                                          "trigger enter Point", "trigger exit Point"}));
    EXPECT_TRUE(body.isDynamic());
    EXPECT_LT(Y(ball), -2);
}

TEST_F(ContactReportTest, HandlersMayDestroyTheObjectsInvolved) {
    GameObject* area = Area({0, 0}, {4, 1}, "Point");
    GameObject* ball = Ball({0, 3});
    GameObject* other = Ball({5, 3}, 0.5f, "Other");
    Area({5, 0}, {4, 1}, "Fail");
    // Each of these handlers destroys the object its own listener sits on, in the middle of the
    // report.
    area->AddComponent<Listener>().onTriggerEnter = [&](Collider2D&) { Runtime::Current().DestroyNow(area); };
    other->AddComponent<Listener>().onTriggerEnter = [&](Collider2D&) { Runtime::Current().DestroyNow(other); };
    auto& ballHears = ball->AddComponent<Listener>();
    Frames(90);
    EXPECT_EQ(GameObject::Find("Point"), nullptr);
    EXPECT_EQ(GameObject::Find("Other"), nullptr);
    // None or one, depending on which side of the touch is told first: the area may be gone before
    // the ball's turn.
    EXPECT_LE(ballHears.Count("trigger enter"), 1);
    EXPECT_EQ(ballHears.Count("trigger exit"), 0) << "contacts with a destroyed collider end silently";
    // No report may be left waiting for an object that is gone.
    EXPECT_EQ(world().pendingReportCount(), 0u);
    EXPECT_EQ(world().touchingPairCount(), 0u);
    EXPECT_EQ(world().bodyCount(), 2) << "the ball and the remaining area";
}

}  // namespace
}  // namespace physics_test
