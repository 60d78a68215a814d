#include "run/LateralHoop.h"
#include "run/StaticHoop.h"
#include "run/VerticalHoop.h"
#include "run/WTFHoop.h"

namespace {
// The highest y a follower may take, above the previous hoop's own y.
float Cap(const IHoop* next, float lateral, float vertical, float other) {
    if (dynamic_cast<const LateralHoop*>(next)) return lateral;
    if (dynamic_cast<const VerticalHoop*>(next)) return vertical;
    return other;
}
}  // namespace

float StaticHoop::GetNextMaxHeight(const IHoop* next) const {
    return Hoop::GetNextMaxHeight(next) + Cap(next, 6, 5, 7);
}
float LateralHoop::GetNextMaxHeight(const IHoop* next) const {
    return Hoop::GetNextMaxHeight(next) + Cap(next, 5, 4, 6);
}
float VerticalHoop::GetNextMaxHeight(const IHoop* next) const {
    return Hoop::GetNextMaxHeight(next) + Cap(next, 5, 4, 6);
}

void LateralHoop::SetRandom() {
    MovingHoop::SetRandom();
    line->transform().SetRotationZ(hoop->transform().rotationZ() + 90);
}

void WTFHoop::OnCreate() {
    Hoop::OnCreate();
    anim = gameObject().GetComponentInChildren<engine::ObjectAnimation>();
}
void WTFHoop::OnEnabled() {
    Hoop::OnEnabled();
    if (anim) anim->Play();
}
void WTFHoop::OnDisabled() {
    Hoop::OnDisabled();
    if (anim) anim->Stop();
}
