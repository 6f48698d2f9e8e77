/*
 * Reads sound recipes from JSON and checks that their values can be rendered. Parsing runs in two
 * stages: a reader walks the document, testing field names and JSON types while it fills a fresh
 * recipe, and then the validator checks ranges, pitches and lengths. The validator also stands
 * alone, so recipes built in code meet the same limits. Both stages keep the first problem they
 * meet, along with the path to the field, and report it as text; an empty string means no problem.
 * The caller's recipe is replaced only once both stages have passed.
 */
#include "platform/audio/SynthRecipe.h"

#include "platform/core/PrintableName.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <initializer_list>
#include <sstream>

namespace pf {
namespace {

using nlohmann::json;

// The rate also sets the ceiling for pitches and cutoffs, which is half of it: at 8000 Hz they
// must stay below 4000 Hz.
constexpr int kMinSampleRate = 8000;
constexpr int kMaxSampleRate = 192000;

std::string Number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

bool Finite(float v) { return std::isfinite(v); }

// --- validation --------------------------------------------------------------------------------

struct Checker {
    std::string error;
    // Half the sample rate. ValidateSynthRecipe sets it before any pitch or cutoff is checked.
    float nyquist = 22050.f;

    bool Fail(const std::string& where, const std::string& what) {
        // Later failures are ignored, so a check may run after one that failed without hiding the
        // first message.
        if (error.empty()) error = where + ": " + what;
        return false;
    }
    bool Range(const std::string& where, float v, float lo, float hi) {
        // Both ends are allowed. NaN and infinity are turned away here, before they can reach the
        // renderer's frame counts.
        if (Finite(v) && v >= lo && v <= hi) return true;
        return Fail(where, "expected a number from " + Number(lo) + " to " + Number(hi) + ", got " + Number(v));
    }
    bool Pitch(const std::string& where, float hz) {
        if (Finite(hz) && hz > 0.f && hz < nyquist) return true;
        return Fail(where, "expected a frequency above 0 Hz and below " + Number(nyquist) + " Hz, got " + Number(hz));
    }
    bool Filter(const std::string& where, const SynthFilter& f) {
        if (f.kind == FilterKind::None) return true;
        if (!Finite(f.cutoff) || f.cutoff <= 0.f || f.cutoff >= nyquist)
            return Fail(where + ".cutoff", "expected a frequency above 0 Hz and below " + Number(nyquist) +
                                               " Hz, got " + Number(f.cutoff));
        // An end cutoff of 0 means no glide, so it passes here although a start cutoff of 0 does
        // not.
        if (f.endCutoff != 0.f && (!Finite(f.endCutoff) || f.endCutoff < 0.f || f.endCutoff >= nyquist))
            return Fail(where + ".endCutoff", "expected 0 or a frequency below " + Number(nyquist) + " Hz, got " +
                                                  Number(f.endCutoff));
        return true;
    }
    // Everything about a note but its timing and pitches.
    bool Voice(const std::string& where, const SynthNote& n) {
        // The lower bound of sweep must stay above 0, because the renderer takes its logarithm.
        // 1/64 to 64 is six octaves down or up.
        return Range(where + ".sweep", n.sweep, 1.f / 64.f, 64.f) &&
               Range(where + ".gain", n.gain, 0.f, 16.f) && Range(where + ".pan", n.pan, -1.f, 1.f) &&
               Range(where + ".duty", n.duty, 0.01f, 0.99f) &&
               Range(where + ".envelope.attack", n.envelope.attack, 0.f, SynthRecipe::kMaxLength) &&
               Range(where + ".envelope.decay", n.envelope.decay, 0.f, SynthRecipe::kMaxLength) &&
               Range(where + ".envelope.sustain", n.envelope.sustain, 0.f, 1.f) &&
               Range(where + ".envelope.release", n.envelope.release, 0.f, SynthRecipe::kMaxLength) &&
               Filter(where + ".filter", n.filter);
    }
    bool Pitches(const std::string& where, const std::vector<float>& pitches) {
        for (size_t i = 0; i < pitches.size(); ++i)
            if (!Pitch(where + "[" + std::to_string(i) + "]", pitches[i])) return false;
        return true;
    }
};

bool Tonal(Waveform w) { return w != Waveform::Noise && w != Waveform::PinkNoise; }

}  // namespace

// Frequency of a note name in equal temperament with A4 = 440 Hz, or 0 when the name is not one.
// The form is a letter in either case, an optional # or b, an optional minus and a single octave
// digit.
float NoteFrequency(std::string_view name) {
    // Octaves count from C, so A and B, first in the alphabet, are the highest semitones of their
    // octave.
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2) return 0.f;
    const char letter = char(name[0] >= 'a' && name[0] <= 'g' ? name[0] - 'a' + 'A' : name[0]);
    if (letter < 'A' || letter > 'G') return 0.f;
    int semitone = kSemitone[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        // May go to -1, which needs no wrapping: Cb4 becomes 60 - 1 = 59, the same as B3. In the
        // same way B#4 lands on 72, which is C5.
        --semitone;
        ++i;
    }
    if (i >= name.size()) return 0.f;
    bool negative = false;
    if (name[i] == '-') {
        negative = true;
        ++i;
    }
    // Exactly one digit must be left, so "C10" and "C4x" are refused.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return 0.f;
    const int octave = (name[i] - '0') * (negative ? -1 : 1);
    if (octave > 9) return 0.f;
    const int midi = (octave + 1) * 12 + semitone;  // C4 = 60, A4 = 69
    // C#5 is 72 + 1 = 73, four semitones above A4, so 440 × 2^(4/12), about 554.37 Hz.
    return 440.f * std::pow(2.f, float(midi - 69) / 12.f);
}

