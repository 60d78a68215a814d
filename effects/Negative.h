#pragma once
#include "core/Singleton.h"

namespace engine {
class Camera;
class NegativeFilter;
}  // namespace engine

// The inverted-colour screen, switched only from the debug page. Sits on the
// camera's object, beside its filter. While on, the interface is drawn
// through the camera too, so it inverts with the world.
class Negative : public Singleton<Negative> {
public:
    void OnCreate() override;
    void Switch(bool on);
    bool IsOn() const;

private:
    engine::NegativeFilter* filter = nullptr;
    engine::Camera* camera = nullptr;
};
