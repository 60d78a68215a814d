// The game's own shader "Dissolve", read by the engine's renderer at start.
// The renderer puts the GLSL version line and its effect helpers before this
// text (RegionSize, RegionTexel, RegionSample, Hash, Noise, Fbm, Straight;
// the inputs v_Uv, v_Color, v_Region, _MainTex and the output o_Color).

// Burns the picture away along a noise front with a glowing edge.
// 0 leaves it whole, 1 leaves nothing.
// plain while _DissolveRate is 0
uniform float _DissolveRate;
const float EDGE = 0.1;
void main() {
    vec4 base = Straight(texture(_MainTex, v_Uv)) * v_Color;
    float rate = clamp(_DissolveRate, 0.0, 1.0);
    vec2 texel = RegionTexel(v_Uv);
    float n = clamp((Fbm(texel / max(RegionSize().y / 9.0, 4.0)) - 0.15) / 0.7, 0.0, 1.0);
    // The front starts just below every noise value and ends above them all.
    float front = rate * (1.0 + EDGE) - EDGE;
    if (rate >= 1.0 || n < front) discard;
    float edge = (1.0 - smoothstep(front, front + EDGE, n)) * step(0.0001, rate);
    vec3 glow = mix(vec3(1.0, 0.3, 0.02), vec3(1.0, 0.85, 0.35), edge * edge);
    vec3 rgb = mix(base.rgb, glow * 1.2, edge);
    o_Color = vec4(min(rgb, vec3(1.0)) * base.a, base.a);
}
