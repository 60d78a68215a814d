#pragma once
#include "engine/anim/ObjectAnimation.h"
#include "run/Hoop.h"

// A challenge hoop that plays its own animation while in use.
class WTFHoop : public Hoop<WTFHoop> {
public:
    engine::ObjectAnimation* anim = nullptr;

    void OnCreate() override;
    float GetMaxHeight() const override { return 0; }
    float GetNextMaxHeight(const IHoop*) const override { return 9; }

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};
