/*
 * Checks the synthesizer by measuring what it renders instead of comparing it with stored audio. A
 * recipe is either parsed from JSON or built in code, mostly from the plain notes of Tone, then
 * goes through Synth::Render or Synth::Make, and the clip is measured by peak, RMS, energy split
 * or the power at one frequency. The example recipes run through parameterized suites, while the
 * later tests isolate one feature each on a simple signal. The last part covers the recipe parser,
 * note names and 16-bit conversion.
 */
#include "platform/audio/Synth.h"
#include "platform/core/Log.h"

#include "Dsp.h"
#include "ExampleRecipes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace pf {
namespace {

using testdsp::Frame;
using testdsp::Goertzel;
using testdsp::Peak;
using testdsp::Rms;

// A failed parse is reported but does not stop the test, which then goes on with the recipe as
// ParseSynthRecipe left it.
SynthRecipe Parse(const char* json) {
    SynthRecipe r;
    std::string error;
    EXPECT_TRUE(ParseSynthRecipe(json, r, error)) << error;
    return r;
}

// At full gain, with no decay and a sustain of 1, the note is flat at amplitude 1 between two 10
// ms ramps, so a peak can be compared directly with a gain or pan value. The release comes after
// the duration: a 0.2 s tone sounds for 0.21 s.
SynthNote Tone(std::vector<float> pitches, float start, float duration, Waveform wave = Waveform::Sine) {
    SynthNote n;
    n.pitches = std::move(pitches);
    n.start = start;
    n.duration = duration;
    n.wave = wave;
    n.gain = 1.f;
    n.envelope = {0.01f, 0.f, 1.f, 0.01f};
    return n;
}

// Compares bit for bit, with no tolerance. The sizes are checked first so that memcmp stays inside
// both buffers. Reading the samples also makes a clip from Synth::Make render itself.
bool SameSamples(const AudioClip& a, const AudioClip& b) {
    return a.Samples().size() == b.Samples().size() &&
           std::memcmp(a.Samples().data(), b.Samples().data(), a.Samples().size() * sizeof(float)) == 0;
}

// --- the example recipes ------------------------------------------------------------------------

struct Example {
    const char* json;
    const char* name;
    float maxLength;  // seconds; only the jingle and the music run past one second
};

const Example kOneShots[] = {{examples::kCoin, "coin", 1.f},      {examples::kGlassCrash, "glass", 1.f},
                             {examples::kThud, "thud", 1.f},      {examples::kWhoosh, "whoosh", 1.f},
                             {examples::kFanfare, "fanfare", 1.5f}};
// GoogleTest puts this into the test's name, so the names in a suite must be unique and made of
// letters, digits or underscores.
const auto kExampleName = [](const auto& info) { return std::string(info.param.name); };

class ExampleRecipe : public ::testing::TestWithParam<Example> {};

TEST_P(ExampleRecipe, RendersTheSameSamplesEveryTime) {
    const SynthRecipe recipe = Parse(GetParam().json);
    const AudioClip a = Synth::Render(recipe);
    // Parsed again from the text, so the parser has to repeat itself as well as the renderer.
    const AudioClip b = Synth::Render(Parse(GetParam().json));
    EXPECT_EQ(a.name, GetParam().name);
    EXPECT_TRUE(SameSamples(a, b));
}

// A made clip is timed at once and renders the same samples when first read.
TEST_P(ExampleRecipe, AMadeClipKnowsItsLengthBeforeItsSamples) {
    const SynthRecipe recipe = Parse(GetParam().json);
    const AudioClip rendered = Synth::Render(recipe);
    const AudioClipPtr made = Synth::Make(recipe);
    ASSERT_TRUE(made);
    // The order matters from here on: frames, channels and length are asked for while the clip is
    // still unrendered, and the comparison of samples is what renders it. The frame count is then
    // checked again, because rendering must not change what was promised.
    EXPECT_FALSE(made->Rendered());
    EXPECT_EQ(made->Frames(), rendered.Frames());
    EXPECT_EQ(made->channels, rendered.channels);
    EXPECT_FLOAT_EQ(made->Length(), rendered.Length());
    EXPECT_TRUE(SameSamples(*made, rendered));
    EXPECT_TRUE(made->Rendered());
    EXPECT_EQ(made->Frames(), rendered.Frames());
}

TEST_P(ExampleRecipe, IsAudibleShortAndWithinRange) {
    const AudioClip clip = Synth::Render(Parse(GetParam().json));
    ASSERT_FALSE(clip.Empty());
    EXPECT_EQ(clip.sampleRate, 44100);
    EXPECT_LE(clip.Length(), GetParam().maxLength);
    float peak = 0.f;
    // Peak measures a single channel, so a stereo clip needs the loudest of both.
    for (int c = 0; c < clip.channels; ++c) peak = std::max(peak, Peak(clip, 0, clip.Frames(), c));
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, 1.f);
}

