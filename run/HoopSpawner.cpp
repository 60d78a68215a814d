/*
 * Places hoops along x and links them into a chain that is passed one by one. In an endless run
 * each update may add one sampled hoop; a challenge lays out its whole list at the start and adds
 * none later. Both ways move the spawner's own transform as the cursor and go through ChainHoop,
 * which keeps the links, the count and the list together.
 */
#include "run/HoopSpawner.h"

#include <algorithm>

#include "core/Challenge.h"
#include "engine/GameObject.h"
#include "run/RunRules.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "run/GameCamera.h"
#include "run/Parameters.h"
#include "run/HoopKinds.h"
#include "run/IHoop.h"

void HoopSpawner::OnNewGame(Challenge* challenge) {
    currentChallenge = challenge;
    hoopsSpawned = 0;
    auto& p = transform().localPosition;
    // With the cursor at -6, the first endless hoop lands at x = -6 + 9 = 3.
    transform().SetPosition({-6, 0, transform().position().z});
    (void)p;
    // The last run's hoops are disabled before new ones are taken, so their pools can hand them
    // out again.
    while (!hoops.empty()) {
        IHoop* h = hoops.front();
        hoops.pop_front();
        h->Disable();
    }
    latestHoop = nullptr;
    passedInList = 0;
    hoops.reserve(RUN_HOOPS_RESERVED);
    if (!currentChallenge) HoopKind::ReserveEach(HOOPS_OF_A_KIND_AT_ONCE);
    SpawnStartHoops();
}

void HoopSpawner::SpawnStartHoops() {
    if (currentChallenge) {
        SpawnChallengeHoops();
        return;
    }
    SpawnHoop();
    currentHoop = latestHoop;
    if (currentHoop) currentHoop->Activate();
}

void HoopSpawner::OnUpdate() {
    if (currentChallenge || !GameCamera::i) return;
    // The cursor stands at the newest hoop, so the next one is added once that hoop lies left of
    // the view's right edge.
    if (transform().position().x < GameCamera::i->GetUpperBound()) SpawnHoop();
}

void HoopSpawner::SpawnHoop() {
    IHoop* hoop = SampleHoop();
    engine::Vec3 at = NextPosition(latestHoop, hoop);
    transform().SetPosition(at);
    hoop->SetPosition(at);
    ChainHoop(hoop);
}

IHoop* HoopSpawner::SampleHoop() {
    float u = engine::Random::Value();
    // The second draw splits only the moving share: with p = 0.5 and q = 0.4, lateral comes up 20%
    // of the time, vertical 30% and static 50%.
    float p = Parameters::SampleParameter("Moving Hoop Probability");
    if (u < p) {
        float u2 = engine::Random::Value();
        float q = Parameters::SampleParameter("Lateral Hoop Probability");
        return &HoopKind::Of(u2 < q ? HoopKind::Lateral : HoopKind::Vertical).get();
    }
    return &HoopKind::Of(HoopKind::Static).get();
}

engine::Vec3 HoopSpawner::NextPosition(const IHoop* lastHoop, const IHoop* nextHoop) const {
    engine::Vec3 cursor = transform().position();
    float x = cursor.x + SPAWN_DISTANCE;
    float height = Parameters::SampleParameter("Hoop Height");
    float factor = nextHoop->GetMaxHeight();
    // A sampled height of 0.5 and a factor of 6.5 keep y within 3.25 of zero, on either side.
    float y = height * factor * engine::Random::Value();
    if (engine::Random::Value() < 0.5f) y = -y;
    // The cap limits only the climb, not the drop: after a static hoop at -4, a vertical one may
    // sit no higher than -4 + 5 = 1.
    if (lastHoop) y = std::min(y, lastHoop->GetNextMaxHeight(nextHoop));
    return {x, y, cursor.z};
}

void HoopSpawner::ChainHoop(IHoop* hoop) {
    ++hoopsSpawned;
    // The old tail must be linked before latestHoop is replaced, or the chain breaks and passing
    // it finds no successor.
    if (latestHoop) latestHoop->SetNext(hoop);
    latestHoop = hoop;
    // A run longer than the room made for it forgets its oldest passed hoop
    // (long since recycled) rather than growing the list in the middle of play.
    if (hoops.size() == hoops.capacity() && passedInList > 0) {
        hoops.pop_front();
        --passedInList;
    }
    hoops.push_back(hoop);
}

void HoopSpawner::OnPassHoop(int32_t swish) {
    if (!currentHoop) return;
    // Pass activates the following hoop itself, so this only moves the pointer on. After a
    // challenge's last hoop it becomes null and further passes are ignored.
    currentHoop->Pass(swish);
    currentHoop = currentHoop->GetNext();
    ++passedInList;
}

void HoopSpawner::SpawnChallengeHoops() {
    currentHoop = nullptr;
    for (const AbstractHoop& h : currentChallenge->hoops()) {
        engine::Vec3 cursor = transform().position();
        // Distances add up from entry to entry while heights are absolute: distances of 9 and 7
        // give x = 3 and x = 10.
        cursor = {cursor.x + h.distance, h.height, cursor.z};
        transform().SetPosition(cursor);
        // A kind no entry of the table names takes its place but is not laid
        // out; the level checks report it.
        const HoopKind* kind = HoopKind::Find(h.type);
        if (!kind) continue;
        IHoop* hoop = &kind->get();
        hoop->SetFromAbstract(h);
        hoop->SetPosition(cursor);
        ChainHoop(hoop);
        // The first hoop actually laid out becomes current, even if entries before it were
        // skipped.
        if (!currentHoop) {
            currentHoop = hoop;
            currentHoop->Activate();
        }
    }
    engine::Vec3 cursor = transform().position();
    // The finish distance counts from the last entry, and the finish keeps its own depth.
    cursor.x += currentChallenge->finishDistance;
    cursor.y = 0;
    transform().SetPosition(cursor);
    if (RunRules* rules = RunRules::Current()) {
        engine::Transform& finish = rules->FinishTransform();
        finish.SetPosition({cursor.x, 0, finish.position().z});
    }
}