std::string ValidateSynthRecipe(const SynthRecipe& r) {
    Checker c;
    const std::string at = r.name.empty() ? std::string("synth recipe") : "synth recipe \"" + PrintableName(r.name) + "\"";
    if (r.sampleRate < kMinSampleRate || r.sampleRate > kMaxSampleRate) {
        c.Fail(at + ": sampleRate", "expected " + std::to_string(kMinSampleRate) + " to " +
                                        std::to_string(kMaxSampleRate) + ", got " + std::to_string(r.sampleRate));
        // Returns at once, because the frequency limits below are derived from the rate and would
        // mean nothing with a bad one.
        return c.error;
    }
    c.nyquist = float(r.sampleRate) * 0.5f;
    if (r.channels != 1 && r.channels != 2)
        c.Fail(at + ": channels", "expected 1 or 2, got " + std::to_string(r.channels));
    c.Range(at + ": length", r.length, 0.f, SynthRecipe::kMaxLength);
    // Written as a negation so that NaN counts as no length too. A loop wraps its notes at this
    // length, so it cannot be left to follow from the notes.
    if (r.loop && !(r.length > 0.f)) c.Fail(at + ": length", "a loop needs a length above 0");
    c.Range(at + ": gain", r.gain, 0.f, 16.f);
    c.Filter(at + ": filter", r.filter);
    for (size_t i = 0; i < r.notes.size() && c.error.empty(); ++i) {
        const SynthNote& n = r.notes[i];
        const std::string where = at + ": notes[" + std::to_string(i) + "]";
        if (!c.Range(where + ".start", n.start, 0.f, SynthRecipe::kMaxLength) ||
            !c.Range(where + ".duration", n.duration, 0.f, SynthRecipe::kMaxLength) || !c.Voice(where, n) ||
            !c.Pitches(where + ".pitches", n.pitches))
            break;
        // Noise needs no pitch, but a tonal note without one would render nothing. An empty step
        // in a sequence is allowed instead, as a rest.
        if (c.error.empty() && Tonal(n.wave) && n.pitches.empty())
            c.Fail(where + ".pitches", "expected at least one pitch for a tonal wave");
        // Each part may be within its own limit while the sum is not, and the sum is what sizes
        // the sample buffer when the recipe gives no length.
        if (c.error.empty() && n.start + n.duration + n.envelope.release > SynthRecipe::kMaxLength)
            c.Fail(where, "ends after " + Number(SynthRecipe::kMaxLength) + " s");
    }
    for (size_t i = 0; i < r.sequences.size() && c.error.empty(); ++i) {
        const SynthSequence& s = r.sequences[i];
        const std::string where = at + ": sequences[" + std::to_string(i) + "]";
        if (!c.Range(where + ".start", s.start, 0.f, SynthRecipe::kMaxLength) ||
            !c.Range(where + ".step", s.step, 1e-4f, SynthRecipe::kMaxLength) ||
            !c.Range(where + ".gate", s.gate, 0.f, SynthRecipe::kMaxLength) || !c.Voice(where + ".voice", s.voice))
            break;
        for (size_t k = 0; k < s.steps.size() && c.error.empty(); ++k)
            c.Pitches(where + ".steps[" + std::to_string(k) + "]", s.steps[k]);
        // Counts every step in full, then the gate and the release: four steps of 0.25 s with gate
        // 0.2 and release 0.1 from 0 come to 1.3 s.
        const float end = s.start + s.step * float(s.steps.size()) + s.gate + s.voice.envelope.release;
        if (c.error.empty() && end > SynthRecipe::kMaxLength)
            c.Fail(where, "ends after " + Number(SynthRecipe::kMaxLength) + " s");
    }
    return c.error;
}

