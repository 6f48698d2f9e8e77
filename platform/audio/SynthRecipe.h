#pragma once
// A synthesiser recipe: plain data describing one sound (or the music loop), written in code or
// read from JSON, so every sound kind of the game is one record.
//
// JSON shape (every field optional except where noted; unknown fields are errors):
//   {"name": "coin", "sampleRate": 44100, "channels": 1, "length": 0, "loop": false,
//    "gain": 1, "seed": 1, "filter": {"type": "lowpass", "cutoff": 8000, "endCutoff": 2000},
//    "notes": [{"start": 0, "duration": 0.1, "wave": "square", "pitches": ["B5", 987.8],
//               "sweep": 1, "gain": 0.5, "pan": 0, "duty": 0.5,
//               "envelope": {"attack": 0.005, "decay": 0.05, "sustain": 0.8, "release": 0.05},
//               "filter": {...}}],
//    "sequences": [{"start": 0, "step": 0.1, "gate": 0.08, "steps": [["C5"], ["E5"], [], ["G5", "C6"]],
//                   "voice": {...the note fields except start, duration and pitches...}}]}
// Pitches are Hz or note names ("A4" = 440 Hz, "C#5", "Bb3"). "pitch" is a one-note shorthand.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

enum class Waveform { Sine, Square, Triangle, Saw, Noise, PinkNoise };
enum class FilterKind { None, LowPass, HighPass };

// Linear attack to 1, decay to the sustain level, held while the gate is open, then released to 0.
struct SynthEnvelope {
    float attack = 0.005f;   // seconds
    float decay = 0.05f;     // seconds
    float sustain = 0.8f;    // level 0..1
    float release = 0.05f;   // seconds after the gate closes
};

// One-pole filter; the cutoff glides exponentially to endCutoff over the sound when that is set.
struct SynthFilter {
    FilterKind kind = FilterKind::None;
    float cutoff = 1000.f;   // Hz
    float endCutoff = 0.f;   // Hz; 0 keeps the cutoff constant
};

// One note: one or more pitches sounding together (a chord) through one envelope.
struct SynthNote {
    float start = 0.f;             // seconds into the clip
    float duration = 0.1f;         // gate time; the release follows it
    std::vector<float> pitches;    // Hz; noise ignores them
    Waveform wave = Waveform::Sine;
    float sweep = 1.f;             // pitch ratio reached when the gate closes (2 = an octave up)
    float gain = 0.5f;             // shared by the pitches of a chord
    float pan = 0.f;               // -1 left .. 1 right (stereo clips)
    float duty = 0.5f;             // square waves: fraction of the period spent high
    SynthEnvelope envelope;
    SynthFilter filter;
};

// Notes on a regular grid (arpeggios, jingles): step i starts at start + i × step.
struct SynthSequence {
    float start = 0.f;
    float step = 0.1f;                        // seconds between step starts
    float gate = 0.08f;                       // duration of each note
    std::vector<std::vector<float>> steps;    // pitches per step; an empty step is a rest
    SynthNote voice;                          // everything else about the notes
};

struct SynthRecipe {
    static constexpr float kMaxLength = 60.f;

    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    float length = 0.f;     // seconds; 0 = until the last release ends
    bool loop = false;      // sound past the end wraps to the start, so the clip loops without a seam
    float gain = 1.f;
    uint32_t seed = 1;      // noise generator seed: same seed, same samples
    SynthFilter filter;     // on the mix
    std::vector<SynthNote> notes;
    std::vector<SynthSequence> sequences;
};

// Frequency of a note name ("A4" = 440 Hz, "C#5", "Eb3", octaves -1..9); 0 for a bad name.
float NoteFrequency(std::string_view name);

// An empty string when the recipe can be rendered, else what is wrong and where.
std::string ValidateSynthRecipe(const SynthRecipe& recipe);

// Reads a recipe from JSON text. On failure `out` is left untouched and `error` names the field
// and what was expected.
bool ParseSynthRecipe(std::string_view json, SynthRecipe& out, std::string& error);

}  // namespace pf
