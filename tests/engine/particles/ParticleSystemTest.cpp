/*
 * Runs particle systems through a set number of 1/60 second frames and checks how many particles
 * they hold, where those are and what is drawn. Settings go in while the object is inactive and
 * activation wakes the system; after that, ticking the runtime or calling Emit adds particles and
 * age removes them. The expected counts follow from rate, duration and lifetime, so a test's frame
 * numbers must change together with its settings. Random numbers come from one shared generator,
 * seeded before a run so that results repeat.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderQueue.h"

using namespace engine;

namespace {

constexpr float DT = 1.0f / 60.0f;

// Each test gets a new fixture, and so its own runtime, and starts from the same random seed.
// Tests keep plain references to the systems they make and delete nothing themselves.
class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override { Random::Seed(7); }

    // Builds the system on an inactive object so the settings are in place
    // before it wakes up.
    ParticleSystem& Make(const std::function<void(ParticleSystem&)>& setup, GameObject* parent = nullptr,
                         int capacity = 100) {
        GameObject* o = GameObject::Create("particles", parent);
        o->SetActive(false);
        auto& ps = o->AddComponent<ParticleSystem>(capacity);
        setup(ps);
        o->SetActive(true);
        return ps;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Tick(DT);
    }

    Runtime runtime;
};

// Exact counts after one and two seconds show that fractions of a particle carry over between
// frames: 144 a second is 2.4 a frame, and dropping the rest would give 120. The lifetime of 10
// outlasts the run, and 400 places hold the largest count, 288.
TEST_F(ParticleSystemTest, RateEmitsThatManyParticlesASecond) {
    for (float rate : {7.0f, 10.0f, 25.0f, 60.0f, 144.0f}) {
        auto& ps = Make([&](ParticleSystem& s) {
            s.rateOverTime = rate;
            s.startLifetime = 10;
        }, nullptr, 400);
        Frames(60);
        EXPECT_EQ(ps.particleCount(), int(rate)) << "rate " << rate;
        Frames(60);
        EXPECT_EQ(ps.particleCount(), int(2 * rate)) << "rate " << rate;
        ps.gameObject().SetActive(false);
    }
}

TEST_F(ParticleSystemTest, BurstsFireOncePerCycle) {
    auto& once = Make([](ParticleSystem& s) {
        s.rateOverTime = 0;
        s.looping = false;
        s.duration = 0.5f;
        s.startLifetime = 10;
        s.bursts = {{0, 30}};
    });
    // Looping is left at its default, which this test needs to be on.
    auto& looping = Make([](ParticleSystem& s) {
        s.rateOverTime = 0;
        s.duration = 0.5f;
        s.startLifetime = 10;
        s.bursts = {{0, 30}, {0.25f, 5}};
    });
    Frames(1);
    EXPECT_EQ(once.particleCount(), 30);
    EXPECT_EQ(looping.particleCount(), 30);
    Frames(41);  // 0.7 s: the second cycle's first burst has fired, not its second
    EXPECT_EQ(once.particleCount(), 30);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_EQ(looping.particleCount(), 30 + 5 + 30);
    EXPECT_TRUE(looping.isPlaying());
}

TEST_F(ParticleSystemTest, EmitAddsParticlesEvenWhenStoppedAndThePoolCaps) {
    auto& ps = Make([](ParticleSystem& s) {
        s.playOnAwake = false;
        s.startLifetime = 10;
    }, nullptr, 5);
    EXPECT_FALSE(ps.isPlaying());
    ps.Emit(3);
    EXPECT_EQ(ps.particleCount(), 3);
    EXPECT_TRUE(ps.IsAlive());
    // 3 + 10 would be 13, but the count stops at the capacity of 5 given to Make.
    ps.Emit(10);
    EXPECT_EQ(ps.particleCount(), 5);
    Frames(10);
    EXPECT_EQ(ps.particleCount(), 5);  // not playing: nothing new
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
    auto& ps = Make([](ParticleSystem& s) {
        s.playOnAwake = false;
        s.startLifetime = FloatRange(0.4f, 0.6f);
    });
    ps.Emit(50);
    Frames(23);  // 0.383 s: all still alive
    EXPECT_EQ(ps.particleCount(), 50);
    Frames(6);   // 0.483 s: some of them gone
    EXPECT_GT(ps.particleCount(), 0);
    EXPECT_LT(ps.particleCount(), 50);
    // A particle leaves the list in the step in which its age reaches its lifetime, so a listed
    // one is strictly younger.
    for (const Particle& p : ps.particles()) EXPECT_LT(p.age, p.lifetime);
    Frames(8);   // 0.617 s: every one gone
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleSystemTest, StopEndsEmissionButLiveParticlesFinish) {
    auto& ps = Make([](ParticleSystem& s) {
        s.rateOverTime = 30;
        s.startLifetime = 1;
    });
    Frames(30);
    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    // This total counts births and does not drop with deaths, so it can show that nothing new came
    // while the live count falls.
    uint64_t emitted = ps.totalEmitted();
    int live = ps.particleCount();
    EXPECT_EQ(live, 15);
    Frames(40);  // 1.17 s: the oldest have died
    EXPECT_EQ(ps.totalEmitted(), emitted);
    EXPECT_TRUE(ps.IsAlive());
    EXPECT_GT(ps.particleCount(), 0);
    EXPECT_LT(ps.particleCount(), live);
    // 91 frames are 1.52 s; the last particle was born by 0.5 s and so is dead by 1.5 s.
    Frames(21);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleSystemTest, OneShotSystemDiesAfterItsDurationAndLastParticle) {
    auto& ps = Make([](ParticleSystem& s) {
        s.looping = false;
        s.duration = 0.5f;
        s.rateOverTime = 20;
        s.startLifetime = 0.25f;
    });
    Frames(29);
    EXPECT_TRUE(ps.isPlaying());
    Frames(2);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.IsAlive());
    // 20 a second for 0.5 s. The last of them is born close to the end, so it outlives the
    // emission but is gone by about 0.75 s, before the 0.78 s reached below.
    EXPECT_EQ(ps.totalEmitted(), 10u);
    Frames(16);
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleSystemTest, ChildrenPlayAndStopWithTheParentAndCountInIsAlive) {
    auto& parent = Make([](ParticleSystem& s) {
        s.playOnAwake = false;
        s.startLifetime = 0.5f;
    });
    auto& child = Make([](ParticleSystem& s) {
        s.playOnAwake = false;
        s.startLifetime = 2;
    }, &parent.gameObject());
    auto& grandchild = Make([](ParticleSystem& s) { s.playOnAwake = false; }, &child.gameObject());

    EXPECT_FALSE(parent.IsAlive());
    parent.Play();
    EXPECT_TRUE(parent.isPlaying());
    EXPECT_TRUE(child.isPlaying());
    EXPECT_TRUE(grandchild.isPlaying());
    Frames(30);
    parent.Stop();
    EXPECT_FALSE(child.isPlaying());
    EXPECT_FALSE(grandchild.isPlaying());
    Frames(40);  // the parent's own particles are gone, the child's live on
    EXPECT_FALSE(parent.IsAlive(false));
    EXPECT_TRUE(child.IsAlive(false));
    EXPECT_TRUE(parent.IsAlive());
    // An inactive child does not keep its parent alive.
    child.gameObject().SetActive(false);
    EXPECT_FALSE(parent.IsAlive());
    child.gameObject().SetActive(true);

    // Passing false keeps the call to this one system; the plain Play and Stop above reached the
    // grandchild as well.
    parent.Play(false);
    EXPECT_TRUE(parent.isPlaying());
    EXPECT_FALSE(child.isPlaying());
    child.Emit(4);
    parent.Clear();
    EXPECT_EQ(child.particleCount(), 0);
}

TEST_F(ParticleSystemTest, ReactivatingAPlayOnAwakeSystemStartsItOver) {
    auto& ps = Make([](ParticleSystem& s) {
        s.looping = false;
        s.duration = 0.2f;
        s.rateOverTime = 0;
        s.startLifetime = 0.2f;
        s.bursts = {{0, 12}};
    });
    Frames(30);
    EXPECT_FALSE(ps.IsAlive());
    ps.gameObject().SetActive(false);
    ps.gameObject().SetActive(true);
    // Alive before any particle exists, because playing is enough.
    EXPECT_TRUE(ps.IsAlive());
    Frames(1);
    EXPECT_EQ(ps.particleCount(), 12);
    // Switching off removes the live particles at once, without waiting for a frame.
    ps.gameObject().SetActive(false);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
}

// Plays 1.5 seconds from the given seed and returns where the live particles ended up. The runtime
// is local, so the positions are copied out before it goes. Cone, speed and lifetime are all
// random, so a number that did not come from the seeded generator would show in the result.
std::vector<Vec2> RunOnce(uint64_t seed) {
    Runtime runtime;
    Random::Seed(seed);
    GameObject* o = GameObject::Create("p");
    o->SetActive(false);
    auto& ps = o->AddComponent<ParticleSystem>(200);
    ps.shape = EmissionShape::Cone(30, 0.5f);
    ps.rateOverTime = 40;
    ps.bursts = {{0.1f, 10}};
    ps.startSpeed = FloatRange(2, 6);
    ps.startLifetime = FloatRange(0.5f, 1.5f);
    ps.startColor = ColorRange(Color{1, 0, 0, 1}, Color{0, 0, 1, 1});
    ps.gravityModifier = 0.5f;
    ps.simulationSpace = SimulationSpace::World;
    o->SetActive(true);
    std::vector<Vec2> positions;
    for (int i = 0; i < 90; ++i) {
        o->transform().localPosition.x += 0.05f;
        runtime.Tick(DT);
    }
    for (const Particle& p : ps.particles()) positions.push_back(p.position);
    return positions;
}

TEST(ParticleDeterminismTest, SameSeedSamePositions) {
    std::vector<Vec2> a = RunOnce(42), b = RunOnce(42), c = RunOnce(43);
    // Two empty lists would be equal too, hence this check. The run with another seed shows that
    // the seed matters at all.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ParticleSystemTest, GravityModifierPullsDown) {
    auto& ps = Make([](ParticleSystem& s) {
        s.playOnAwake = false;
        s.startSpeed = 0;
        s.startLifetime = 5;
        s.gravityModifier = 2;
    });
    ps.transform().localEulerAngles.z = 90;  // gravity stays world-down even in a turned local space
    ps.Emit(1);
    Frames(60);
    // Velocity is kept in the emitter's own space, here turned by 90 degrees, so it is brought to
    // world space before the comparison with 2 * 9.81 after one second.
    Vec2 v = ps.transform().WorldMatrix().ApplyVector(ps.particles()[0].velocity);
    EXPECT_NEAR(v.x, 0, 1e-3);
    EXPECT_NEAR(v.y, -2 * 9.81f, 1e-2);
    // Adding up 60 steps instead of integrating may be off by 19.62 / 120, about 0.16, which the
    // tolerance of 0.3 covers.
    Vec2 p = ps.WorldPosition(ps.particles()[0]);
    EXPECT_NEAR(p.y, -9.81f, 0.3f);  // about g t^2 / 2 with g doubled
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheEmitterWorldParticlesStayBehind) {
    auto setup = [](SimulationSpace space) {
        return [space](ParticleSystem& s) {
            s.playOnAwake = false;
            s.startSpeed = 0;
            s.startLifetime = 5;
            s.simulationSpace = space;
        };
    };
    auto& local = Make(setup(SimulationSpace::Local));
    auto& world = Make(setup(SimulationSpace::World));
    local.Emit(1);
    world.Emit(1);
    local.transform().localPosition = {3, 1, 0};
    world.transform().localPosition = {3, 1, 0};
    Frames(5);
    EXPECT_EQ(local.WorldPosition(local.particles()[0]), (Vec2{3, 1}));
    EXPECT_EQ(world.WorldPosition(world.particles()[0]), (Vec2{0, 0}));
}

TEST_F(ParticleSystemTest, AMovingWorldEmitterLaysItsParticlesAlongItsPath) {
    auto& ps = Make([](ParticleSystem& s) {
        s.rateOverTime = 600;  // ten a frame
        s.startSpeed = 0;
        s.startLifetime = 5;
        s.simulationSpace = SimulationSpace::World;
    });
    // Gives the emitter a last position at x 0 to start from; the particles born here are then
    // cleared away.
    Frames(1);
    ps.Clear();
    ps.transform().localPosition.x = 1;
    Frames(1);
    ASSERT_EQ(ps.particleCount(), 10);
    float lo = 2, hi = -1;
    for (const Particle& p : ps.particles()) {
        lo = std::min(lo, p.position.x);
        hi = std::max(hi, p.position.x);
    }
    // Ten births spread over the move put the earliest near x 0.1 and the last at 1. If all were
    // born at the end position, lo would be 1.
    EXPECT_LT(lo, 0.2f);
    EXPECT_NEAR(hi, 1, 1e-4);
}

TEST_F(ParticleSystemTest, ShapesPlaceAndAimTheParticles) {
    struct Case {
        EmissionShape shape;
        float maxDistance;      // from the emitter
        float maxAngleFromUp;   // degrees; 180: any direction
        bool outward;           // direction points away from the centre
    };
    for (Case c : {Case{EmissionShape::Point(), 0, 180, false}, Case{EmissionShape::Circle(2), 2, 180, true},
                   Case{EmissionShape::Cone(20, 0.5f), 0.5f, 20, false}}) {
        auto& ps = Make([&](ParticleSystem& s) {
            s.playOnAwake = false;
            s.shape = c.shape;
            s.startSpeed = 1;
            s.startLifetime = 5;
        }, nullptr, 200);
        // No frame follows, so these are the positions and velocities at birth. At speed 1 the
        // velocity is also the direction.
        ps.Emit(200);
        float widest = 0;
        for (const Particle& p : ps.particles()) {
            EXPECT_LE(p.position.Length(), c.maxDistance + 1e-4f);
            EXPECT_NEAR(p.velocity.Length(), 1, 1e-4);
            // The dot product with up is the cosine of the angle; rounding can take it just past
            // 1, where acos gives NaN, hence the clamp.
            float fromUp = std::acos(std::clamp(p.velocity.Dot({0, 1}), -1.0f, 1.0f)) * RAD2DEG;
            EXPECT_LE(fromUp, c.maxAngleFromUp + 1e-3f);
            widest = std::max(widest, fromUp);
            if (c.outward && p.position.Length() > 1e-3f) {
                EXPECT_GT(p.position.Dot(p.velocity), 0);
            }
        }
        // Among 200 particles some must come near the limit: beyond 16 degrees for the cone of 20,
        // beyond 144 for the two shapes that aim anywhere.
        EXPECT_GT(widest, c.maxAngleFromUp * 0.8f);  // the spread is actually used
        ps.gameObject().SetActive(false);
    }
}

TEST_F(ParticleSystemTest, PausedGameTimeFreezesParticles) {
    auto& ps = Make([](ParticleSystem& s) {
        s.rateOverTime = 30;
        s.startLifetime = 5;
    });
    Frames(10);
    std::vector<Particle> before = ps.particles();
    Time::SetTimeScale(0);
    Frames(30);
    ASSERT_EQ(ps.particleCount(), int(before.size()));
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(ps.particles()[i].position, before[i].position);
}

// Drawn between two steps of the game, at 120 or 144 Hz: every particle on
// its way from where it was at the step before to where it is, one born
// during the step only from its birth on, and nothing the game reads moved.
TEST_F(ParticleSystemTest, AFrameBetweenTwoStepsDrawsEachParticleOnItsWayBetweenThem) {
    struct Flier : Component {  // moves and turns its emitter during every step, as the ball does
        void OnUpdate() override {
            transform().localPosition += Vec3{0.15f, 0.04f, 0};
            transform().localEulerAngles.z += 4;
        }
    };
    // Step and Draw are called apart below, so that one step can be drawn at several alphas: 0 is
    // the step before, 1 the step just made.
    runtime.drawsBetweenSteps = true;
    const float alphas[] = {0, 0.2f, 0.4f, 0.6f, 0.8f, 1};
    for (SimulationSpace space : {SimulationSpace::World, SimulationSpace::Local}) {
        const bool world = space == SimulationSpace::World;
        SCOPED_TRACE(world ? "world space" : "local space");
        auto& ps = Make([&](ParticleSystem& s) {
            // 2.5 births a step, so each step adds at least two, and 33 steps stay far below the
            // 400 places.
            s.rateOverTime = 150;
            s.shape = EmissionShape::Circle(0.5f);
            s.startSpeed = FloatRange(1, 3);
            s.startLifetime = 10;  // none dies: a particle keeps its place in the list
            s.gravityModifier = world ? 1.0f : -2.5f;
            s.simulationSpace = space;
        }, nullptr, 400);
        ps.gameObject().AddComponent<Flier>();
        Frames(3);
        for (int step = 0; step < 30; ++step) {
            // Copied before and after the step. Index i is the same particle in both, as none dies
            // and new ones go to the end.
            const std::vector<Particle> before = ps.particles();
            runtime.Step(DT);
            const std::vector<Particle> after = ps.particles();
            ASSERT_GT(after.size(), before.size()) << "step " << step;
            std::vector<std::vector<Vec2>> drawn(before.size());
            size_t lastCount = 0;
            for (float alpha : alphas) {
                // If drawing took numbers from the shared generator, the course of the game would
                // depend on how often it is drawn.
                const uint64_t draws = Random::Draws();
                runtime.Draw(alpha);
                RenderQueue queue;
                queue.Collect();
                EXPECT_EQ(Random::Draws(), draws) << "drawing drew random numbers";
                // Those born during the step show up in birth order as the moment drawn passes their birth.
                EXPECT_GE(queue.world().size(), std::max(lastCount, before.size()));
                lastCount = queue.world().size();
                // The emitter is itself between two poses, so a local particle needs both: its
                // local position interpolated by alpha, then this drawn matrix instead of the one
                // at the step.
                const Affine2 emitter = ps.transform().DrawnWorldMatrix();
                for (size_t i = 0; i < before.size(); ++i) {
                    Vec2 at = ps.DrawnWorldPosition(after[i]);
                    Vec2 expected = Lerp(before[i].position, after[i].position, alpha);
                    if (!world) expected = emitter.Apply(expected);
                    EXPECT_NEAR(at.x, expected.x, 1e-4f) << "step " << step << ", particle " << i << ", alpha " << alpha;
                    EXPECT_NEAR(at.y, expected.y, 1e-4f) << "step " << step << ", particle " << i << ", alpha " << alpha;
                    // What is drawn is that particle's quad.
                    const Quad& q = queue.world()[i];
                    // Corners 0 and 2 are opposite, so their midpoint is the centre. Quad i
                    // belongs to particle i because no other system is drawing.
                    Vec2 centre = (q.corners[0] + q.corners[2]) * 0.5f;
                    EXPECT_NEAR(centre.x, at.x, 1e-4f);
                    EXPECT_NEAR(centre.y, at.y, 1e-4f);
                    drawn[i].push_back(at);
                }
            }
            EXPECT_EQ(lastCount, after.size()) << "a frame at the step draws every particle";
            for (size_t i = 0; i < before.size(); ++i) {
                std::vector<Vec2>& seen = drawn[i];
                EXPECT_EQ(seen.back(), ps.WorldPosition(after[i])) << "at the step it is drawn where it is";
                for (size_t k = 1; k < seen.size(); ++k)
                    EXPECT_NE(seen[k], seen[k - 1]) << "step " << step << ", particle " << i << ": two frames drew it alike";
            }
            // The simulation itself is where the step left it.
            for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(ps.particles()[i].position, after[i].position);
        }
        // Switched off before the second pass, whose quads would otherwise share the queue with
        // these and upset the indexing.
        ps.gameObject().SetActive(false);
    }
}

TEST_F(ParticleSystemTest, DrawsOneQuadPerLiveParticleWithItsLooks) {
    auto material = std::make_shared<Material>("Particle");
    auto& ps = Make([&](ParticleSystem& s) {
        s.playOnAwake = false;
        s.startSpeed = 0;
        s.startSize = 2;
        s.startLifetime = 1;
        s.startColor = Color{1, 0.5f, 0, 1};
        // Both are factors on the start values: at half life the width is 2 * 0.5 = 1 and alpha 1
        // * 0.5 = 0.5, while green stays 0.5 * 1.
        s.SetSizeOverLifetime(1, 0);
        s.SetColorOverLifetime(Color{1, 1, 1, 1}, Color{1, 1, 1, 0});
        s.sortingOrder = 7;
        s.material = material;
    });
    ps.transform().localPosition = {4, 5, 0};
    ps.Emit(3);
    Frames(30);  // half-way through life
    RenderQueue queue;
    queue.Collect();
    ASSERT_EQ(queue.world().size(), 3u);
    for (const Quad& q : queue.world()) {
        EXPECT_EQ(q.sortingOrder, 7);
        EXPECT_EQ(q.material, material.get());
        EXPECT_NEAR(q.color.a, 0.5f, 0.01f);
        EXPECT_FLOAT_EQ(q.color.g, 0.5f);
        float width = (q.corners[1] - q.corners[0]).Length();
        EXPECT_NEAR(width, 1, 0.02f);  // size 2 shrunk by half
        Vec2 centre = (q.corners[0] + q.corners[2]) * 0.5f;
        EXPECT_NEAR(centre.x, 4, 1e-4);
        EXPECT_NEAR(centre.y, 5, 1e-4);
    }
    ps.gameObject().SetActive(false);
    // Collect starts a new list, so the three old quads must not linger.
    queue.Collect();
    EXPECT_TRUE(queue.world().empty());
}

}  // namespace