// --- JSON --------------------------------------------------------------------------------------

namespace {

// Reads one JSON object field by field, remembering the path for messages.
class Reader {
public:
    Reader(const json& object, std::string path) : object_(object), path_(std::move(path)) {}

    // Fails on fields outside `known` (catches typos that would silently change a sound).
    void Only(std::initializer_list<const char*> known) {
        // A value that is not an object fails here, and Find then returns null for each key, so
        // the field reads that follow do nothing.
        if (!object_.is_object()) return Fail("", "expected an object");
        for (auto it = object_.begin(); it != object_.end(); ++it) {
            bool ok = false;
            for (const char* k : known) ok = ok || it.key() == k;
            if (!ok) return Fail(PrintableName(it.key()), "unknown field");
        }
    }
    void Float(const char* key, float& out) {
        const json* v = Find(key);
        if (!v) return;
        if (!v->is_number()) return Fail(key, "expected a number");
        out = v->get<float>();
    }
    void Int(const char* key, int& out) {
        const json* v = Find(key);
        if (!v) return;
        // A value past an int would wrap into another, valid-looking one.
        if (!v->is_number_integer() || (v->is_number_unsigned() && v->get<uint64_t>() > uint64_t(INT_MAX)) ||
            (!v->is_number_unsigned() && (v->get<int64_t>() < INT_MIN || v->get<int64_t>() > INT_MAX)))
            return Fail(key, "expected a whole number");
        out = v->get<int>();
    }
    void Seed(const char* key, uint32_t& out) {
        const json* v = Find(key);
        if (!v) return;
        // An unsigned value of 2^63 or more turns negative when read as int64_t, so the test below
        // 0 catches it as well.
        if (!v->is_number_integer() || v->get<int64_t>() < 0 || v->get<int64_t>() > int64_t(UINT32_MAX))
            return Fail(key, "expected a whole number from 0 to " + std::to_string(UINT32_MAX));
        out = v->get<uint32_t>();
    }
    void Bool(const char* key, bool& out) {
        const json* v = Find(key);
        if (!v) return;
        if (!v->is_boolean()) return Fail(key, "expected true or false");
        out = v->get<bool>();
    }
    void String(const char* key, std::string& out) {
        const json* v = Find(key);
        if (!v) return;
        if (!v->is_string()) return Fail(key, "expected a string");
        out = v->get<std::string>();
    }
    void Wave(const char* key, Waveform& out) {
        const json* v = Find(key);
        if (!v) return;
        static const std::pair<const char*, Waveform> kNames[] = {
            {"sine", Waveform::Sine}, {"square", Waveform::Square}, {"triangle", Waveform::Triangle},
            {"saw", Waveform::Saw},   {"noise", Waveform::Noise},   {"pink", Waveform::PinkNoise}};
        // A value that is not a string skips the search and ends in the same message as an unknown
        // name.
        if (v->is_string())
            for (auto& [name, w] : kNames)
                if (v->get<std::string>() == name) {
                    out = w;
                    return;
                }
        Fail(key, "expected one of sine, square, triangle, saw, noise, pink");
    }
    void Filter(const char* key, SynthFilter& out) {
        const json* v = Find(key);
        if (!v) return;
        Reader r(*v, Path(key));
        r.Only({"type", "cutoff", "endCutoff"});
        // Starts from a default filter and not from `out`, so a filter given in JSON replaces the
        // old one whole, and only if it had no error. Envelope differs: it writes straight into
        // its target.
        SynthFilter f;
        if (const json* type = r.Find("type")) {
            // Comparing JSON with a string literal is false for any other type, so a number or a
            // list here falls through to the error.
            if (*type == "lowpass") f.kind = FilterKind::LowPass;
            else if (*type == "highpass") f.kind = FilterKind::HighPass;
            else if (*type == "none") f.kind = FilterKind::None;
            else r.Fail("type", "expected one of lowpass, highpass, none");
        } else {
            r.Fail("type", "missing");
        }
        r.Float("cutoff", f.cutoff);
        r.Float("endCutoff", f.endCutoff);
        if (Take(r)) out = f;
    }
    void Envelope(const char* key, SynthEnvelope& out) {
        const json* v = Find(key);
        if (!v) return;
        Reader r(*v, Path(key));
        r.Only({"attack", "decay", "sustain", "release"});
        // Fields left out keep the values the envelope already had, so {"release": 0.3} changes
        // the release alone.
        r.Float("attack", out.attack);
        r.Float("decay", out.decay);
        r.Float("sustain", out.sustain);
        r.Float("release", out.release);
        Take(r);
    }
    // A list of pitches: Hz or note names.
    void PitchList(const json& list, const std::string& path, std::vector<float>& out) {
        if (!list.is_array()) return FailAt(path, "expected a list of pitches");
        // Gathered aside so that a bad entry leaves `out` alone. An empty list is accepted: as a
        // sequence step it is a rest for tonal waves, and on a tonal note the validator refuses
        // it.
        std::vector<float> pitches;
        for (size_t i = 0; i < list.size(); ++i) {
            const float hz = PitchValue(list[i]);
            if (hz <= 0.f)
                return FailAt(path + "[" + std::to_string(i) + "]",
                              "expected a frequency in Hz or a note name like \"C#5\"");
            pitches.push_back(hz);
        }
        out = std::move(pitches);
    }
    void Pitches(SynthNote& note) {
        const json* one = Find("pitch");
        const json* many = Find("pitches");
        // Refused because one would silently override the other.
        if (one && many) return Fail("pitch", "give either pitch or pitches, not both");
        if (many) PitchList(*many, Path("pitches"), note.pitches);
        if (one) {
            const float hz = PitchValue(*one);
            if (hz <= 0.f) return Fail("pitch", "expected a frequency in Hz or a note name like \"C#5\"");
            note.pitches = {hz};
        }
    }
    void Voice(SynthNote& note) {
        Wave("wave", note.wave);
        Float("sweep", note.sweep);
        Float("gain", note.gain);
        Float("pan", note.pan);
        Float("duty", note.duty);
        Envelope("envelope", note.envelope);
        Filter("filter", note.filter);
    }
    const json* Find(const char* key) const {
        if (!object_.is_object()) return nullptr;
        auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }
    std::string Path(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
    // An empty key puts the error on the object itself and not on one of its fields.
    void Fail(const std::string& key, const std::string& what) { FailAt(key.empty() ? path_ : Path(key), what); }
    void FailAt(const std::string& path, const std::string& what) {
        // The top reader has an empty path, so a document that is a list reports "recipe: expected
        // an object".
        if (error_.empty()) error_ = (path.empty() ? std::string("recipe") : path) + ": " + what;
    }
    // Adopts a nested reader's error; true when it had none.
    bool Take(const Reader& nested) {
        // The nested path is already complete, such as "notes[2].filter.cutoff", so the message is
        // taken over unchanged.
        if (nested.error_.empty()) return true;
        if (error_.empty()) error_ = nested.error_;
        return false;
    }
    const std::string& Error() const { return error_; }

private:
    // Returns 0 for whatever is not a usable pitch: zero or negative numbers, unknown note names
    // and other JSON types. Callers treat 0 as the error.
    static float PitchValue(const json& v) {
        if (v.is_number()) return v.get<float>() > 0.f ? v.get<float>() : 0.f;
        if (v.is_string()) return NoteFrequency(v.get<std::string>());
        return 0.f;
    }

    const json& object_;
    std::string path_;
    std::string error_;
};

}  // namespace

// On failure `error` says why and `out` is untouched; on success `error` is left as it was.
bool ParseSynthRecipe(std::string_view text, SynthRecipe& out, std::string& error) {
    json doc;
    try {
        // Only the parse sits in the try: the reads below test a value's type before converting
        // it.
        doc = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {  // bad syntax, or a number past what a double holds
        error = std::string("synth recipe: not valid JSON: ") + e.what();
        return false;
    }
    SynthRecipe r;
    // The top reader refers to `doc`, and the nested ones to values inside it, so `doc` stays
    // alive and unchanged until the end.
    Reader top(doc, "");
    top.Only({"name", "sampleRate", "channels", "length", "loop", "gain", "seed", "filter", "notes", "sequences"});
    top.String("name", r.name);
    top.Int("sampleRate", r.sampleRate);
    top.Int("channels", r.channels);
    top.Float("length", r.length);
    top.Bool("loop", r.loop);
    top.Float("gain", r.gain);
    top.Seed("seed", r.seed);
    top.Filter("filter", r.filter);
    if (const json* notes = top.Find("notes")) {
        if (!notes->is_array()) top.Fail("notes", "expected a list of notes");
        else
            for (size_t i = 0; i < notes->size() && top.Error().empty(); ++i) {
                Reader n((*notes)[i], "notes[" + std::to_string(i) + "]");
                n.Only({"start", "duration", "pitch", "pitches", "wave", "sweep", "gain", "pan", "duty", "envelope",
                        "filter"});
                SynthNote note;
                n.Float("start", note.start);
                n.Float("duration", note.duration);
                n.Pitches(note);
                n.Voice(note);
                if (top.Take(n)) r.notes.push_back(std::move(note));
            }
    }
    if (const json* seqs = top.Find("sequences")) {
        if (!seqs->is_array()) top.Fail("sequences", "expected a list of sequences");
        else
            for (size_t i = 0; i < seqs->size() && top.Error().empty(); ++i) {
                const std::string path = "sequences[" + std::to_string(i) + "]";
                Reader s((*seqs)[i], path);
                s.Only({"start", "step", "gate", "steps", "voice"});
                SynthSequence seq;
                s.Float("start", seq.start);
                s.Float("step", seq.step);
                s.Float("gate", seq.gate);
                if (const json* steps = s.Find("steps")) {
                    if (!steps->is_array()) s.Fail("steps", "expected a list of steps (each a list of pitches)");
                    else
                        for (size_t k = 0; k < steps->size(); ++k) {
                            // Each step gets its slot, even an empty one, because a step's index
                            // decides when it sounds.
                            seq.steps.emplace_back();
                            s.PitchList((*steps)[k], path + ".steps[" + std::to_string(k) + "]", seq.steps.back());
                        }
                }
                if (const json* voice = s.Find("voice")) {
                    Reader v(*voice, path + ".voice");
                    // Start, duration and pitches are not accepted in a voice: FlattenNotes sets
                    // them from the sequence's step, gate and steps.
                    v.Only({"wave", "sweep", "gain", "pan", "duty", "envelope", "filter"});
                    v.Voice(seq.voice);
                    // The result can be ignored: an error moves into `s` and then into `top`,
                    // which refuses the sequence.
                    s.Take(v);
                }
                if (top.Take(s)) r.sequences.push_back(std::move(seq));
            }
    }
    if (!top.Error().empty()) {
        // The name was read before the rest, so it can label the message even when another field
        // failed.
        error = (r.name.empty() ? std::string("synth recipe") : "synth recipe \"" + PrintableName(r.name) + "\"") +
                ": " + top.Error();
        return false;
    }
    // Types are right by now, but values may not be: a gain of 20 is a valid number and is refused
    // here, above the limit of 16.
    if (std::string problem = ValidateSynthRecipe(r); !problem.empty()) {
        error = std::move(problem);
        return false;
    }
    out = std::move(r);
    return true;
}

}  // namespace pf
