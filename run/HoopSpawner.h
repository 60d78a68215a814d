#pragma once
#include "engine/RingQueue.h"

#include "core/Singleton.h"
#include "engine/Math.h"
#include "run/IHoop.h"

// Lays out the hoops of a run and knows which one the ball must pass next.
// Its own position is the cursor: where the last hoop was placed.
class HoopSpawner : public Singleton<HoopSpawner> {
public:
    static constexpr float SPAWN_DISTANCE = 9;

    IHoop* GetCurrentHoop() const { return currentHoop; }
    // Hoops chained in this run: the progress the difficulty table follows.
    static int GetHoopsSpawned() { return i ? i->hoopsSpawned : 0; }
    const engine::RingQueue<IHoop*>& Hoops() const { return hoops; }

    void OnUpdate() override;

protected:
    void OnNewGame(Challenge* challenge) override;
    void OnPassHoop(int32_t swish) override;

private:
    void SpawnStartHoops();
    void SpawnHoop();
    static IHoop* SampleHoop();
    engine::Vec3 NextPosition(const IHoop* lastHoop, const IHoop* nextHoop) const;
    void ChainHoop(IHoop* hoop);
    void SpawnChallengeHoops();

    // The hoops of the run; room for a long run is made at its start, so
    // spawning a hoop allocates nothing. Past that room the oldest passed
    // hoops make way.
    static constexpr size_t RUN_HOOPS_RESERVED = 4096;
    engine::RingQueue<IHoop*> hoops;
    size_t passedInList = 0;  // hoops at the front of the list already passed
    // Hoops of one kind an endless run can show at once (ahead, in view and
    // fading out behind), made when a run starts.
    static constexpr size_t HOOPS_OF_A_KIND_AT_ONCE = 6;
    IHoop* currentHoop = nullptr;
    IHoop* latestHoop = nullptr;
    int hoopsSpawned = 0;
    Challenge* currentChallenge = nullptr;
};
