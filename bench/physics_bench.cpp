// Cost of one physics frame of a run: a ball that never sleeps, ten hoops
// (two rims, a pass area and a miss area each), three of them sliding every
// frame the way moving hoops do. Also counts heap allocations per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

using namespace engine;

// Counts what the ball hears, so the benchmark is known to exercise reports.
struct ReportCounter : Component {
    long reports = 0;
    void OnCollisionEnter(const Collision2D&) override { ++reports; }
    void OnCollisionExit(const Collision2D&) override { ++reports; }
    void OnTriggerEnter(Collider2D&) override { ++reports; }
    void OnTriggerExit(Collider2D&) override { ++reports; }
};

GameObject* MakeHoop(float x, float y) {
    GameObject* hoop = GameObject::Create("Hoop");
    hoop->transform().localPosition = {x, y, 0};
    hoop->transform().localScale = {1.2f, 1, 1};
    for (float side : {-1.0f, 1.0f}) {
        GameObject* rim = GameObject::Create("Rim", hoop);
        rim->SetTag("Hoop");
        rim->transform().localPosition = {side * 1.1f, 0, 0};
        rim->AddComponent<CircleCollider2D>().radius = 0.15f;
    }
    GameObject* point = GameObject::Create("Point", hoop);
    point->SetTag("Point");
    auto& area = point->AddComponent<BoxCollider2D>();
    area.size = {2.0f, 0.4f};
    area.isTrigger = true;
    GameObject* fail = GameObject::Create("Fail", hoop);
    fail->SetTag("Fail");
    fail->transform().localPosition = {4, 0, 0};
    auto& miss = fail->AddComponent<BoxCollider2D>();
    miss.size = {1, 20};
    miss.isTrigger = true;
    return hoop;
}

void BM_PhysicsFrameBallAndTenHoops(benchmark::State& state) {
    Runtime runtime;
    const float dt = 1.0f / 60.0f;
    GameObject* ground = GameObject::Create("Ground");
    ground->SetTag("Ground");
    ground->transform().localPosition = {0, -10, 0};
    ground->AddComponent<BoxCollider2D>().size = {1000, 1};

    GameObject* ball = GameObject::Create("Ball");
    auto& body = ball->AddComponent<Rigidbody2D>();
    body.SetAllowSleep(false);
    auto& shape = ball->AddComponent<CircleCollider2D>();
    shape.radius = 0.5f;
    shape.bounciness = 0.4f;
    auto& heard = ball->AddComponent<ReportCounter>();

    std::vector<GameObject*> hoops;
    for (int i = 0; i < 10; ++i) hoops.push_back(MakeHoop(4.0f + 7.0f * i, -2.0f + float(i % 3)));

    long frame = 0;
    auto play = [&] {
        ++frame;
        // Moving hoops slide every frame; the ball flaps whenever it sinks low and is
        // sent back to the start when it leaves the course.
        for (int i = 0; i < 3; ++i)
            hoops[size_t(i) * 3]->transform().localPosition.y = -2.0f + 2.0f * std::sin(float(frame) * 0.05f + float(i));
        if (ball->transform().localPosition.y < -1.5f && body.velocity().y < 0) body.SetVelocity({4, 6});
        if (ball->transform().localPosition.x > 75) ball->transform().localPosition = {0, 0, 0};
        runtime.Tick(dt);
    };
    for (int i = 0; i < 600; ++i) play();  // warm up pools and contacts

    long allocationsBefore = bench::Allocations();
    long reportsBefore = heard.reports;
    long frames = 0;
    for (auto _ : state) {
        play();
        ++frames;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(double(bench::Allocations() - allocationsBefore) / double(frames ? frames : 1));
    state.counters["reports/frame"] = benchmark::Counter(double(heard.reports - reportsBefore) / double(frames ? frames : 1));
    state.counters["bodies"] = double(PhysicsWorld::Current().bodyCount());
}
BENCHMARK(BM_PhysicsFrameBallAndTenHoops);

}  // namespace
