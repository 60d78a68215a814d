#pragma once
#include "core/Singleton.h"

namespace engine { class PixelateFilter; }

// The coarse-cell screen of challenges that ask for it, decided anew at
// every new game. The filter sits on the camera's object.
class Pixelization : public Singleton<Pixelization> {
public:
    engine::PixelateFilter* filter = nullptr;  // set by the scene

    void OnCreate() override;
    bool IsOn() const;

protected:
    void OnNewGame(Challenge* challenge) override;

private:
    void SetOn(bool on);
};
