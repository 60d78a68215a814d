#include "engine/ui/UiGroup.h"

#include "engine/GameObject.h"

namespace engine {

UiGroupState UiGroupState::Inside(const UiGroup& group) const {
    if (group.ignoreParentGroups) return {group.alpha, group.interactable, group.blocksRaycasts};
    return {alpha * group.alpha, interactable && group.interactable, blocksRaycasts && group.blocksRaycasts};
}

void UiGroup::SetShown(bool shown) {
    alpha = shown ? 1.0f : 0.0f;
    interactable = shown;
    blocksRaycasts = shown;
}

UiGroupState UiGroup::StateOf(const GameObject& object) {
    // The state around this object first, then its own groups on top.
    UiGroupState state;
    if (object.parent()) state = StateOf(*object.parent());
    for (auto& c : object.components()) {
        auto* g = dynamic_cast<const UiGroup*>(c.get());
        if (g && g->enabled()) state = state.Inside(*g);
    }
    return state;
}

}  // namespace engine
