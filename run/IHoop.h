#pragma once
#include "engine/Math.h"
#include "run/HoopKinds.h"

class AbstractHoop;

// What the spawner and the ball need of every kind of hoop.
class IHoop {
public:
    virtual ~IHoop() = default;
    virtual void Disable() = 0;
    virtual void SetPosition(engine::Vec3 position) = 0;
    virtual engine::Vec3 GetPosition() const = 0;
    virtual float GetX() const = 0;
    virtual void SetNext(IHoop* hoop) = 0;
    virtual IHoop* GetNext() const = 0;
    virtual HoopKind::Id Kind() const = 0;
    // The endless layout's height limits, from the kinds table.
    float GetMaxHeight() const { return HoopKind::Of(Kind()).maxHeight; }
    float GetNextMaxHeight(const IHoop* next) const;
    virtual void Activate() = 0;
    virtual void Pass(int swish) = 0;
    virtual void SetFromAbstract(const AbstractHoop& abstractHoop) = 0;
};
