#pragma once
#include "engine/anim/ObjectAnimation.h"
#include "run/Hoop.h"

// A challenge hoop that plays its own animation while in use.
class WTFHoop : public Hoop<WTFHoop> {
public:
    static constexpr HoopKind::Id KIND = HoopKind::Wtf;
    engine::ObjectAnimation* anim = nullptr;

    void OnCreate() override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};
