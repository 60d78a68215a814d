#pragma once

#include <vector>

struct SkinEntry;
namespace engine { class GameObject; }

// The interface of the game scene: one canvas holding every page, from
// back to front.
engine::GameObject& BuildInterface(const std::vector<SkinEntry>& skins);
