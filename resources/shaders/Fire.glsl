// The game's own shader "Fire", read by the engine's renderer at start.
// The renderer puts the GLSL version line and its effect helpers before this
// text (RegionSize, RegionTexel, RegionSample, Hash, Noise, Fbm, Straight;
// the inputs v_Uv, v_Color, v_Region, _MainTex and the output o_Color).

// Sets the picture on fire. _FireMode picks the look of the highlight:
// 0 a dark body with a bright rim of flame, 1 boosted colours with flame,
// 2 greyscale with a white-hot flame, 3 a cold blue flame.
// plain while _FireRate is 0
uniform float _FireRate;
uniform vec4 _FireColor;
uniform int _FireMode;
uniform float _Time;
float AlphaAt(vec2 uv) { return RegionSample(uv).a; }
void main() {
    vec4 base = Straight(texture(_MainTex, v_Uv));
    float rate = clamp(_FireRate, 0.0, 1.0);
    if (rate <= 0.0) {
        vec4 c = base * v_Color;
        o_Color = vec4(c.rgb * c.a, c.a);
        return;
    }
    vec2 px = 1.0 / vec2(textureSize(_MainTex, 0));
    vec2 texel = RegionTexel(v_Uv);
    // Inside near the outline: some neighbour a few texels away is clear.
    float r = max(2.0, RegionSize().y / 24.0);
    float inner = min(min(AlphaAt(v_Uv + vec2(r, 0.0) * px), AlphaAt(v_Uv - vec2(r, 0.0) * px)),
                      min(AlphaAt(v_Uv + vec2(0.0, r) * px), AlphaAt(v_Uv - vec2(0.0, r) * px)));
    // Outside near the outline: some neighbour is solid.
    float outer = max(max(AlphaAt(v_Uv + vec2(2.0 * r, 0.0) * px), AlphaAt(v_Uv - vec2(2.0 * r, 0.0) * px)),
                      max(AlphaAt(v_Uv + vec2(0.0, 2.0 * r) * px), AlphaAt(v_Uv - vec2(0.0, 2.0 * r) * px)));
    float rim = base.a * (1.0 - inner);
    float halo = (1.0 - base.a) * outer;
    // Flames rise: the pattern moves towards the picture's top row.
    float flicker = Fbm(texel / (r * 4.0) + vec2(0.0, _Time * 3.0));
    float heat = clamp(rim * 1.3 + halo + flicker * 0.6 - 0.2, 0.0, 1.0);

    vec3 fireColor = _FireColor.a > 0.0 ? _FireColor.rgb : vec3(1.0, 0.45, 0.1);
    vec3 flame = mix(fireColor, vec3(1.0, 0.95, 0.75), flicker * flicker);
    float lum = dot(base.rgb, vec3(0.299, 0.587, 0.114));
    vec3 body;
    if (_FireMode == 1) {
        body = clamp(mix(vec3(lum), base.rgb, 1.8) * 1.25, 0.0, 1.0);
    } else if (_FireMode == 2) {
        body = vec3(smoothstep(0.08, 0.92, lum));
        flame = mix(vec3(1.0), flame, 0.3);
    } else if (_FireMode == 3) {
        body = base.rgb * vec3(0.3, 0.5, 1.0);
        flame = mix(vec3(0.1, 0.4, 1.0), vec3(0.75, 0.95, 1.0), flicker * flicker);
    } else {
        body = base.rgb * 0.12;
    }
    // Outside the shape there is only flame.
    vec3 look = mix(flame, mix(body, flame, heat), base.a);
    float alpha = max(base.a, clamp(halo * (0.35 + flicker), 0.0, 1.0));
    vec3 rgb = mix(base.rgb, look, rate);
    float a = mix(base.a, alpha, rate) * v_Color.a;
    o_Color = vec4(rgb * v_Color.rgb * a, a);
}
