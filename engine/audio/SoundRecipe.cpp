/*
 * Turns recipe text into a checked SoundRecipe, or throws a SoundError that names the line. Parse
 * goes through the text line by line and sends voice lines to ReadVoice and the other settings to
 * ReadSetting. Both build on the small readers above them, which check ranges as they convert.
 * These readers count on line.Fail not returning, so the code after a failed check never sees the
 * bad value.
 */
#include "engine/audio/SoundRecipe.h"

#include "engine/RecipeLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {

SoundError::SoundError(int line, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}

// The inner message already begins with its line, so only the file name goes in front, and the
// line number is carried over.
SoundError::SoundError(const std::string& file, const SoundError& inner)
    : std::runtime_error(file + ": " + inner.what()), line_(inner.line_) {}

float NoteFrequency(std::string_view note) {
    static const int SEMITONES[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2) return 0;
    char letter = char(std::toupper(static_cast<unsigned char>(note[0])));
    if (letter < 'A' || letter > 'G') return 0;
    int semitone = SEMITONES[letter - 'A'];
    size_t i = 1;
    if (note[i] == '#') { ++semitone; ++i; }
    else if (note[i] == 'b') { --semitone; ++i; }
    // The length is tested first, so "A#" with no octave is refused before the character past its
    // end is read. The octave is exactly one digit.
    if (i + 1 != note.size() || !std::isdigit(static_cast<unsigned char>(note[i]))) return 0;
    int octave = note[i] - '0';
    // Semitones away from A4. C5 gives 12 + 0 - 9 = 3, so 440 * 2^(3/12), about 523 Hz. A flat may
    // reach below C: Cb4 gives -10, the same as B3.
    int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0f * std::pow(2.0f, float(fromA4) / 12.0f);
}

float SoundRecipe::Duration() const {
    // A set length wins even when voices run past it; SynthesizeClip then cuts them short.
    if (length > 0) return length;
    float end = 0;
    for (auto& v : voices) end = std::max(end, v.start + v.length());
    return end;
}

namespace {

using Attribute = RecipeAttribute;
using Line = RecipeLine<SoundError>;

float Number(const Line& line, std::string_view text, std::string_view what) { return line.Number(text, what); }

std::string Format(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(v));
    return text;
}

float InRange(const Line& line, float value, float low, float high, std::string_view what) {
    // Both bounds are allowed values.
    if (value < low || value > high)
        line.Fail(std::string(what) + " must be between " + Format(low) + " and " + Format(high));
    return value;
}

// A frequency in Hz or as a note name.
float Pitch(const Line& line, std::string_view text, std::string_view what) {
    // A leading letter decides that the text is a note. With a single octave digit, notes stay
    // between about 15 Hz and 17 kHz, so they need no range check of their own.
    if (!text.empty() && std::isalpha(static_cast<unsigned char>(text[0]))) {
        float f = NoteFrequency(text);
        if (f <= 0) line.Fail("'" + std::string(text) + "' is not a note (like A4, C#5, Eb3)");
        return f;
    }
    float f = Number(line, text, what);
    if (f < 1 || f > 22000) line.Fail(std::string(what) + " must be between 1 and 22000 Hz");
    return f;
}

Sweep ReadSweep(const Line& line, const std::string& value, std::string_view what) {
    size_t colon = value.find(':');
    Sweep s;
    s.from = Pitch(line, std::string_view(value).substr(0, colon), what);
    // A single value fills both ends, which Glide treats as constant. Pitch lets nothing below 1
    // through, so a sweep read here is on and its ratio never divides by zero.
    s.to = colon == std::string::npos ? s.from : Pitch(line, std::string_view(value).substr(colon + 1), what);
    return s;
}

std::pair<float, float> ReadPair(const Line& line, const std::string& value, std::string_view what) {
    size_t colon = value.find(':');
    if (colon == std::string::npos) line.Fail(std::string(what) + " needs rate:depth");
    return {Number(line, std::string_view(value).substr(0, colon), what),
            Number(line, std::string_view(value).substr(colon + 1), what)};
}

Waveform ReadWave(const Line& line) {
    if (line.words.size() != 1)
        line.Fail("voice needs one wave (sine, square, saw, triangle or noise), got " + std::to_string(line.words.size()) +
                  " words");
    const std::string& w = line.words[0];
    if (w == "sine") return Waveform::Sine;
    if (w == "square") return Waveform::Square;
    if (w == "saw") return Waveform::Saw;
    if (w == "triangle") return Waveform::Triangle;
    if (w == "noise") return Waveform::Noise;
    line.Fail("unknown wave '" + w + "' (sine, square, saw, triangle or noise)");
}

