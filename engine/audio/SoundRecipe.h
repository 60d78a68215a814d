#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A malformed sound recipe. The message names the line ("line 3: ...").
class SoundError : public std::runtime_error {
public:
    SoundError(int line, const std::string& message);
    // The same mistake, said of a file: "flap.snd: line 3: ...".
    SoundError(const std::string& file, const SoundError& inner);
    int line() const { return line_; }
private:
    int line_;
};

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

// A glide from one value to another over the voice (or `time` seconds).
struct Sweep {
    float from = 0;
    float to = 0;
    bool on() const { return from > 0; }
};

// One layer of a sound: an oscillator shaped by an envelope and filters.
struct SoundVoice {
    int line = 0;
    Waveform wave = Waveform::Sine;
    float start = 0;            // seconds into the clip
    float gain = 1;
    Sweep frequency{440, 440};  // Hz; noise ignores it
    float glide = 0;            // seconds the pitch takes to reach its end; 0: the whole voice
    float attack = 0.005f;      // seconds to full level
    float decay = 0.05f;        // seconds down to the sustain level
    float sustain = 1;          // level held after the decay, 0..1
    float hold = 0;             // seconds held at the sustain level
    float release = 0.05f;      // seconds down to silence
    Sweep lowpass;              // cutoff Hz (off when 0), swept over the voice
    Sweep highpass;
    float resonance = 0.707f;   // filter Q
    float duty = 0.5f;          // square wave: share of the cycle spent high
    float vibratoRate = 0;      // Hz
    float vibratoDepth = 0;     // semitones
    unsigned seed = 1;          // noise voices are repeatable

    float length() const { return attack + decay + hold + release; }
};

// A short effect described as text, one voice a line, layered together:
//
//   # a soft whoosh
//   voice noise gain=0.6 attack=0.02 decay=0.1 sustain=0 lowpass=2500:500
//   voice sine freq=C5:G5 at=0.05 decay=0.2 sustain=0.3 hold=0.1 release=0.2
//   gain 0.8
//
// Waves: sine, square, saw, triangle, noise. freq takes Hz or note names
// (A4 = 440, C#5, Eb3); "a:b" glides from a to b, as do lowpass= and
// highpass= cutoffs. Times are in seconds: at= (start), attack=, decay=
// (down to sustain=, a level), hold=, release=. Other lines: "gain G"
// scales the mix; "normalize P" scales it instead so that its peak is P;
// "length S" cuts or pads the clip to S seconds. A mix louder than 1 is
// scaled down, never clipped.
//
// A recipe is outside input: these caps keep a damaged or hostile one from
// taking the memory or the minutes no sound effect needs. A recipe past one
// is an error naming its line.
struct SoundLimits {
    static constexpr size_t MAX_VOICES = 64;
    static constexpr float MAX_SECONDS = 10;  // the whole clip, every voice within it
    static constexpr size_t MAX_LINE_BYTES = 4096;
};

struct SoundRecipe {
    std::vector<SoundVoice> voices;
    float gain = 1;
    float normalize = 0;  // target peak, 0: off
    float length = 0;     // seconds, 0: until the last voice ends

    // Throws SoundError naming the line of the first mistake.
    static SoundRecipe Parse(std::string_view text);
    float Duration() const;
};

// Frequency of a note name such as "A4" (440 Hz), "C#5" or "Eb3"; 0 if it is not one.
float NoteFrequency(std::string_view note);

}  // namespace engine
