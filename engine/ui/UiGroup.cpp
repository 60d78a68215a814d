/*
 * Folds the settings of nested groups into one state, from the outermost inwards, since a group
 * that ignores its parents discards what was gathered before it. One route recurses through the
 * parents at every call; the other keeps the group pointers found for one object and falls back to
 * that recursion when there are too many.
 */
#include "engine/ui/UiGroup.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine {

UiGroupState UiGroupState::Inside(const UiGroup& group) const { return Inside(group, group.alpha); }

UiGroupState UiGroupState::Inside(const UiGroup& group, float groupAlpha) const {
    // With 0.5 around it, a group of alpha 0.5 gives 0.25, or 0.5 if it ignores its parents.
    if (group.ignoreParentGroups) return {groupAlpha, group.interactable, group.blocksRaycasts};
    return {alpha * groupAlpha, interactable && group.interactable, blocksRaycasts && group.blocksRaycasts};
}

float UiGroup::DrawnAlpha() const {
    float from = 0, t = 0;
    if (!drawnAlpha_.Between(alpha, true, from, t)) return alpha;
    return from + (alpha - from) * t;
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

UiGroupState UiGroupsAbove::StateOf(const GameObject& object) {
    // Enabled flags are not part of this key, so disabled groups are kept too and tested at each
    // call.
    if (version_ != GameObject::shapeVersion() || object_ != &object) {
        version_ = GameObject::shapeVersion();
        object_ = &object;
        count_ = 0;
        tooMany_ = false;
        // Innermost first while walking up, turned round afterwards.
        for (const GameObject* o = &object; o && !tooMany_; o = o->parent()) {
            const auto& components = o->components();
            // Walked backwards so that the final reversal also restores component order within
            // each object.
            for (auto c = components.rbegin(); c != components.rend(); ++c) {
                auto* g = dynamic_cast<const UiGroup*>(c->get());
                if (!g) continue;
                if (count_ == MAX_KEPT) { tooMany_ = true; break; }
                groups_[count_++] = g;
            }
        }
        std::reverse(groups_.begin(), groups_.begin() + long(count_));
    }
    if (tooMany_) return UiGroup::StateOf(object);
    UiGroupState state;
    for (size_t k = 0; k < count_; ++k)
        if (groups_[k]->enabled()) state = state.Inside(*groups_[k]);
    return state;
}

}  // namespace engine
