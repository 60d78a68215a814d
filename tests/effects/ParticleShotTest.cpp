#include <gtest/gtest.h>

#include "effects/ParticleShot.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"

using engine::GameObject;

namespace {

constexpr float FRAME = 1.0f / 60;

// A short burst with a longer-lived child, so the child decides when it is over.
class ParticleShotTest : public ::testing::Test {
protected:
    ParticleShotTest() {
        runtime.RegisterTemplate("SmokePuff", [](GameObject& root) {
            Burst(root, 0.1f);
            Burst(*GameObject::Create("Trail", &root), 0.5f);
            root.AddComponent<SmokePuff>();
        });
    }
    static void Burst(GameObject& o, float lifetime) {
        auto& p = o.AddComponent<engine::ParticleSystem>(8);
        p.looping = false;
        p.duration = 0.05f;
        p.rateOverTime = 0;
        p.bursts = {{0, 3}};
        p.startLifetime = {lifetime};
        p.startSpeed = {0};
    }
    int Made() const {
        int n = 0;
        for (auto& o : runtime.objects()) n += o->name == "SmokePuff";
        return n;
    }
    engine::Runtime runtime;
};

TEST_F(ParticleShotTest, ABurstGoesBackToItsPoolOnceItAndItsChildrenHaveBurntOut) {
    SmokePuff& puff = SmokePuff::Get();
    EXPECT_TRUE(puff.gameObject().activeSelf());
    EXPECT_TRUE(SmokePuff::Pool().empty());
    // The parent's particles die after 0.1 s; the child's keep it going.
    for (int k = 0; k < 12; ++k) runtime.Tick(FRAME);
    EXPECT_FALSE(puff.system->IsAlive(false));
    EXPECT_TRUE(puff.gameObject().activeSelf());
    // Child gone by 0.5 s: back in the pool within one frame.
    for (int k = 0; k < 20 && puff.system->IsAlive(true); ++k) runtime.Tick(FRAME);
    ASSERT_FALSE(puff.system->IsAlive(true));
    runtime.Tick(FRAME);
    EXPECT_FALSE(puff.gameObject().activeSelf());
    ASSERT_EQ(SmokePuff::Pool().size(), 1u);
    // The next burst reuses it, started from the beginning.
    SmokePuff& again = SmokePuff::Get();
    EXPECT_EQ(&again, &puff);
    EXPECT_EQ(Made(), 1);
    EXPECT_TRUE(again.gameObject().activeSelf());
    EXPECT_TRUE(again.system->isPlaying());
}

TEST_F(ParticleShotTest, BurstsStillBurningAreNotHandedOutTwice) {
    SmokePuff& a = SmokePuff::Get();
    SmokePuff& b = SmokePuff::Get();
    EXPECT_NE(&a, &b);
    EXPECT_EQ(Made(), 2);
}

}  // namespace
