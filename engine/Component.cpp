/*
 * Forwards a component's requests to its owner object and to the current Runtime, which receives
 * delayed calls and routines together with the component they belong to.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::tag() const { return owner_->tag(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an owner or a Runtime only the flag changes.
    if (owner_ && Runtime::Exists()) Runtime::Current().UpdateComponentState(this);
}

bool Component::isActiveAndEnabled() const {
    // Also false before creation and after destruction, whatever the enabled flag says.
    return enabled_ && created_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

DelayedCallId Component::Delay(float seconds, std::function<void()> call) {
    return Runtime::Current().Delay(this, seconds, std::move(call));
}
// Only the id is passed on, not which component asks.
void Component::CancelDelayed(DelayedCallId id) { Runtime::Current().CancelDelayed(id); }
void Component::CancelAllDelayed() { Runtime::Current().CancelDelayedOf(this); }
bool Component::IsDelayed(DelayedCallId id) const { return Runtime::Current().IsDelayed(id); }
void Component::StartRoutine(Routine routine) { Runtime::Current().StartRoutine(this, std::move(routine)); }
void Component::StopAllRoutines() { Runtime::Current().StopRoutinesOf(this); }

}  // namespace engine
