/*
 * Checks when a 2D collider takes part in the physics world and which shape it has there. The
 * shape follows the object's activity, transform and scale and the collider's own fields, and a
 * change has taken hold after the next frame or SyncTransforms call. The tests read the outcome
 * from point overlaps, from what listeners heard, or from where a falling ball ends up. Those that
 * loop over cases destroy their objects at the end of a pass, since the passes share one world.
 */
#include <algorithm>

#include "tests/engine/physics/PhysicsTestKit.h"

namespace physics_test {
namespace {

class Collider2DTest : public PhysicsTest {};

TEST_F(Collider2DTest, ColliderOnAnInactiveObjectTakesNoPartUntilActivated) {
    GameObject* ground = GameObject::Create("Ground");
    ground->SetActive(false);
    ground->AddComponent<BoxCollider2D>().size = {10, 1};
    auto& groundHears = ground->AddComponent<Listener>();
    GameObject* ball = Ball({0, 3});
    auto& ballHears = ball->AddComponent<Listener>();
    Frames(60);
    EXPECT_TRUE(ballHears.heard.empty());
    EXPECT_TRUE(groundHears.heard.empty());
    EXPECT_LT(Y(ball), -1.5f) << "fell through where the ground would be";
    // The ball's body alone: an inactive collider adds none.
    EXPECT_EQ(world().bodyCount(), 1);

    // Moved while still inactive, so it has to appear at the new place, 3 units below the falling
    // ball.
    ground->transform().localPosition = {0, Y(ball) - 3, 0};
    ground->SetActive(true);
    Frames(90);
    EXPECT_EQ(ballHears.Sequence(), std::vector<std::string>{"collision enter Ground"});
    EXPECT_EQ(groundHears.Count("collision enter"), 1);
}

// The way pooled hoops come and go: the same colliders switched off and on
// many times, while something sits inside their area.
TEST_F(Collider2DTest, SwitchingOffEndsContactsAndOnBeginsThemAgainWithoutLeaks) {
    enum class Switch { Object, Component };
    for (Switch how : {Switch::Object, Switch::Component}) {
        SCOPED_TRACE(how == Switch::Object ? "object" : "component");
        GameObject* area = Area({0, 0}, {4, 4}, "Point");
        auto& areaHears = area->AddComponent<Listener>();
        GameObject* ball = Ball({0, 0});
        // Weightless and kept awake, the ball stays in the middle of the area, so a touch that
        // begins or ends comes from the switch.
        Body(ball).SetGravityScale(0);
        Body(ball).SetAllowSleep(false);
        auto& ballHears = ball->AddComponent<Listener>();
        auto* collider = area->GetComponent<BoxCollider2D>();
        Frames(2);
        ASSERT_EQ(ballHears.Sequence(), std::vector<std::string>{"trigger enter Point"});
        int bodies = world().bodyCount();

        const int CYCLES = 20;
        for (int i = 0; i < CYCLES; ++i) {
            if (how == Switch::Object) area->SetActive(false);
            else collider->SetEnabled(false);
            Frames(2);
            EXPECT_FALSE(collider->isSimulated());
            EXPECT_LT(world().bodyCount(), bodies);
            if (how == Switch::Object) area->SetActive(true);
            else collider->SetEnabled(true);
            Frames(2);
            EXPECT_TRUE(collider->IsTouching(*ball->GetComponent<CircleCollider2D>()));
        }
        // One enter from before the loop plus one for each switching on, 21 in all; the loop ends
        // switched on, so there are 20 exits.
        EXPECT_EQ(ballHears.Count("trigger enter"), CYCLES + 1);
        EXPECT_EQ(ballHears.Count("trigger exit"), CYCLES);
        // An inactive object hears nothing; a disabled collider's object still does.
        EXPECT_EQ(areaHears.Count("trigger exit"), how == Switch::Object ? 0 : CYCLES);
        EXPECT_EQ(world().bodyCount(), bodies);
        EXPECT_EQ(world().touchingPairCount(), 1u);
        Runtime::Current().DestroyNow(area);
        Runtime::Current().DestroyNow(ball);
        Frames(1);
    }
    EXPECT_EQ(world().bodyCount(), 0);
    EXPECT_EQ(world().touchingPairCount(), 0u);
}

TEST_F(Collider2DTest, ParentScaleSizesTheShape) {
    struct Case { float parentScale; bool lands; };
    for (Case c : {Case{1, false}, Case{3, true}}) {
        SCOPED_TRACE(c.parentScale);
        GameObject* hoop = GameObject::Create("Hoop");
        hoop->transform().localScale = {c.parentScale, 1, 1};
        Box({0, 0}, {1, 0.2f}, "Rim", hoop);
        GameObject* ball = Ball({1.2f, 3});
        world().SyncTransforms();
        auto* rim = hoop->FindChild("Rim")->GetComponent<BoxCollider2D>();
        // The rim reaches 0.5 to each side at scale 1 and 1.5 at scale 3, so x 1.2 is on it in the
        // second case alone, while 0.4 is on it in both.
        EXPECT_EQ(rim->OverlapPoint({1.2f, 0}), c.lands);
        EXPECT_TRUE(rim->OverlapPoint({0.4f, 0}));
        Frames(120);
        if (c.lands) EXPECT_NEAR(Y(ball), 0.6f, 0.03f);
        else EXPECT_LT(Y(ball), -3);
        Runtime::Current().DestroyNow(hoop);
        Runtime::Current().DestroyNow(ball);
    }
}

TEST_F(Collider2DTest, ScaleChangedAtRunTimeRebuildsTheShape) {
    GameObject* net = GameObject::Create("Net");
    auto& circle = net->AddComponent<CircleCollider2D>();
    circle.radius = 0.5f;
    world().SyncTransforms();
    EXPECT_FALSE(circle.OverlapPoint({0.9f, 0}));
    // A circle takes the larger of its two scales.
    net->transform().localScale = {1, 2, 1};
    world().SyncTransforms();
    // 0.5 times the larger scale, 2, gives a radius of 1, between the two points tested.
    EXPECT_TRUE(circle.OverlapPoint({0.9f, 0}));
    EXPECT_FALSE(circle.OverlapPoint({1.1f, 0}));

    circle.offset = {2, 0};  // object-local, so scaled too: centre at y 0, x 2
    circle.radius = 0.25f;
    world().SyncTransforms();
    // The radius is now 0.25 * 2 = 0.5 around x 2, reaching 2.5; unscaled it would end at 2.25,
    // short of this point.
    EXPECT_TRUE(circle.OverlapPoint({2.4f, 0}));
    EXPECT_FALSE(circle.OverlapPoint({0, 0}));
}

TEST_F(Collider2DTest, ColliderWithoutABodyFollowsItsTransform) {
    GameObject* rim = Box({0, 0}, {1, 1}, "Rim");
    auto* box = rim->GetComponent<BoxCollider2D>();
    rim->transform().localPosition = {10, 0, 0};
    rim->transform().localEulerAngles = {0, 0, 45};
    Frames(1);
    // Half the diagonal of a unit box is 0.707, so 0.65 is inside after the turn but would be
    // outside an upright box.
    EXPECT_TRUE(box->OverlapPoint({10, 0.65f})) << "a corner, turned up by 45 degrees";
    EXPECT_FALSE(box->OverlapPoint({10.6f, 0.6f}));
    EXPECT_FALSE(box->OverlapPoint({0, 0}));

    // Moved under a falling ball every frame, it catches it.
    GameObject* ball = Ball({-5, 6});
    for (int i = 0; i < 120; ++i) {
        // Set to the ball's x again before each frame, so that the ball does not roll off the
        // corner.
        rim->transform().localPosition = {X(ball), 0, 0};
        Frames(1);
    }
    EXPECT_NEAR(Y(ball), 0.5f + 0.5f * 1.41421f, 0.05f) << "resting on the turned box's top corner";
}

TEST_F(Collider2DTest, BouncinessSetsTheReboundHeight) {
    struct Case { float bounciness; };
    for (Case c : {Case{0}, Case{0.5f}, Case{0.8f}}) {
        SCOPED_TRACE(c.bounciness);
        GameObject* ground = Box({0, 0}, {10, 1});
        GameObject* ball = Ball({0, 5.5f});
        ball->GetComponent<CircleCollider2D>()->bounciness = c.bounciness;
        auto& hears = ball->AddComponent<Listener>();
        FramesUntil([&] { return hears.Count("collision enter") > 0; });
        // Measuring starts at the first contact; otherwise the drop height of 5.5 would count as
        // the top.
        float top = Y(ball);
        for (int i = 0; i < 120; ++i) {
            Frames(1);
            top = std::max(top, Y(ball));
        }
        // Rising back up by e^2 of the 4.5 units it fell.
        float expected = 1.0f + c.bounciness * c.bounciness * 4.5f;
        // With bounciness 0.5 the ball should reach 1 + 0.25 * 4.5 = 2.125, give or take 0.21; the
        // tolerance grows with the rebound.
        EXPECT_NEAR(top, expected, 0.1f + 0.1f * (expected - 1.0f));
        Runtime::Current().DestroyNow(ground);
        Runtime::Current().DestroyNow(ball);
    }
}

TEST_F(Collider2DTest, ZeroSizedShapeTakesNoPart) {
    GameObject* flat = Box({0, 0}, {10, 1}, "Flat");
    // No height is left, and so no shape to land on, though the object is active.
    flat->transform().localScale = {1, 0, 1};
    GameObject* ball = Ball({0, 3});
    Frames(90);
    EXPECT_LT(Y(ball), -3);
    EXPECT_FALSE(flat->GetComponent<BoxCollider2D>()->isSimulated());
}

}  // namespace
}  // namespace physics_test
