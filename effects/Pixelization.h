#pragma once
#include "core/Singleton.h"

namespace engine { class PixelateFilter; }

// The coarse-cell screen of challenges that ask for it, decided anew at
// every new game. Sits on the camera's object, beside its filter.
class Pixelization : public Singleton<Pixelization> {
public:
    void OnCreate() override;
    bool IsOn() const;

protected:
    void OnNewGame(Challenge* challenge) override;

private:
    void SetOn(bool on);
    engine::PixelateFilter* filter = nullptr;
};
