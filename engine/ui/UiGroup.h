#pragma once
#include <array>
#include <cstdint>

#include "engine/Component.h"
#include "engine/DrawnValue.h"

namespace engine {

class GameObject;
class UiGroup;

// What the groups above a widget allow, all taken together.
struct UiGroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // The state inside `group`, given the state around it; `groupAlpha` in
    // place of the group's own (its alpha as a frame draws it).
    UiGroupState Inside(const UiGroup& group) const;
    UiGroupState Inside(const UiGroup& group, float groupAlpha) const;
};

// An interface group: settings for the whole subtree below its object.
//   - alpha: opacity of everything drawn under it; nested groups multiply;
//   - interactable (accepts input): when off, controls under it ignore presses
//     (they still catch them, so nothing behind reacts either);
//   - blocksRaycasts (catches touches): when off, hit testing looks through
//     the whole subtree as if it were not there;
//   - ignoreParentGroups: the groups above this one no longer apply.
// A disabled group component has no effect.
class UiGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Shown: opaque, accepts input, catches touches. Hidden: the opposite.
    void SetShown(bool shown);

    // `alpha` as the frame being drawn shows it: a fade is drawn between its
    // last two steps (see DrawnValue). For the picture only.
    float DrawnAlpha() const;

    // The combined state of every group at or above `object`.
    static UiGroupState StateOf(const GameObject& object);

private:
    DrawnValue<float> drawnAlpha_;
};

// The groups at or above one object, found once and kept until an object
// anywhere changes parent, gains a component or is destroyed; their settings
// are read afresh at every call. For a control asking every frame.
class UiGroupsAbove {
public:
    UiGroupState StateOf(const GameObject& object);

private:
    static constexpr size_t MAX_KEPT = 8;  // deeper nestings are walked each time
    uint64_t version_ = ~uint64_t(0);
    const GameObject* object_ = nullptr;
    std::array<const UiGroup*, MAX_KEPT> groups_{};  // outermost first
    size_t count_ = 0;
    bool tooMany_ = false;
};

}  // namespace engine
