#pragma once
#include "engine/Math.h"

class AbstractHoop;

// What the spawner and the ball need of every kind of hoop.
class IHoop {
public:
    virtual ~IHoop() = default;
    virtual void Disable() = 0;
    virtual void SetPosition(engine::Vec3 position) = 0;
    virtual float GetX() const = 0;
    virtual void SetNext(IHoop* hoop) = 0;
    virtual IHoop* GetNext() const = 0;
    virtual float GetMaxHeight() const = 0;
    virtual float GetNextMaxHeight(const IHoop* next) const = 0;
    virtual void Activate() = 0;
    virtual void Pass(int swish) = 0;
    virtual void SetFromAbstract(const AbstractHoop& abstractHoop) = 0;
};
