#pragma once
#include <string>

#include "engine/Math.h"
#include "engine/render/Sprite.h"

// The game's pictures: read once per program from resources/art and
// registered as textures for each run of the engine, each drawn when first
// needed.
namespace art {

// Reads the art (the first time) and registers every picture as a texture.
void RegisterTextures();
// Whether pictures are read from and kept in the user's cache folder
// (engine::PictureCache) instead of always being rasterised; off until set.
// A window keeps them: a start then reads what it would draw.
void KeepDrawingsOnDisk(bool keep);
// The picture `name` as a sprite `worldWidth` units wide.
engine::Sprite SpriteOf(const std::string& name, float worldWidth, engine::Vec2 pivot = {0.5f, 0.5f});

}  // namespace art