// The music loop joins only this suite. It is not held to silence at its ends, since its last
// chord wraps over the start.
INSTANTIATE_TEST_SUITE_P(Synth, ExampleRecipe,
                         ::testing::Values(kOneShots[0], kOneShots[1], kOneShots[2], kOneShots[3], kOneShots[4],
                                           Example{examples::kMusicLoop, "music", 4.f}),
                         kExampleName);

class ExampleOneShot : public ::testing::TestWithParam<Example> {};

TEST_P(ExampleOneShot, StartsAndEndsAtSilence) {
    const AudioClip clip = Synth::Render(Parse(GetParam().json));
    for (int c = 0; c < clip.channels; ++c) {
        // The first sample may already be a little way up a fast attack, so its limit is loose.
        // The last one is held to a thousandth of full scale, as a sound that stops above that
        // could click.
        EXPECT_LT(std::fabs(clip.Sample(0, c)), 0.05f);
        EXPECT_LT(std::fabs(clip.Sample(clip.Frames() - 1, c)), 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Synth, ExampleOneShot, ::testing::ValuesIn(kOneShots), kExampleName);

TEST(SynthExamples, ThudIsLowAndGlassIsHigh) {
    const AudioClip thud = Synth::Render(Parse(examples::kThud));
    const AudioClip glass = Synth::Render(Parse(examples::kGlassCrash));
    const auto t = testdsp::SplitEnergy(thud, 300.0, 3000.0, 0, thud.Frames());
    const auto g = testdsp::SplitEnergy(glass, 300.0, 3000.0, 0, glass.Frames());
    // A factor of 20 in energy is about 13 dB, which leaves room for retuning the examples without
    // losing their character.
    EXPECT_GT(t.low, 20.0 * t.high);
    EXPECT_GT(g.high, 20.0 * g.low);
}

TEST(SynthExamples, CoinRisesFromItsFirstNoteToItsSecond) {
    const AudioClip coin = Synth::Render(Parse(examples::kCoin));
    // The stretch from 0.06 to 0.08 s belongs to neither window, so the change from one note to
    // the next does not blur the comparison.
    const size_t firstEnd = Frame(coin, 0.06), secondStart = Frame(coin, 0.08), secondEnd = Frame(coin, 0.2);
    const double b5 = NoteFrequency("B5"), e6 = NoteFrequency("E6");
    EXPECT_GT(Goertzel(coin, b5, 0, firstEnd), 10.0 * Goertzel(coin, e6, 0, firstEnd));
    EXPECT_GT(Goertzel(coin, e6, secondStart, secondEnd), 10.0 * Goertzel(coin, b5, secondStart, secondEnd));
}

TEST(SynthExamples, WhooshBrightensAsItsFilterOpens) {
    const AudioClip whoosh = Synth::Render(Parse(examples::kWhoosh));
    const size_t mid = whoosh.Frames() / 2;
    const auto early = testdsp::SplitEnergy(whoosh, 300.0, 2000.0, 0, mid / 2);
    const auto late = testdsp::SplitEnergy(whoosh, 300.0, 2000.0, mid, whoosh.Frames());
    // Compares the balance of highs to lows, not their levels, so a whoosh that merely gets louder
    // does not pass. The early window is the first quarter of the clip and the late one its second
    // half.
    EXPECT_GT(late.high / late.low, 4.0 * early.high / early.low);
}

TEST(SynthExamples, NoiseFollowsTheSeed) {
    SynthRecipe a = Parse(examples::kGlassCrash);
    SynthRecipe b = a;
    b.seed = a.seed + 1;
    EXPECT_FALSE(SameSamples(Synth::Render(a), Synth::Render(b)));
    // Without this, noise that came out differently on every render would pass the check above.
    EXPECT_TRUE(SameSamples(Synth::Render(a), Synth::Render(a)));
}

// --- building blocks ----------------------------------------------------------------------------

struct EnvelopeCase {
    SynthEnvelope envelope;
    // Seconds until the release begins, used as the note's duration.
    float gate;
};

class EnvelopeShape : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(EnvelopeShape, PeaksAtTheAttackHoldsTheSustainAndEndsSilent) {
    const auto [env, gate] = GetParam();
    SynthRecipe r;
    r.name = "env";
    SynthNote n = Tone({1000.f}, 0.f, gate);
    n.envelope = env;
    r.notes = {n};
    // For the first case this is 0.3 + 0.1 + 0.1 = 0.5 s.
    r.length = gate + env.release + 0.1f;  // room for silence after the release
    const AudioClip clip = Synth::Render(r);

    // Amplitude per 2 ms window (two periods of the 1 kHz tone).
    const size_t window = Frame(clip, 0.002);
    size_t loudest = 0;
    float loudestPeak = 0.f;
    // Whole windows up to the closing of the gate; the release is left out.
    for (size_t from = 0; from + window <= Frame(clip, gate); from += window) {
        const float p = Peak(clip, from, from + window);
        // Strictly greater, so among equally loud windows the earliest wins. That is the one
        // nearest the end of the attack.
        if (p > loudestPeak) loudestPeak = p, loudest = from;
    }
    // The middle of the window stands for its time. The tolerance of 4 ms is two windows.
    const float peakTime = float(loudest + window / 2) / float(clip.sampleRate);
    EXPECT_NEAR(peakTime, env.attack, 0.004f);
    EXPECT_NEAR(loudestPeak, 1.f, 0.03f);

    // Half-way through the sustain, away from both the decay and the release. In the first case
    // that is 0.05 + 0.05 + 0.5 * 0.2 = 0.2 s.
    const float sustainAt = env.attack + env.decay + 0.5f * (gate - env.attack - env.decay);
    EXPECT_NEAR(Peak(clip, Frame(clip, sustainAt), Frame(clip, sustainAt) + window), env.sustain, 0.03f);

    // Exactly zero, not just quiet: from 1 ms after the release nothing may be left in the mix.
    EXPECT_EQ(Peak(clip, Frame(clip, gate + env.release + 0.001f), clip.Frames()), 0.f);
}

INSTANTIATE_TEST_SUITE_P(Synth, EnvelopeShape,
                         ::testing::Values(EnvelopeCase{{0.05f, 0.05f, 0.5f, 0.1f}, 0.3f},
                                           EnvelopeCase{{0.01f, 0.1f, 0.25f, 0.02f}, 0.2f},
                                           EnvelopeCase{{0.2f, 0.02f, 0.9f, 0.3f}, 0.4f}));

TEST(SynthEnvelope, ReleaseStartsFromTheLevelReachedWhenTheGateCloses) {
    const SynthEnvelope env{0.1f, 0.f, 1.f, 0.1f};
    // The gate closes half-way up the attack: the release falls from 0.5, not from the sustain.
    EXPECT_NEAR(Synth::EnvelopeLevel(env, 0.05f, 0.05f), 0.5f, 1e-5f);
    // Half of the 0.1 s release has passed, so half of the 0.5 is left.
    EXPECT_NEAR(Synth::EnvelopeLevel(env, 0.05f, 0.10f), 0.25f, 1e-5f);
    // 0.11 s after the gate closed, just past the end of the release.
    EXPECT_EQ(Synth::EnvelopeLevel(env, 0.05f, 0.16f), 0.f);
    // A time before the note starts is silent too.
    EXPECT_EQ(Synth::EnvelopeLevel(env, 0.05f, -0.01f), 0.f);
}

TEST(SynthChord, ContainsItsNotesAndNothingBetween) {
    const std::vector<float> notes = {NoteFrequency("C4"), NoteFrequency("E4"), NoteFrequency("G4")};
    for (Waveform wave : {Waveform::Sine, Waveform::Triangle, Waveform::Square}) {
        SynthRecipe r;
        r.name = "chord";
        r.notes = {Tone(notes, 0.f, 1.f, wave)};
        const AudioClip clip = Synth::Render(r);
        // Keeps clear of the ramps at both ends, so the tones are steady while they are measured.
        const size_t from = Frame(clip, 0.1), to = Frame(clip, 0.9);
        double weakestNote = 1e9;
        for (float hz : notes) weakestNote = std::min(weakestNote, Goertzel(clip, hz, from, to));
        // 290 and 360 Hz lie between the chord's notes (about 262, 330 and 392 Hz) and 420 Hz just
        // above them. The overtones of the triangle and square waves start at three times the
        // lowest note, about 785 Hz, so they do not disturb these places.
        for (double off : {290.0, 360.0, 420.0})
            EXPECT_GT(weakestNote, 100.0 * Goertzel(clip, off, from, to)) << "wave " << int(wave) << " at " << off;
        if (wave == Waveform::Sine) {  // the note's gain is shared by its three pitches
            // The measured power of a sine of amplitude A is A * A / 4, so twice its root gives
            // the amplitude back: 1/36 becomes 1/3.
            for (float hz : notes) EXPECT_NEAR(2.0 * std::sqrt(Goertzel(clip, hz, from, to)), 1.0 / 3.0, 0.01);
        }
    }
}

TEST(SynthSweep, GlidesFromTheStartPitchToTheSweptOne) {
    SynthRecipe r;
    r.name = "blip";
    SynthNote n = Tone({400.f}, 0.f, 0.5f);
    n.sweep = 2.f;
    r.notes = {n};
    const AudioClip clip = Synth::Render(r);
    const size_t head = Frame(clip, 0.05), tail = Frame(clip, 0.45), end = Frame(clip, 0.5);
    // In the first 50 ms the pitch has climbed only to about 400 * 2^0.1 = 429 Hz, still close to
    // the start.
    EXPECT_GT(Goertzel(clip, 400.0, 0, head), 10.0 * Goertzel(clip, 800.0, 0, head));
    // The glide is exponential, an octave in 0.5 s. The middle of the last 50 ms lies 0.025 s
    // before the end, where the pitch is 800 * 2^-0.05, about 773 Hz, so that is where to look
    // instead of at 800.
    EXPECT_GT(Goertzel(clip, 800.0 * std::pow(2.0, -0.025 / 0.5), tail, end), 10.0 * Goertzel(clip, 400.0, tail, end));
}

TEST(SynthFilter, LowPassKeepsTheLowsAndHighPassTheHighs) {
    // The three renders use the same default seed and so filter the same noise; whatever differs
    // between them comes from the filter.
    auto render = [](FilterKind kind) {
        SynthRecipe r;
        r.name = "noise";
        SynthNote n;
        n.wave = Waveform::Noise;
        n.duration = 0.5f;
        n.gain = 0.5f;
        n.filter = {kind, 1000.f, 0.f};
        r.notes = {n};
        const AudioClip clip = Synth::Render(r);
        // The split points of 200 and 5000 Hz lie well to either side of the 1000 Hz cutoff, away
        // from the filter's gradual slope.
        return testdsp::SplitEnergy(clip, 200.0, 5000.0, 0, clip.Frames());
    };
    const auto open = render(FilterKind::None), low = render(FilterKind::LowPass), high = render(FilterKind::HighPass);
    // Both limits are relative to the unfiltered noise: the unwanted side must drop clearly, while
    // the wanted side keeps at least half of its energy.
    EXPECT_LT(low.high, 0.1 * open.high);
    EXPECT_GT(low.low, 0.5 * open.low);
    EXPECT_LT(high.low, 0.2 * open.low);  // the measuring low-pass lets some highs through
    EXPECT_GT(high.high, 0.5 * open.high);
}

TEST(SynthSequence, PlaysOneStepAfterAnotherAndRestsOnEmptySteps) {
    SynthRecipe r;
    r.name = "arp";
    SynthSequence s;
    s.step = 0.1f;
    s.gate = 0.08f;
    // The empty third step is a rest. It still takes its 0.1 s, so G5 starts at 0.3 s.
    s.steps = {{NoteFrequency("C5")}, {NoteFrequency("E5")}, {}, {NoteFrequency("G5")}};
    // The voice gives only the sound. Pitches and timing come from the sequence, so they are left
    // empty here.
    s.voice = Tone({}, 0.f, 0.f);
    s.voice.envelope = {0.005f, 0.f, 1.f, 0.01f};
    r.sequences = {s};
    const AudioClip clip = Synth::Render(r);
    // The fourth step starts at 0.3 s, holds its gate for 0.08 s and releases for 0.01 s. The clip
    // ends there, at 0.39 s, not at the end of the step.
    EXPECT_NEAR(clip.Length(), 0.3f + 0.08f + 0.01f, 1e-3f);
    const float expected[] = {NoteFrequency("C5"), NoteFrequency("E5"), 0.f, NoteFrequency("G5")};
    for (int step = 0; step < 4; ++step) {
        // From 10 to 70 ms into the step: after the 5 ms attack and before the gate closes at 80
        // ms. For the second step that is 0.11 to 0.17 s.
        const size_t from = Frame(clip, 0.1 * step + 0.01), to = Frame(clip, 0.1 * step + 0.07);
        if (expected[step] == 0.f) {
            // The note before the rest has died away at 0.1 + 0.08 + 0.01 = 0.19 s, ahead of this
            // window's start at 0.21 s, so the silence is exact.
            EXPECT_EQ(Peak(clip, from, to), 0.f) << "step " << step;
            continue;
        }
        for (int other = 0; other < 4; ++other) {
            // A rest has no frequency to compare with.
            if (other == step || expected[other] == 0.f) continue;
            EXPECT_GT(Goertzel(clip, expected[step], from, to), 10.0 * Goertzel(clip, expected[other], from, to))
                << "step " << step;
        }
    }
}

TEST(SynthPan, StereoNotesSitWhereTheyArePanned) {
    struct Case {
        float pan;
        float left;
        float right;
    };
    // Panning only turns down the far side and the near side stays at full level. At 0.5 the left
    // gets 1 - 0.5 = 0.5 and the right 1, and in the middle both are at 1.
    for (const Case c : {Case{-1.f, 1.f, 0.f}, Case{0.f, 1.f, 1.f}, Case{1.f, 0.f, 1.f}, Case{0.5f, 0.5f, 1.f}}) {
        SynthRecipe r;
        r.name = "pan";
        r.channels = 2;
        SynthNote n = Tone({500.f}, 0.f, 0.2f);
        n.pan = c.pan;
        r.notes = {n};
        const AudioClip clip = Synth::Render(r);
        ASSERT_EQ(clip.channels, 2);
        EXPECT_NEAR(Peak(clip, 0, clip.Frames(), 0), c.left, 0.01f) << "pan " << c.pan;
        EXPECT_NEAR(Peak(clip, 0, clip.Frames(), 1), c.right, 0.01f) << "pan " << c.pan;
    }
}

TEST(SynthMix, GainScalesAndTheMixIsClampedToFullScale) {
    SynthRecipe r;
    r.name = "loud";
    r.notes = {Tone({300.f}, 0.f, 0.2f)};
    r.gain = 0.5f;
    // The tone alone peaks at 1, so the peak reads off the recipe's gain.
    EXPECT_NEAR(Peak(Synth::Render(r), 0, Frame(Synth::Render(r), 0.2)), 0.5f, 0.01f);
    r.gain = 3.f;
    const AudioClip loud = Synth::Render(r);
    // Three times full scale has to come out as exactly 1.
    EXPECT_EQ(Peak(loud, 0, loud.Frames()), 1.f);
}

TEST(SynthLength, ACutShortSoundFadesInsteadOfClicking) {
    SynthRecipe r;
    r.name = "cut";
    r.notes = {Tone({300.f}, 0.f, 1.f)};
    // Half the note's duration, so the cut falls where the tone is at full level.
    r.length = 0.5f;
    const AudioClip clip = Synth::Render(r);
    EXPECT_EQ(clip.Frames(), size_t(22050));
    EXPECT_EQ(clip.Sample(clip.Frames() - 1), 0.f);
    // Still loud up to 10 ms before the cut, so the fade has to be a short one at the very end and
    // not a slow sinking of the whole sound.
    EXPECT_GT(Peak(clip, Frame(clip, 0.4), Frame(clip, 0.49)), 0.9f);
}

// --- the music loop -----------------------------------------------------------------------------

TEST(LoopSeam, TheLastSampleRunsIntoTheFirstWithoutAStep) {
    const SynthRecipe recipe = Parse(examples::kMusicLoop);
    const AudioClip clip = Synth::Render(recipe);
    // The loop must last exactly its four seconds. A tail that made the clip longer instead of
    // wrapping round would show here.
    ASSERT_EQ(clip.Frames(), size_t(4 * 44100));

    // There is sound on both sides of the seam (the last chord's tail wraps over the start)...
    const size_t tenMs = Frame(clip, 0.01);
    // Two silent ends would also meet without a step, so the seam check below means something only
    // if both sides sound.
    EXPECT_GT(Rms(clip, clip.Frames() - tenMs, clip.Frames()), 0.01);
    EXPECT_GT(Rms(clip, 0, tenMs), 0.01);

    // ...and the step across it is no larger than the steps inside the loop.
    float largestStep = 0.f;
    for (size_t i = 1; i < clip.Frames(); ++i)
        largestStep = std::max(largestStep, std::fabs(clip.Sample(i) - clip.Sample(i - 1)));
    // Playing round goes from the last sample straight to the first, so this is the one step that
    // the loop above does not see.
    const float seam = std::fabs(clip.Sample(0) - clip.Sample(clip.Frames() - 1));
    EXPECT_LE(seam, largestStep);

    // The start really carries the tail: without wrapping, the first 50 ms differ clearly.
    SynthRecipe open = recipe;
    // Only the flag changes, so any difference at the start comes from the wrapped tail.
    open.loop = false;
    const AudioClip cut = Synth::Render(open);
    double difference = 0.0;
    const size_t fiftyMs = Frame(clip, 0.05);
    for (size_t i = 0; i < fiftyMs; ++i) difference += std::pow(double(clip.Sample(i)) - cut.Sample(i), 2.0);
    // The root mean square of the difference over the first 50 ms, which is 2205 frames at 44100
    // Hz.
    EXPECT_GT(std::sqrt(difference / double(fiftyMs)), 0.05);
}

// --- recipes as data ------------------------------------------------------------------------------

TEST(SynthRecipeJson, ReadsTheSameSoundAsTheRecipeWrittenInCode) {
    SynthRecipe code;
    code.name = "blip";
    code.channels = 2;
    code.seed = 9;
    // The JSON below gives no endCutoff for this filter, so the 0 here has to match what the
    // parser leaves in its place.
    code.filter = {FilterKind::HighPass, 80.f, 0.f};
    SynthNote n;
    n.start = 0.01f;
    n.duration = 0.1f;
    // One pitch by name and one as a plain number, to cover both forms in a single list.
    n.pitches = {NoteFrequency("A5"), 1000.f};
    n.wave = Waveform::Saw;
    n.sweep = 1.5f;
    n.gain = 0.4f;
    n.pan = 0.25f;
    n.envelope = {0.003f, 0.02f, 0.5f, 0.05f};
    n.filter = {FilterKind::LowPass, 6000.f, 2000.f};
    code.notes = {n};
    const SynthRecipe json = Parse(R"({"name": "blip", "channels": 2, "seed": 9,
        "filter": {"type": "highpass", "cutoff": 80},
        "notes": [{"start": 0.01, "duration": 0.1, "pitches": ["A5", 1000], "wave": "saw", "sweep": 1.5,
                   "gain": 0.4, "pan": 0.25,
                   "envelope": {"attack": 0.003, "decay": 0.02, "sustain": 0.5, "release": 0.05},
                   "filter": {"type": "lowpass", "cutoff": 6000, "endCutoff": 2000}}]})");
    // Compared by sound and not field by field, so a value that is read wrongly shows up as soon
    // as it changes a sample.
    EXPECT_TRUE(SameSamples(Synth::Render(code), Synth::Render(json)));
}

TEST(SynthRecipeJson, BadInputNamesTheFieldAndLeavesTheRecipeAsItWas) {
    struct Case {
        const char* json;
        // A part of the message that must appear in it, usually the path to the field with indexes
        // counted from 0.
        const char* expected;
    };
    // Some limits depend on other values. 30000 Hz is refused because it lies above half the
    // default rate of 44100, and a note of 1 s that starts at 59.9 s ends at 60.9, past the limit
    // of 60. The sample rate of 2^32 + 8000 would turn into a valid 8000 if it were cut to 32 bits
    // before the check.
    const Case cases[] = {
        {R"({"name": "x", "notes": [)", "not valid JSON"},
        {R"([1, 2])", "expected an object"},
        {R"({"name": "x", "nots": []})", "nots: unknown field"},
        {R"({"name": "x", "notes": [{"pitch": "H4"}]})", "notes[0].pitch: expected a frequency"},
        {R"({"name": "x", "notes": [{"pitches": [440, "C#"]}]})", "notes[0].pitches[1]: expected a frequency"},
        {R"({"name": "x", "notes": [{"pitch": 440, "wave": "organ"}]})", "notes[0].wave: expected one of"},
        {R"({"name": "x", "notes": [{"pitch": 440, "duration": -1}]})", "notes[0].duration: expected a number from 0"},
        {R"({"name": "x", "notes": [{"pitch": 30000}]})", "notes[0].pitches[0]: expected a frequency above 0 Hz and below 22050"},
        {R"({"name": "x", "notes": [{"wave": "square"}]})", "notes[0].pitches: expected at least one pitch"},
        {R"({"name": "x", "notes": [{"pitch": 440, "envelope": {"sustain": 2}}]})", "notes[0].envelope.sustain"},
        {R"({"name": "x", "notes": [{"pitch": 440, "filter": {"cutoff": 100}}]})", "notes[0].filter.type: missing"},
        {R"({"name": "x", "notes": [{"pitch": 440, "filter": {"type": "band"}}]})", "notes[0].filter.type: expected"},
        {R"({"name": "x", "loop": true})", "a loop needs a length"},
        {R"({"name": "x", "channels": 6})", "channels: expected 1 or 2"},
        {R"({"name": "x", "sampleRate": 100})", "sampleRate: expected 8000 to 192000"},
        {R"({"name": "x", "seed": -4})", "seed: expected a whole number"},
        {R"({"name": "x", "sequences": [{"step": 0, "steps": [["C4"]]}]})", "sequences[0].step"},
        {R"({"name": "x", "sequences": [{"steps": [["C4"], "D4"]}]})", "sequences[0].steps[1]: expected a list"},
        {R"({"name": "x", "sequences": [{"steps": [["C4"]], "voice": {"pitch": "C4"}}]})",
         "sequences[0].voice.pitch: unknown field"},
        {R"({"name": "x", "notes": [{"pitch": 440, "start": 59.9, "duration": 1}]})", "ends after 60 s"},
        {R"({"name": "x", "length": 1e400})", "not valid JSON"},  // past a double: an error, not a throw
        {R"({"name": "x", "sampleRate": 4294975296})", "sampleRate: expected a whole number"},  // 2^32 + 8000
        // Names from the file are escaped, so every message stays one line.
        {R"({"name": "x", "no\ntes": []})", R"(no\ntes: unknown field)"},
        {R"({"name": "a\nb", "channels": 6})", R"(synth recipe "a\nb": channels)"},
    };
    // Each case starts from a fresh recipe with a known name. The parse has to fail, name the
    // place in one line and leave that name alone, even when the JSON carries a valid name of its
    // own.
    for (const Case& c : cases) {
        SynthRecipe kept;
        kept.name = "kept";
        std::string error;
        EXPECT_FALSE(ParseSynthRecipe(c.json, kept, error)) << c.json;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.json << "\n  gave: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(kept.name, "kept");
    }
}

TEST(SynthRecipeJson, AnInvalidRecipeInCodeRendersSilentlyWithAnError) {
    LogCapture log;
    SynthRecipe r;
    r.name = "broken";
    // A negative pitch gets past the JSON parser's checks here because the recipe is built in
    // code, so the synthesizer has to catch it.
    r.notes = {Tone({-5.f}, 0.f, 0.1f)};
    const AudioClip clip = Synth::Render(r);
    EXPECT_TRUE(clip.Empty());
    EXPECT_EQ(clip.name, "broken");
    EXPECT_TRUE(log.Contains("synth recipe \"broken\": notes[0].pitches[0]"));
    const AudioClipPtr made = Synth::Make(r);  // checked when made, not when first played
    EXPECT_TRUE(made->Empty());
    // One message from Render and one from Make. Asking the made clip whether it is empty adds no
    // third.
    EXPECT_EQ(log.Count("synth recipe \"broken\": notes[0].pitches[0]"), 2);
}

TEST(NoteNames, MapToEqualTemperedFrequencies) {
    struct Case {
        const char* name;
        float hz;
    };
    // The octave number changes at C, so Cb4 is the B below C4, at 246.942 Hz. Octaves may be
    // negative: A-1 lies five octaves under A4, 440 / 32 = 13.75 Hz. Lower case is accepted. A
    // wrong letter, a missing octave, trailing text or a note as high as C10 gives 0. The
    // tolerance grows with the frequency, and its small fixed part serves the cases that expect 0.
    for (const Case c : {Case{"A4", 440.f}, Case{"A5", 880.f}, Case{"C4", 261.626f}, Case{"c4", 261.626f},
                         Case{"C#5", 554.365f}, Case{"Bb3", 233.082f}, Case{"Cb4", 246.942f}, Case{"A-1", 13.75f},
                         Case{"G9", 12543.85f}, Case{"H4", 0.f}, Case{"C", 0.f}, Case{"C10", 0.f}, Case{"C#", 0.f},
                         Case{"", 0.f}, Case{"A4x", 0.f}})
        EXPECT_NEAR(NoteFrequency(c.name), c.hz, c.hz * 1e-4f + 1e-6f) << c.name;
}

TEST(AudioClipSamples, RoundTripThroughSixteenBits) {
    const int16_t pcm[] = {0, 16384, -16384, 32767, -32768, 1};
    // The six values are interleaved left and right, so two channels make three frames.
    const AudioClip clip = AudioClip::FromInt16("pcm", 22050, 2, pcm, 6);
    EXPECT_EQ(clip.Frames(), 3u);
    EXPECT_NEAR(clip.Length(), 3.f / 22050.f, 1e-9f);
    // Frame 1, channel 1 is value 1 * 2 + 1 = 3 of the list, 32767, which counts as full scale.
    EXPECT_EQ(clip.Sample(1, 1), 1.f);
    EXPECT_EQ(clip.Sample(2, 0), -1.f);
    const std::vector<int16_t> back = clip.ToInt16();
    // -32768 lies just beyond -1 on that scale and is held at -1, so it comes back as -32767. The
    // other values return unchanged.
    const std::vector<int16_t> expected = {0, 16384, -16384, 32767, -32767, 1};
    EXPECT_EQ(back, expected);
}

}  // namespace
}  // namespace pf
