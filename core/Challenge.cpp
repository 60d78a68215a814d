#include "core/Challenge.h"

#include "core/App.h"
#include "engine/Time.h"
#include "engine/physics/PhysicsWorld.h"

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

bool Challenge::CannotWinCondition(int swishes, int notSwishes) const {
    if (testCondition == Condition::Equal && swishAmount < swishes) return true;
    return (GetHoopCount() - swishAmount) < notSwishes;
}

void Challenge::TriggerAbstractHoop(const AbstractHoop* hoop) {
    if (!hoop) return;
    for (const auto& t : hoop->GetTriggers()) {
        if (t.name == "gravity") {
            gravity = t.value;
            engine::PhysicsWorld::Current().SetGravity({0, t.value});
        } else if (t.name == "flapForce") {
            flapForce = t.value;
        } else if (t.name == "scrollSpeed") {
            scrollSpeed = t.value;
        } else if (t.name == "timeScale") {
            timeScale = t.value;
            if (App::GetState() == App::State::Playing) engine::Time::SetTimeScale(t.value);
        }
    }
}

void Challenge::Complete() {
    if (playingMirrored) mirrorComplete = true;
    else complete = true;
}
