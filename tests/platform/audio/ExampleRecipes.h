#pragma once
// Example recipes in the JSON form the game's content uses: one per kind of sound.
namespace pf::examples {

// Two bright square blips a fourth apart, with a faint sine sparkle on the second.
inline constexpr const char* kCoin = R"({
  "name": "coin", "seed": 1,
  "notes": [
    {"start": 0.0, "duration": 0.06, "wave": "square", "duty": 0.25, "pitch": "B5", "gain": 0.3,
     "envelope": {"attack": 0.002, "decay": 0.04, "sustain": 0.6, "release": 0.02}},
    {"start": 0.07, "duration": 0.2, "wave": "square", "duty": 0.25, "pitch": "E6", "gain": 0.3,
     "envelope": {"attack": 0.002, "decay": 0.15, "sustain": 0.3, "release": 0.15}},
    {"start": 0.07, "duration": 0.1, "wave": "sine", "pitch": "E7", "gain": 0.1,
     "envelope": {"attack": 0.002, "decay": 0.1, "sustain": 0.0, "release": 0.02}}
  ]
})";

// Glass: three high-passed noise bursts and a cluster of inharmonic high partials ringing out.
inline constexpr const char* kGlassCrash = R"({
  "name": "glass", "seed": 7,
  "notes": [
    {"start": 0.0, "duration": 0.12, "wave": "noise", "gain": 0.7,
     "envelope": {"attack": 0.001, "decay": 0.12, "sustain": 0.0, "release": 0.01},
     "filter": {"type": "highpass", "cutoff": 3000}},
    {"start": 0.05, "duration": 0.1, "wave": "noise", "gain": 0.45,
     "envelope": {"attack": 0.001, "decay": 0.1, "sustain": 0.0, "release": 0.01},
     "filter": {"type": "highpass", "cutoff": 4500}},
    {"start": 0.12, "duration": 0.15, "wave": "pink", "gain": 0.4,
     "envelope": {"attack": 0.001, "decay": 0.15, "sustain": 0.0, "release": 0.01},
     "filter": {"type": "highpass", "cutoff": 2500}},
    {"start": 0.0, "duration": 0.45, "wave": "sine", "pitches": [3150, 4730, 6320, 7910], "gain": 0.5,
     "envelope": {"attack": 0.001, "decay": 0.45, "sustain": 0.0, "release": 0.02}}
  ]
})";

// A low sine dropping in pitch with a muffled noise knock on top.
inline constexpr const char* kThud = R"({
  "name": "thud", "seed": 3,
  "notes": [
    {"start": 0.0, "duration": 0.18, "wave": "sine", "pitch": 120, "sweep": 0.4, "gain": 0.9,
     "envelope": {"attack": 0.003, "decay": 0.15, "sustain": 0.2, "release": 0.08}},
    {"start": 0.0, "duration": 0.03, "wave": "noise", "gain": 0.4,
     "envelope": {"attack": 0.001, "decay": 0.03, "sustain": 0.0, "release": 0.01},
     "filter": {"type": "lowpass", "cutoff": 400}}
  ]
})";

// Pink noise swelling in while its low-pass opens, then fading.
inline constexpr const char* kWhoosh = R"({
  "name": "whoosh", "seed": 11,
  "notes": [
    {"start": 0.0, "duration": 0.3, "wave": "pink", "gain": 0.9,
     "envelope": {"attack": 0.2, "decay": 0.05, "sustain": 0.8, "release": 0.25},
     "filter": {"type": "lowpass", "cutoff": 250, "endCutoff": 6000}}
  ]
})";

// A rising arpeggio into a held major chord: the win jingle.
inline constexpr const char* kFanfare = R"({
  "name": "fanfare", "seed": 1, "channels": 2,
  "sequences": [
    {"start": 0.0, "step": 0.12, "gate": 0.1, "steps": [["G4"], ["C5"], ["E5"], ["G5"]],
     "voice": {"wave": "square", "duty": 0.5, "gain": 0.25,
               "envelope": {"attack": 0.004, "decay": 0.05, "sustain": 0.7, "release": 0.05},
               "filter": {"type": "lowpass", "cutoff": 5000}}}
  ],
  "notes": [
    {"start": 0.5, "duration": 0.5, "wave": "saw", "pitches": ["C5", "E5", "G5", "C6"], "gain": 0.45,
     "envelope": {"attack": 0.01, "decay": 0.2, "sustain": 0.6, "release": 0.4},
     "filter": {"type": "lowpass", "cutoff": 4000, "endCutoff": 1500}},
    {"start": 0.5, "duration": 0.5, "wave": "triangle", "pitch": "C3", "gain": 0.3, "pan": -0.3,
     "envelope": {"attack": 0.01, "decay": 0.2, "sustain": 0.6, "release": 0.4}}
  ]
})";

// The music: four soft chords of one second, C - Am - F - G, looping; the last chord's tail
// wraps over the start.
inline constexpr const char* kMusicLoop = R"({
  "name": "music", "seed": 5, "length": 4.0, "loop": true, "gain": 0.8,
  "filter": {"type": "lowpass", "cutoff": 3500},
  "sequences": [
    {"start": 0.0, "step": 1.0, "gate": 0.8,
     "steps": [["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"], ["G3", "B3", "D4"]],
     "voice": {"wave": "triangle", "gain": 0.35,
               "envelope": {"attack": 0.25, "decay": 0.2, "sustain": 0.7, "release": 0.6}}},
    {"start": 0.0, "step": 1.0, "gate": 0.9, "steps": [["C2"], ["A1"], ["F1"], ["G1"]],
     "voice": {"wave": "sine", "gain": 0.3,
               "envelope": {"attack": 0.05, "decay": 0.3, "sustain": 0.5, "release": 0.5}}},
    {"start": 0.0, "step": 0.25, "gate": 0.08,
     "steps": [["C5"], ["E5"], ["G5"], ["E5"], ["A4"], ["C5"], ["E5"], ["C5"],
               ["F4"], ["A4"], ["C5"], ["A4"], ["G4"], ["B4"], ["D5"], ["B4"]],
     "voice": {"wave": "sine", "gain": 0.12,
               "envelope": {"attack": 0.01, "decay": 0.1, "sustain": 0.3, "release": 0.2}}}
  ]
})";

}  // namespace pf::examples
