#pragma once
// The synthesiser: renders a recipe (SynthRecipe.h) to a clip. Oscillators (sine,
// square, triangle, saw, white and pink noise) with pitch sweeps, ADSR envelopes, chords,
// sequences, one-pole filters and a mix with gain. Rendering is deterministic: the same recipe
// gives the same samples, bit for bit (noise comes from the recipe's seed).
#include "platform/audio/AudioClip.h"
#include "platform/audio/SynthRecipe.h"

namespace pf {

class Synth {
public:
    // A recipe that does not validate logs the problem and gives an empty clip of that name.
    static AudioClip Render(const SynthRecipe& recipe);
    // The same clip, deferred: its length now, its samples when first read.
    static AudioClipPtr Make(const SynthRecipe& recipe);

    // Envelope level at `t` seconds after the note started, for a gate of `gate` seconds.
    static float EnvelopeLevel(const SynthEnvelope& envelope, float gate, float t);
};

}  // namespace pf
