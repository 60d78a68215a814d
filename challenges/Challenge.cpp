/*
 * Holds a level's tuning values and hoop list, and tells when its swish rule is out of reach.
 */
#include "challenges/Challenge.h"

void Challenge::Reset() {
    flapForce = defaultFlapForce;
    scrollSpeed = defaultScrollSpeed;
    gravity = defaultGravity;
    timeScale = defaultTimeScale;
}

void Challenge::AddHoop(AbstractHoop hoop) {
    if (!abstractHoops) abstractHoops = std::make_unique<std::deque<AbstractHoop>>();
    abstractHoops->push_back(std::move(hoop));
}

const std::deque<AbstractHoop>& Challenge::hoops() const {
    static const std::deque<AbstractHoop> none;
    return abstractHoops ? *abstractHoops : none;
}

int Challenge::GetHoopCount() const { return abstractHoops ? int(abstractHoops->size()) : 0; }

// With 10 hoops and a swishAmount of 3, seven non-swishes are allowed; the eighth gives 7 < 8 and
// returns true.
bool Challenge::CannotWinCondition(int swishes, int notSwishes) const {
    if (testCondition == Condition::Equal && swishAmount < swishes) return true;
    return (GetHoopCount() - swishAmount) < notSwishes;
}
