#pragma once
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

// Named sprites (usually regions of an atlas texture), so content code can
// ask for "Ball" without knowing where the picture lives.
class Sprites {
public:
    static void Add(const Sprite& sprite);           // by sprite.name; replaces
    static const Sprite* Find(const std::string& name);
    // Throws std::out_of_range when no sprite bears the name.
    static const Sprite& Get(const std::string& name);
    static std::vector<std::string> Names();         // in name order
    static void Clear();                              // also run at Runtime shutdown
};

}  // namespace engine
