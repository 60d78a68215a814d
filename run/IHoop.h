#pragma once
#include "engine/Math.h"
#include "run/HoopKinds.h"

class AbstractHoop;
namespace engine { class Transform; }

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
    // Where the ring stands now, for whoever reads it with its kind's ring
    // geometry (the bot): the rims' and the pass area's frames, in which the
    // geometry's sizes apply, the miss area's, and for a sliding ring its
    // slider and its place and speed along the rail (turning back past ±bound).
    struct Pose {
        const engine::Transform* rims[2] = {nullptr, nullptr};
        const engine::Transform* passArea = nullptr;
        const engine::Transform* missArea = nullptr;
        const engine::Transform* slider = nullptr;
        float parameter = 0, factor = 0, bound = 0;
    };
    virtual Pose GetPose() const = 0;
    virtual void Activate() = 0;
    virtual void Pass(int swish) = 0;
    virtual void SetFromAbstract(const AbstractHoop& abstractHoop) = 0;
};
