/*
 * Holds the GLSL text of the built-in shaders and the shared part of the effect shaders.
 * FindShaderSource looks up a built-in one by name, while EffectShaderSource joins an effect's own
 * fragment to the quad vertex shader and the common helpers. None of the texts has a version line,
 * since GlProgram::Build puts one in front. Colours leave the built-in shaders with their alpha
 * multiplied in.
 */
#include "engine/render/gl/ShaderSources.h"

#include <cstring>

namespace engine::gl {
namespace {

// Divides by w itself and passes on w = 1, so (4, 2) with w = 2 lands at (2, 1), and texture
// coordinates and colour run evenly across the screen without perspective correction.
const char* QUAD_VERTEX = R"(
layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec4 a_Region;
uniform mat4 u_Matrix;
out vec2 v_Uv;
out vec4 v_Color;
flat out vec4 v_Region;
void main() {
    v_Uv = a_Uv;
    v_Color = a_Color;
    v_Region = a_Region;
    vec4 p = u_Matrix * vec4(a_Position, 0.0, 1.0);
    gl_Position = vec4(p.xy / p.w, 0.0, 1.0);
}
)";

// One triangle that covers the whole target; no vertex buffer needed.
const char* FULLSCREEN_VERTEX = R"(
out vec2 v_Uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_Uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The texel comes premultiplied from GlTextureCache but the quad's colour is straight, so its
// alpha is multiplied in here: half-clear red (1, 0, 0, 0.5) on a white texel gives (0.5, 0, 0,
// 0.5).
const char* SPRITE_FRAGMENT = R"(
in vec2 v_Uv;
in vec4 v_Color;
uniform sampler2D _MainTex;
out vec4 o_Color;
void main() {
    o_Color = texture(_MainTex, v_Uv) * vec4(v_Color.rgb * v_Color.a, v_Color.a);
}
)";

// A glyph atlas holds coverage in its one channel; the quad's colour is
// premultiplied by it, as a picture's would be by its alpha.
const char* TEXT_FRAGMENT = R"(
in vec2 v_Uv;
in vec4 v_Color;
uniform sampler2D _MainTex;
out vec4 o_Color;
void main() {
    o_Color = texture(_MainTex, v_Uv).r * vec4(v_Color.rgb * v_Color.a, v_Color.a);
}
)";

// Put before every effect shader: value noise and straight colour.
const char* EFFECT_COMMON = R"(
in vec2 v_Uv;
in vec4 v_Color;
flat in vec4 v_Region;  // the picture's rectangle in the texture: u0, v0, u1, v1
uniform sampler2D _MainTex;
out vec4 o_Color;
// The picture's size in texels, and a point of it in texels from its corner,
// so effects look the same wherever the picture sits in an atlas.
vec2 RegionSize() { return abs(v_Region.zw - v_Region.xy) * vec2(textureSize(_MainTex, 0)); }
vec2 RegionTexel(vec2 uv) { return (uv - min(v_Region.xy, v_Region.zw)) * vec2(textureSize(_MainTex, 0)); }
// Samples inside the picture only; outside it counts as clear.
vec4 RegionSample(vec2 uv) {
    vec2 lo = min(v_Region.xy, v_Region.zw), hi = max(v_Region.xy, v_Region.zw);
    if (any(lessThan(uv, lo)) || any(greaterThan(uv, hi))) return vec4(0.0);
    return texture(_MainTex, uv);
}
float Hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}
float Noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x),
               mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), u.x), u.y);
}
float Fbm(vec2 p) {
    float v = 0.0;
    float a = 0.5;
    for (int i = 0; i < 4; ++i) {
        v += a * Noise(p);
        p = p * 2.03 + vec2(17.1, 9.2);
        a *= 0.5;
    }
    return v / 0.9375;
}
vec4 Straight(vec4 t) {
    return t.a > 0.0 ? vec4(t.rgb / t.a, t.a) : vec4(0.0);
}
)";



// The picture is either the frame itself, sampled at each cell's centre, or
// already one pixel a cell (u_FromCells), spread over the cell's pixels.
const char* PIXELATE_FRAGMENT = R"(
uniform sampler2D _MainTex;
uniform float _CellSize;
uniform int u_FromCells;
out vec4 o_Color;
void main() {
    ivec2 size = textureSize(_MainTex, 0);
    float cell = max(_CellSize, 1.0);
    vec2 index = floor(gl_FragCoord.xy / cell);
    ivec2 at = u_FromCells == 1 ? ivec2(index) : ivec2((index + 0.5) * cell);
    o_Color = texelFetch(_MainTex, clamp(at, ivec2(0), size - 1), 0);
}
)";

// Reads the texel at the pixel's own position, so picture and target must match in size.
// Premultiplied half-clear red (0.5, 0, 0, 0.5) becomes (0, 0.5, 0.5, 0.5), half-clear cyan.
const char* NEGATIVE_FRAGMENT = R"(
uniform sampler2D _MainTex;
out vec4 o_Color;
void main() {
    vec4 t = texelFetch(_MainTex, ivec2(gl_FragCoord.xy), 0);
    o_Color = vec4(t.a - t.rgb, t.a);  // 1 - colour, premultiplied
}
)";

// These fragments declare _MainTex and o_Color themselves, so EFFECT_COMMON is not put with them.
// The full-screen ones are drawn as three vertices: IDs 0, 1 and 2 land at (-1, -1), (3, -1) and
// (-1, 3), a triangle that contains the whole target.
const ShaderSource SOURCES[] = {
    {"Sprite", QUAD_VERTEX, "", SPRITE_FRAGMENT},
    {"Particle", QUAD_VERTEX, "", SPRITE_FRAGMENT},
    {"Text", QUAD_VERTEX, "", TEXT_FRAGMENT},
    {"Pixelate", FULLSCREEN_VERTEX, "", PIXELATE_FRAGMENT},
    {"Negative", FULLSCREEN_VERTEX, "", NEGATIVE_FRAGMENT},
};

}  // namespace

// The fragment can use the helpers and inputs of EFFECT_COMMON and must not declare them again.
// The result is not entered in SOURCES, so FindShaderSource does not know it.
ShaderSource EffectShaderSource(const char* name, const char* fragment) {
    return {name, QUAD_VERTEX, EFFECT_COMMON, fragment};
}

// Matches the exact name, case included, and name must not be null. The pointer leads into a
// static table, so it stays valid and is not to be freed.
const ShaderSource* FindShaderSource(const char* name) {
    for (auto& s : SOURCES)
        if (std::strcmp(s.name, name) == 0) return &s;
    return nullptr;
}

}  // namespace engine::gl
