/*
 * Turns the lateral hoop's rail and ties the WTF hoop's child animation to being enabled and
 * disabled.
 */
#include "run/LateralHoop.h"
#include "run/StaticHoop.h"
#include "run/VerticalHoop.h"
#include "run/WTFHoop.h"

void LateralHoop::SetRandom() {
    MovingHoop::SetRandom();
    // The base call settles the tilt this angle is taken from.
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
