#pragma once
#include "core/Singleton.h"

namespace engine {
class Camera;
class NegativeFilter;
}  // namespace engine

// The inverted-colour screen, switched only from the debug page. While on,
// the interface is drawn through the camera too, so it inverts with the world.
class Negative : public Singleton<Negative> {
public:
    engine::NegativeFilter* filter = nullptr;  // set by the scene, on the camera's object
    engine::Camera* camera = nullptr;

    void OnCreate() override;
    void Switch(bool on);
    bool IsOn() const;
};
