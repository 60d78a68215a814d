/*
 * Renders a recipe into samples in two passes. RenderVoice adds each voice into one shared buffer,
 * running oscillator, filters and envelope sample by sample. SynthesizeClip sizes that buffer
 * beforehand, then fades a cut end and scales the whole mix so its peak stays within 1. Scaling
 * has to come last, since the peak is known only once every voice is in.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace engine {

float AudioClip::Peak() const {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

float AudioClip::Rms() const {
    if (samples.empty()) return 0;
    double sum = 0;
    for (float s : samples) sum += double(s) * double(s);
    return float(std::sqrt(sum / double(samples.size())));
}

namespace {

constexpr double TAU = 6.283185307179586;
constexpr int FILTER_UPDATE = 16;  // samples between cutoff updates while sweeping

// Smooths the jump of a saw or square wave over one sample, so high notes
// do not fold back into harsh tones.
float PolyBlep(float t, float dt) {
    // t is the phase from 0 to 1 and dt its step per sample. The result nears 1 just before the
    // wrap and is -1 just after it, so a saw, which jumps from 1 to -1, meets at 0 from both
    // sides.
    if (t < dt) { t /= dt; return t + t - t * t - 1; }
    if (t > 1 - dt) { t = (t - 1) / dt; return t * t + t + t + 1; }
    return 0;
}

// A two-pole state-variable filter that stays stable while its cutoff moves.
struct Filter {
    // The filter's memory between samples. Tune changes only the coefficients and leaves this
    // alone, so a moving cutoff does not restart the filter.
    float ic1 = 0, ic2 = 0;
    float a1 = 1, a2 = 0, a3 = 0, k = 1.414f;
    void Tune(float cutoff, float q, float rate) {
        // The tangent runs off to infinity at half the sample rate, so the cutoff is held below
        // that.
        float g = std::tan(float(TAU / 2) * std::min(cutoff, 0.45f * rate) / rate);
        k = 1.0f / q;
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    float Low(float v0) {
        float v3 = v0 - ic2;
        float v1 = a1 * ic1 + a2 * v3;
        float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        return v2;
    }
    float High(float v0) {
        float v3 = v0 - ic2;
        float v1 = a1 * ic1 + a2 * v3;
        float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        return v0 - k * v1 - v2;
    }
};

float Envelope(const SoundVoice& v, float t) {
    if (t < v.attack) return t / v.attack;
    t -= v.attack;
    if (t < v.decay) {
        float u = 1 - t / v.decay;
        return v.sustain + (1 - v.sustain) * u * u;
    }
    t -= v.decay;
    if (t < v.hold) return v.sustain;
    t -= v.hold;
    if (t < v.release) {
        float u = 1 - t / v.release;
        return v.sustain * u * u;
    }
    return 0;
}

// Exponential glide: equal steps in pitch, as the ear hears them.
float Glide(const Sweep& s, float u) {
    if (s.from == s.to) return s.from;
    // Halfway from 500 to 2000 Hz is 1000, not 1250. Past the glide time the clamp holds the end
    // value.
    return s.from * std::pow(s.to / s.from, std::clamp(u, 0.0f, 1.0f));
}

void RenderVoice(const SoundVoice& v, std::vector<float>& mix, int rate) {
    size_t first = size_t(std::lround(v.start * float(rate)));
    size_t count = size_t(std::ceil(v.length() * float(rate)));
    float glideTime = v.glide > 0 ? v.glide : v.length();
    float length = v.length();
    // The shifts and xors below turn 0 into 0 forever, so a zero seed is replaced.
    uint32_t noise = v.seed ? v.seed : 1;
    Filter low, high;
    double phase = 0;
    for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
        float t = float(i) / float(rate);
        // True for the first sample, so the filters are tuned before they are used.
        if (i % FILTER_UPDATE == 0) {
            if (v.lowpass.on()) low.Tune(Glide(v.lowpass, t / length), v.resonance, float(rate));
            if (v.highpass.on()) high.Tune(Glide(v.highpass, t / length), v.resonance, float(rate));
        }
        float f = Glide(v.frequency, t / glideTime);
        if (v.vibratoDepth > 0)
            f *= std::pow(2.0f, v.vibratoDepth * float(std::sin(TAU * v.vibratoRate * t)) / 12.0f);
        // At most half a cycle a sample, so one subtraction is enough to wrap the phase.
        float dt = std::min(f / float(rate), 0.5f);
        float p = float(phase);
        float s = 0;
        switch (v.wave) {
            case Waveform::Sine: s = float(std::sin(TAU * phase)); break;
            case Waveform::Saw: s = 2 * p - 1 - PolyBlep(p, dt); break;
            case Waveform::Square: {
                // The phase counted from the falling edge: with duty 0.25, p = 0.25 gives q = 1,
                // wrapped to 0. Each edge of the square gets its own smoothing.
                float q = p + 1 - v.duty;
                if (q >= 1) q -= 1;
                s = (p < v.duty ? 1.0f : -1.0f) + PolyBlep(p, dt) - PolyBlep(q, dt);
                break;
            }
            case Waveform::Triangle: s = 1 - 4 * std::fabs(p - 0.5f); break;
            case Waveform::Noise:
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                s = float(noise) / 2147483648.0f - 1.0f;
                break;
        }
        phase += dt;
        if (phase >= 1) phase -= 1;
        if (v.lowpass.on()) s = low.Low(s);
        if (v.highpass.on()) s = high.High(s);
        mix[first + i] += s * Envelope(v, t) * v.gain;
    }
}

}  // namespace

AudioClip SynthesizeClip(const SoundRecipe& recipe) {
    AudioClip clip;
    const int rate = clip.sampleRate;
    float natural = 0;
    for (auto& v : recipe.voices) natural = std::max(natural, v.start + v.length());
    size_t total = size_t(std::ceil(recipe.Duration() * float(rate)));
    clip.samples.assign(total, 0.0f);
    for (const SoundVoice& v : recipe.voices) RenderVoice(v, clip.samples, rate);

    if (recipe.length > 0 && recipe.length < natural) {
        // Cut short: fade the last few milliseconds instead of stopping dead.
        size_t fade = std::min(total, size_t(rate / 200));
        // Counts back from the end: the last sample is multiplied by 0, earlier ones by more.
        for (size_t i = 0; i < fade; ++i) clip.samples[total - 1 - i] *= float(i) / float(fade);
    }

    float peak = clip.Peak();
    float scale = recipe.gain;
    if (recipe.normalize > 0 && peak > 0) scale = recipe.normalize / peak;
    // With peak 0.8 and gain 2 the mix would reach 1.6, so the scale becomes 1.25 and the peak
    // exactly 1.
    if (peak * scale > 1) scale = 1 / peak;
    for (float& s : clip.samples) s = std::clamp(s * scale, -1.0f, 1.0f);  // only rounding can reach past 1
    return clip;
}

}  // namespace engine