SoundVoice ReadVoice(Line& line) {
    SoundVoice v;
    v.line = line.number;
    // The multiplier is odd, so under 32-bit wraparound two different lines never get the same
    // default seed, and layered noise voices differ. A seed= attribute replaces it below.
    v.seed = unsigned(line.number) * 2654435761u + 1u;
    v.wave = ReadWave(line);
    auto seconds = [&](const char* key, float& out) {
        // A missing attribute leaves the default from SoundVoice in place.
        if (Attribute* a = line.Find(key)) out = InRange(line, Number(line, a->value, key), 0, 30, key);
    };
    seconds("at", v.start);
    seconds("attack", v.attack);
    seconds("decay", v.decay);
    seconds("hold", v.hold);
    seconds("release", v.release);
    seconds("glide", v.glide);
    if (Attribute* a = line.Find("gain")) v.gain = InRange(line, Number(line, a->value, "gain"), 0, 4, "gain");
    if (Attribute* a = line.Find("sustain")) v.sustain = InRange(line, Number(line, a->value, "sustain"), 0, 1, "sustain");
    if (Attribute* a = line.Find("freq")) {
        if (v.wave == Waveform::Noise) line.Fail("noise has no pitch: shape it with lowpass= and highpass=");
        v.frequency = ReadSweep(line, a->value, "freq");
    }
    if (Attribute* a = line.Find("lowpass")) v.lowpass = ReadSweep(line, a->value, "lowpass");
    if (Attribute* a = line.Find("highpass")) v.highpass = ReadSweep(line, a->value, "highpass");
    if (Attribute* a = line.Find("resonance"))
        v.resonance = InRange(line, Number(line, a->value, "resonance"), 0.3f, 20, "resonance");
    if (Attribute* a = line.Find("duty")) {
        if (v.wave != Waveform::Square) line.Fail("duty is for square waves only");
        v.duty = InRange(line, Number(line, a->value, "duty"), 0.05f, 0.95f, "duty");
    }
    if (Attribute* a = line.Find("vibrato")) {
        auto [rate, depth] = ReadPair(line, a->value, "vibrato");
        v.vibratoRate = InRange(line, rate, 0, 100, "vibrato rate");
        v.vibratoDepth = InRange(line, depth, 0, 24, "vibrato depth");
    }
    if (Attribute* a = line.Find("seed")) {
        // The range test below is a negated "and", so a value that compares false with everything,
        // such as NaN, is refused too.
        float seed = Number(line, a->value, "seed");
        // Floats are exact up to 2^24: beyond, two seeds would be one.
        if (!(seed >= 0 && seed <= 16777216.0f) || seed != std::floor(seed))
            line.Fail("seed must be a whole number from 0 to 16777216");
        v.seed = unsigned(seed);
    }
    // Runs after all the lookups, so what is still unused is a name no voice knows, such as a
    // misspelling.
    for (auto& a : line.attributes)
        if (!a.used) line.Fail("unknown attribute '" + a.key + "' for voice");
    // RenderVoice divides by this length, so it must be above zero. The defaults already add up to
    // 0.105 seconds; only explicit zeros get here.
    if (v.length() <= 0) line.Fail("voice lasts no time: give it attack, decay, hold or release");
    // Each time alone may be up to 30, so the sum needs its own limit: at=8 with hold=3 passes
    // every single check but ends after 11 seconds.
    if (v.start + v.length() > SoundLimits::MAX_SECONDS)
        line.Fail("voice ends after " + Format(SoundLimits::MAX_SECONDS) + " seconds, the longest a sound may last");
    return v;
}

float ReadSetting(const Line& line, float low, float high) {
    // Shared by gain, normalize and length. The lowest normalize and length accepted are above 0,
    // because 0 in the recipe means the setting is off.
    if (line.words.size() != 1 || !line.attributes.empty()) line.Fail(line.keyword + " takes one number");
    return InRange(line, Number(line, line.words[0], line.keyword), low, high, line.keyword);
}

}  // namespace

SoundRecipe SoundRecipe::Parse(std::string_view text) {
    SoundRecipe recipe;
    Line::EachLine(text, SoundLimits::MAX_LINE_BYTES, [&](Line& line) {
        if (line.keyword.empty()) return;
        // Checked before the voice is read, so the list never grows past the limit. A repeated
        // setting line, by contrast, simply replaces the earlier value.
        if (line.keyword == "voice" && recipe.voices.size() >= SoundLimits::MAX_VOICES)
            line.Fail("more than " + std::to_string(SoundLimits::MAX_VOICES) + " voices");
        if (line.keyword == "voice") recipe.voices.push_back(ReadVoice(line));
        else if (line.keyword == "gain") recipe.gain = ReadSetting(line, 0, 8);
        else if (line.keyword == "normalize") recipe.normalize = ReadSetting(line, 0.01f, 1);
        else if (line.keyword == "length") recipe.length = ReadSetting(line, 0.001f, SoundLimits::MAX_SECONDS);
        else line.Fail("unknown instruction '" + line.keyword + "' (voice, gain, normalize or length)");
    });
    // No single line is at fault here, so the error points at the first.
    if (recipe.voices.empty()) throw SoundError(1, "sound has no voice");
    return recipe;
}

}  // namespace engine
