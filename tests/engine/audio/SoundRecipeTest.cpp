/*
 * Pins down the text format of sound recipes: what is refused, with which line and message, and
 * what the accepted values turn into. Faulty texts sit in tables and must each raise a SoundError;
 * well-formed ones are compared field by field with the parsed SoundRecipe. Only the parser and
 * the note table are exercised, no samples are made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/SoundRecipe.h"

using namespace engine;

namespace {

// One faulty recipe: its text, the line the error must name, counted from 1, and a fragment that
// must occur in the message.
struct BadSound {
    const char* text;
    int line;
    const char* says;
};

// Every table entry runs as a test of its own, so one failure does not hide the others.
class SoundRecipeErrorTest : public ::testing::TestWithParam<BadSound> {};

TEST_P(SoundRecipeErrorTest, NamesTheLineAndTheMistake) {
    const BadSound& bad = GetParam();
    try {
        SoundRecipe::Parse(bad.text);
        FAIL() << "parsed without complaint: " << bad.text;
    } catch (const SoundError& e) {
        EXPECT_EQ(e.line(), bad.line) << e.what();
        std::string message = e.what();
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the message begins with the line number.
        EXPECT_EQ(message.rfind("line " + std::to_string(bad.line) + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(bad.says), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Malformed, SoundRecipeErrorTest, ::testing::Values(
    BadSound{"# only words\n", 1, "no voice"},
    BadSound{"voice sine\nbeep 3\n", 2, "unknown instruction 'beep'"},
    BadSound{"voice\n", 1, "voice needs one wave"},
    BadSound{"\nvoice kazoo\n", 2, "unknown wave 'kazoo'"},
    BadSound{"voice sine freq=loud\n", 1, "'loud' is not a note"},
    BadSound{"voice sine freq=H4\n", 1, "'H4' is not a note"},
    BadSound{"voice sine freq=30000\n", 1, "between 1 and 22000 Hz"},
    BadSound{"voice sine freq=440:\n", 1, "is not a number"},
    BadSound{"voice noise freq=440\n", 1, "noise has no pitch"},
    BadSound{"voice sine sustain=2\n", 1, "sustain must be between 0 and 1"},
    BadSound{"voice sine decay=-1\n", 1, "decay must be between 0 and 30"},
    BadSound{"voice sine attack=0 decay=0 release=0\n", 1, "lasts no time"},
    BadSound{"voice sine duty=0.2\n", 1, "duty is for square waves only"},
    BadSound{"voice sine vibrato=5\n", 1, "vibrato needs rate:depth"},
    BadSound{"voice sine colour=red\n", 1, "unknown attribute 'colour'"},
    BadSound{"voice sine gain=1 gain=2\n", 1, "given twice"},
    BadSound{"voice sine\ngain\n", 2, "gain takes one number"},
    BadSound{"voice sine\nnormalize 3\n", 2, "normalize must be between"},
    BadSound{"voice sine\r\nlength 0 1\r\n", 2, "length takes one number"}));

// Recipes asking for more than any effect needs, or for a number that
// does not fit where it goes, are refused at their line.
TEST(SoundRecipeTest, RecipesAskingForTooMuchAreRefusedAtTheirLine) {
    std::string manyVoices;
    // Runs up to and including the limit, which gives one voice too many; the error belongs to
    // that last voice's line.
    for (size_t i = 0; i <= SoundLimits::MAX_VOICES; ++i) manyVoices += "voice sine\n";
    struct Case {
        std::string text;
        int line;
        std::string says;
    };
    // Values can be fine alone and too much together: at=9.99 with a release of 0.5 passes 10 s,
    // and four stages of 30 s make 120. The seed 4294967296 is 2 to the power 32, one more than 32
    // unsigned bits can hold. A comment counts towards the length of its line.
    const Case cases[] = {
        {manyVoices, int(SoundLimits::MAX_VOICES) + 1, "more than 64 voices"},
        {"voice sine at=9.99 release=0.5\n", 1, "ends after 10 seconds"},
        {"voice sine attack=30 decay=30 hold=30 release=30\n", 1, "ends after 10 seconds"},
        {"voice sine\nlength 30\n", 2, "length must be between"},
        {"voice noise seed=-1\n", 1, "seed must be a whole number"},
        {"voice noise seed=1e30\n", 1, "seed must be a whole number"},
        {"voice noise seed=4294967296\n", 1, "seed must be a whole number"},
        {"voice noise seed=2.5\n", 1, "seed must be a whole number"},
        {"voice sine # " + std::string(SoundLimits::MAX_LINE_BYTES, 'x') + "\n", 1, "line longer than"},
    };
    for (const Case& c : cases) {
        // Cut to 60 characters, since some of the texts are very long.
        SCOPED_TRACE(c.text.substr(0, 60));
        try {
            SoundRecipe::Parse(c.text);
            // Records the failure and goes on, so the remaining cases still run.
            ADD_FAILURE() << "parsed without complaint";
        } catch (const SoundError& e) {
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(SoundRecipeTest, NotesNameTheirFrequencies) {
    EXPECT_FLOAT_EQ(NoteFrequency("A4"), 440.0f);
    EXPECT_NEAR(NoteFrequency("A5"), 880.0f, 1e-3);
    // C4 lies nine semitones below A4: 440 * 2^(-9/12) = 261.6256.
    EXPECT_NEAR(NoteFrequency("C4"), 261.6256f, 1e-3);
    EXPECT_NEAR(NoteFrequency("C#4"), NoteFrequency("Db4"), 1e-3);
    // Octave numbers change at C, so B3 and C4 are one semitone apart.
    EXPECT_NEAR(NoteFrequency("B3") * std::pow(2.0f, 1.0f / 12.0f), NoteFrequency("C4"), 1e-3);
    // 0 means "not a note": here the octave is missing, has two digits, or follows an unknown
    // letter.
    EXPECT_EQ(NoteFrequency("A"), 0);
    EXPECT_EQ(NoteFrequency("A10"), 0);
    EXPECT_EQ(NoteFrequency("X4"), 0);
}

TEST(SoundRecipeTest, ReadsVoicesAndSettings) {
    // The first voice is split over two string literals but is a single line of the recipe, as
    // only \n ends a line.
    SoundRecipe r = SoundRecipe::Parse(
        "# two layers\n"
        "voice square freq=C5:G5 glide=0.1 at=0.2 gain=0.5 attack=0.01 decay=0.1 sustain=0.4 hold=0.3 "
        "release=0.2 lowpass=3000:500 resonance=2 duty=0.25 vibrato=6:0.5   # trailing note\n"
        "voice noise highpass=1000 seed=7\n"
        "gain 0.8\n"
        "length 1.5\n");
    ASSERT_EQ(r.voices.size(), 2u);
    const SoundVoice& v = r.voices[0];
    EXPECT_EQ(v.wave, Waveform::Square);
    EXPECT_NEAR(v.frequency.from, NoteFrequency("C5"), 1e-3);
    EXPECT_NEAR(v.frequency.to, NoteFrequency("G5"), 1e-3);
    EXPECT_FLOAT_EQ(v.glide, 0.1f);
    EXPECT_FLOAT_EQ(v.start, 0.2f);
    // Attack, decay, hold and release add up to 0.61 s; the start time is not part of a voice's
    // length.
    EXPECT_FLOAT_EQ(v.length(), 0.01f + 0.1f + 0.3f + 0.2f);
    EXPECT_FLOAT_EQ(v.lowpass.from, 3000);
    EXPECT_FLOAT_EQ(v.lowpass.to, 500);
    EXPECT_FLOAT_EQ(v.resonance, 2);
    EXPECT_FLOAT_EQ(v.duty, 0.25f);
    EXPECT_FLOAT_EQ(v.vibratoRate, 6);
    EXPECT_FLOAT_EQ(v.vibratoDepth, 0.5f);
    // A filter that is not mentioned stays off.
    EXPECT_FALSE(v.highpass.on());
    EXPECT_EQ(r.voices[1].wave, Waveform::Noise);
    EXPECT_TRUE(r.voices[1].highpass.on());
    EXPECT_EQ(r.voices[1].seed, 7u);
    EXPECT_FLOAT_EQ(r.gain, 0.8f);
    // The length line decides: the first voice would already be over at 0.2 + 0.61 = 0.81 s.
    EXPECT_FLOAT_EQ(r.Duration(), 1.5f);
}

TEST(SoundRecipeTest, DurationRunsToTheLastVoiceEnd) {
    SoundRecipe r = SoundRecipe::Parse("voice sine decay=0.1 release=0.1\nvoice sine at=0.5 decay=0.2 release=0.1\n");
    // The first voice ends at 0.205 s, the second at 0.805 s, and the later end counts. The 0.005
    // s is the attack a voice has when none is given.
    EXPECT_NEAR(r.Duration(), 0.5f + 0.005f + 0.2f + 0.1f, 1e-6);
}

}  // namespace
