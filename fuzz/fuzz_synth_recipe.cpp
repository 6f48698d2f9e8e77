// Fuzzes the synthesiser's recipe reader (content/audio/<name>.json) and the renderer behind it.
// Whatever the bytes, reading gives a recipe or one message, never a crash, and a failed read
// leaves the recipe it was given alone; a recipe that reads validates, and renders to a clip of
// its own rate and channels whose samples all lie in [-1, 1].
#include "FuzzInput.h"
#include "platform/audio/Synth.h"
#include "platform/audio/SynthRecipe.h"
#include "platform/core/Log.h"

#include <cmath>

namespace {

// Rendering costs about one step per voice and frame; past this the fuzzer would crawl, and the
// shipped recipes are far below it.
constexpr double kMaxRenderSteps = 4e6;

double RenderSteps(const pf::SynthRecipe& r) {
    double steps = 0.0, end = 0.0;
    auto note = [&](double start, double duration, double release, size_t voices) {
        steps += (duration + release) * r.sampleRate * double(std::max<size_t>(voices, 1));
        end = std::max(end, start + duration + release);
    };
    for (const pf::SynthNote& n : r.notes) note(n.start, n.duration, n.envelope.release, n.pitches.size());
    for (const pf::SynthSequence& s : r.sequences)
        for (size_t k = 0; k < s.steps.size(); ++k)
            note(s.start + s.step * double(k), s.gate, s.voice.envelope.release, s.steps[k].size());
    const double length = r.length > 0.f ? r.length : end;
    return steps + length * r.sampleRate * r.channels * (r.loop ? 3 : 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* kTarget = "fuzz_synth_recipe";
    static const std::string valid = [] {
        pf::Log::SetEcho(false);
        return fuzz::SourceFile("content/audio/winning.json");
    }();
    const std::string text = fuzz::Shape(data, size, valid);

    pf::SynthRecipe recipe;
    recipe.name = "kept";
    std::string error;
    if (!pf::ParseSynthRecipe(text, recipe, error)) {
        if (error.empty()) fuzz::Broken(kTarget, "a failed read without a message");
        if (error.find('\n') != std::string::npos) fuzz::Broken(kTarget, "a message spans more than one line");
        if (recipe.name != "kept" || !recipe.notes.empty()) fuzz::Broken(kTarget, "a failed read changed the recipe");
        return 0;
    }
    if (!pf::ValidateSynthRecipe(recipe).empty()) fuzz::Broken(kTarget, "a recipe that read does not validate");
    // The deferred clip tells its length before any sample exists: it must be the rendered one's.
    const pf::AudioClipPtr deferred = pf::Synth::Make(recipe);
    if (RenderSteps(recipe) > kMaxRenderSteps) return 0;
    const pf::AudioClip clip = pf::Synth::Render(recipe);
    if (clip.sampleRate != recipe.sampleRate || clip.channels != recipe.channels)
        fuzz::Broken(kTarget, "a clip of another rate or channel count");
    const std::vector<float>& samples = clip.Samples();
    if (samples.size() != clip.Frames() * size_t(clip.channels)) fuzz::Broken(kTarget, "a clip cut inside a frame");
    for (const float s : samples)
        if (!(s >= -1.f && s <= 1.f)) fuzz::Broken(kTarget, "a sample outside [-1, 1]");
    if (deferred->Frames() != clip.Frames() || deferred->sampleRate != clip.sampleRate ||
        deferred->channels != clip.channels)
        fuzz::Broken(kTarget, "a deferred clip of another length than its samples");
    if (deferred->Samples() != samples) fuzz::Broken(kTarget, "a deferred clip renders other samples");
    if (deferred->Frames() != clip.Frames()) fuzz::Broken(kTarget, "a deferred clip's length changed on rendering");
    return 0;
}
