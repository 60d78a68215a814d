#pragma once
#include "core/Singleton.h"
#include "engine/Math.h"

// The colour of the fever flame. For now one fixed colour; the skins give
// each flame its own later.
class Fever : public Singleton<Fever> {
public:
    engine::Color color{1.0f, 0.55f, 0.1f, 1.0f};
    engine::Color GetColor() const { return color; }
};
