#pragma once

namespace engine::gl {

// GLSL ES 3.00 sources, without the #version line (the program adds the one
// that suits the context). Vertex inputs: 0 position, 1 uv, 2 colour,
// 3 the uv rectangle of the picture the quad shows.
// Textures are premultiplied by their alpha; vertex colours are straight.
struct ShaderSource {
    const char* name;
    const char* vertex;
    const char* fragmentPrelude;  // shared helpers put before the fragment body
    const char* fragment;
};

// The engine's own: "Sprite", "Particle", "Pixelate", "Negative".
const ShaderSource* FindShaderSource(const char* name);
// An effect shader drawn on sprites (a game's, read from its resources): the
// quad vertex shader, the shared effect helpers, then `fragment`.
ShaderSource EffectShaderSource(const char* name, const char* fragment);

}  // namespace engine::gl
