#pragma once
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/image/Image.h"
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
// Registers a picture the program draws itself (a panel, a disc): drawn
// when first needed, and kept on disk with the recipes' drawings, under the
// same key, which changes with the program that draws it.
engine::TextureId AddKeptDrawing(const std::string& name, int width, int height, std::function<engine::Image()> draw);
// Reads the recipes and finds their kept drawings on a worker (while the
// window opens, say); RegisterTextures waits for it, and reports any error
// as it would have. FinishReadingAhead waits for it too.
void StartReadingAhead();
void FinishReadingAhead();
// The pictures drawn so far are the ones the next start reads ahead, from
// the drawings kept on disk, while its window opens. Called once the first
// frame is out; the pictures read ahead for it and not asked for are let go.
void FirstFrameShown();
// The picture `name` as a sprite `worldWidth` units wide.
engine::Sprite SpriteOf(const std::string& name, float worldWidth, engine::Vec2 pivot = {0.5f, 0.5f});

}  // namespace art
