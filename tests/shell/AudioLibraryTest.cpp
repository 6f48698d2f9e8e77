// The shipped sounds: every kind renders to a clip of sane length and level with the character of
// its event, the music loops without a seam, and a wrong clip table or recipe stops start-up with
// a message naming the file and the field.
#include "ShellSceneFixture.h"

#include "shell/AudioLibrary.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

namespace {

using shelltest::Shipped;

// Judges the shipped sounds by figures taken from their samples, then feeds spoiled copies of the
// audio folder to AudioLibrary. The first tests fetch clips from the shared Shipped() library,
// whose soundDatas list is indexed by the SoundType value, and reduce them to loudness, brightness
// and a rough pitch. The table tests copy the shipped folder to a temporary one, break one thing
// in it, and expect LoadDir() to fail with a precise message while the library keeps what it held.
// They edit the shipped text itself, so a change to that content can call for a change here.
struct Level {
    float peak = 0.f;
    double rms = 0.0;
    int clipped = 0;
    float tail = 0.f;  // loudest sample of the last 5 ms
};

Level Measure(const pf::AudioClip& clip) {
    Level l;
    double sum = 0.0;
    const std::vector<float>& samples = clip.Samples();
    const size_t n = samples.size();
    // 5 ms is 1/200 s, and the frame count is multiplied by the channels because Samples() holds
    // them all in one list: 240 samples for one channel at 48 kHz. The min keeps the unsigned
    // subtraction from wrapping on a shorter clip.
    const size_t tailFrom = n - std::min(n, size_t(clip.sampleRate / 200) * size_t(clip.channels));
    for (size_t i = 0; i < n; ++i) {
        const float a = std::fabs(samples[i]);
        l.peak = std::max(l.peak, a);
        sum += double(a) * a;
        // Counts samples at or next to full scale, where a sound that was too loud would have been
        // cut off.
        l.clipped += a >= 0.999f;
        if (i >= tailFrom) l.tail = std::max(l.tail, a);
    }
    // An empty clip gives 0 instead of dividing by zero.
    l.rms = n ? std::sqrt(sum / double(n)) : 0.0;
    return l;
}

// Share of the energy above ~2 kHz: glass, clicks and sizzles are bright, thuds and crashes dark.
double Brightness(const pf::AudioClip& clip) {
    // Weight of a one-pole low-pass at 2 kHz, worked out from the clip's rate so that the split
    // stays at the same pitch: about 0.23 at 48 kHz.
    const double a = 1.0 - std::exp(-6.283185307179586 * 2000.0 / clip.sampleRate);
    double lp = 0.0, low = 0.0, high = 0.0;
    for (size_t i = 0; i < clip.Frames(); ++i) {
        const double x = clip.Sample(i);
        // `lp` follows the slow part of the wave; what it cannot follow, x - lp, counts as the
        // high part. The filter's slope is gentle, so the split is a rough one.
        lp += a * (x - lp);
        low += lp * lp;
        high += (x - lp) * (x - lp);
    }
    // The floor makes a silent clip return 0 rather than a division of zero by zero.
    return high / std::max(low + high, 1e-12);
}

// Zero crossings per second over a stretch: a rough pitch, enough to tell rising from falling.
double CrossingRate(const pf::AudioClip& clip, float from, float to) {
    // The end is held to the clip's length, but the result is still divided by the full stretch,
    // so a stretch reaching past the end reads too low.
    const size_t a = size_t(from * clip.sampleRate), b = std::min(clip.Frames(), size_t(to * clip.sampleRate));
    int crossings = 0;
    // Each sample is compared with the one before it, hence the start at a + 1. A plain tone
    // crosses zero twice a cycle, so 440 Hz gives about 880.
    for (size_t i = a + 1; i < b; ++i) crossings += (clip.Sample(i - 1) < 0.f) != (clip.Sample(i) < 0.f);
    return crossings / double(to - from);
}

const pf::AudioClip& SoundClip(SoundType type) {
    const AudioLibrary& lib = Shipped().audio;
    // The enum value serves as the index, which holds because the table must list the kinds in
    // enum order; a swapped pair is refused on loading, as tested below.
    return *lib.Clip(lib.record.soundDatas[size_t(type)]);
}

TEST(ShippedSounds, EveryKindRendersShortAndCleanAtAHearableLevel) {
    const AudioLibrary& lib = Shipped().audio;
    // Stops the test here on a wrong size, since the loop below indexes the list by enum value.
    ASSERT_EQ(lib.record.soundDatas.size(), size_t(EnumCount<SoundType>()));
    // Holds whole sample lists, so two kinds that render exactly alike collapse into one entry and
    // the final count falls short.
    std::set<std::vector<float>> distinct;
    for (const EnumEntry<SoundType>& s : EnumEntries<SoundType>()) {
        SCOPED_TRACE(std::string(s.name));
        const pf::AudioClipPtr clip = lib.Clip(lib.record.soundDatas[size_t(s.value)]);
        ASSERT_TRUE(clip);
        const float longest = s.value == SoundType::Winning ? 2.5f : 1.f;  // only the win jingle runs on
        EXPECT_GT(clip->Length(), 0.03f);
        EXPECT_LE(clip->Length(), longest);
        const Level l = Measure(*clip);
        EXPECT_GE(l.peak, 0.2f);
        EXPECT_EQ(l.clipped, 0) << "peak " << l.peak;
        // The peak alone would let through a clip that is one short spike in near silence; the
        // mean level rules that out.
        EXPECT_GE(l.rms, 0.02) << "too quiet";
        EXPECT_LT(l.tail, 0.05f) << "ends with a click";
        distinct.insert(clip->Samples());
    }
    EXPECT_EQ(distinct.size(), size_t(EnumCount<SoundType>())) << "two kinds sound the same";
}

TEST(ShippedSounds, EachKindHasTheCharacterOfItsEvent) {
    struct Bright {
        SoundType type;
        bool bright;
    };
    const Bright tones[] = {
        {SoundType::GlassBreak, true},      {SoundType::GlassShatter, true}, {SoundType::StoreClick, true},
        {SoundType::Burn, true},
        {SoundType::Crash, false},          {SoundType::ObstacleBump, false}, {SoundType::Landing, false},
        {SoundType::End2JumpPad, false},
    };
    for (const Bright& t : tones) {
        SCOPED_TRACE(std::string(ToString(t.type)));
        const double b = Brightness(SoundClip(t.type));
        // The gap between 0.5 and 0.2 is deliberate room: a sound that lands between them fails
        // whichever way it is listed.
        if (t.bright) {
            EXPECT_GT(b, 0.5);
        } else {
            EXPECT_LT(b, 0.2);
        }
    }
    struct Sweep {
        SoundType type;
        // Seconds into the clip. The pitch from `from` to `mid` is compared with that from `mid`
        // to `to`, so both stretches should lie inside the sound.
        float from, mid, to;
        bool rising;
    };
    const Sweep sweeps[] = {
        {SoundType::Jump, 0.f, 0.08f, 0.16f, true},
        {SoundType::CollectOrb, 0.f, 0.07f, 0.14f, true},
        {SoundType::Fall, 0.02f, 0.35f, 0.7f, false},
        {SoundType::PoorCreatureDie, 0.f, 0.035f, 0.07f, true},  // a squeak: up, then down
        {SoundType::PoorCreatureDie, 0.08f, 0.15f, 0.22f, false},
    };
    for (const Sweep& s : sweeps) {
        SCOPED_TRACE(std::string(ToString(s.type)));
        const double first = CrossingRate(SoundClip(s.type), s.from, s.mid);
        const double second = CrossingRate(SoundClip(s.type), s.mid, s.to);
        if (s.rising) {
            // The change must be clear, not just measurable: after 1000 crossings a second, a rise
            // needs more than 1300 and a fall less than about 770.
            EXPECT_GT(second, first * 1.3);
        } else {
            EXPECT_LT(second, first / 1.3);
        }
    }
    // The speed zone's whoosh swells instead of starting at full level.
    const pf::AudioClip& whoosh = SoundClip(SoundType::SpeedBoost);
    // Copies, so the shared clip is left alone and both parts keep its sample rate for Measure().
    pf::AudioClip head = whoosh, body = whoosh;
    const std::vector<float>& all = whoosh.Samples();
    // For one channel this is the first 25 ms, and the body runs from 200 to 400 ms; at 48 kHz
    // that is 1200 samples against 9600. The opening must have less than half the body's mean
    // level.
    head.SetSamples({all.begin(), all.begin() + whoosh.sampleRate / 40});
    body.SetSamples({all.begin() + whoosh.sampleRate / 5, all.begin() + whoosh.sampleRate / 5 * 2});
    EXPECT_LT(Measure(head).rms, Measure(body).rms * 0.5);
}

TEST(ShippedSounds, TheMusicIsASeamlessLoopOfSeveralSeconds) {
    const AudioLibrary& lib = Shipped().audio;
    ASSERT_EQ(lib.record.musicDatas.size(), size_t(EnumCount<MusicType>()));
    const pf::AudioClipPtr music = lib.Clip(lib.record.musicDatas[size_t(MusicType::Casual)]);
    ASSERT_TRUE(music);
    EXPECT_GE(music->Length(), 4.f);
    EXPECT_LE(music->Length(), 30.f);
    const Level l = Measure(*music);
    EXPECT_EQ(l.clipped, 0);
    EXPECT_GE(l.rms, 0.03);
    // When the loop repeats, the last sample is followed directly by the first, so a large step
    // between the two would be heard each time round.
    EXPECT_LT(std::fabs(music->Samples().back() - music->Samples().front()), 0.05f) << "the loop seam clicks";
}

// --- the clip table ------------------------------------------------------------------------------

class AudioTableTest : public ::testing::Test {
public:
    std::filesystem::path Dir() const { return folder.Path(); }
    // A fresh copy of the shipped audio folder.
    void Fresh() const {
        // Emptied first, because copy_file refuses to write over an existing file and the last
        // case may have spoiled or removed some.
        for (const auto& entry : std::filesystem::directory_iterator(Dir())) std::filesystem::remove(entry.path());
        for (const auto& entry : std::filesystem::directory_iterator(shelltest::ContentDir() + "/audio"))
            std::filesystem::copy_file(entry.path(), Dir() / entry.path().filename());
    }
    std::string Read(const std::string& file) const {
        std::ifstream in(Dir() / file);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the library reads it.
    void Write(const std::string& file, const std::string& text) const { std::ofstream(Dir() / file) << text; }
    void Replace(const std::string& file, const std::string& from, const std::string& to) const {
        std::string text = Read(file);
        // Only the first match is changed, and text that is not found fails here; otherwise the
        // folder would stay intact and the case would test nothing.
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        Write(file, text.replace(at, from.size(), to));
    }

private:
    shelltest::TempFolder folder;
};

TEST_F(AudioTableTest, BadContentNamesTheFileAndFieldAndChangesNothing) {
    struct Case {
        const char* name;
        // Takes the fixture as const, which is why its helpers are const and public.
        std::function<void(const AudioTableTest&)> spoil;
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"swapped kinds",
         [](const AudioTableTest& t) { t.Replace(AudioLibrary::kTableFile, "\"Crash\"", "\"Jump\""); },
         AudioLibrary::kTableFile, "soundDatas[3].type: expected \"Crash\", found \"Jump\""},
        {"a kind missing",
         [](const AudioTableTest& t) {
             // The comma and line break before the entry go with it, so the table remains valid
             // JSON and the missing entry is its only error.
             t.Replace(AudioLibrary::kTableFile, ",\n    {\"type\": \"Burn\", \"recipe\": \"burn\"}", "");
         },
         AudioLibrary::kTableFile, "soundDatas: expected 21 entries"},
        {"a recipe name that is a path",
         [](const AudioTableTest& t) { t.Replace(AudioLibrary::kTableFile, "\"recipe\": \"jump\"", "\"recipe\": \"../jump\""); },
         AudioLibrary::kTableFile, "soundDatas[7].recipe: expected a recipe name"},
        {"a recipe file missing",
         [](const AudioTableTest& t) { std::filesystem::remove(t.Dir() / "landing.json"); }, "landing.json",
         "cannot read the recipe"},
        {"a misspelt recipe field",
         [](const AudioTableTest& t) { t.Replace("fall.json", "\"duration\"", "\"duratoin\""); }, "fall.json",
         "notes[0].duratoin: unknown field"},
        {"a recipe under another name",
         [](const AudioTableTest& t) { t.Replace("burn.json", "\"name\": \"burn\"", "\"name\": \"sizzle\""); },
         "burn.json", "name: expected \"burn\""},
        {"a table field name with a line break",
         [](const AudioTableTest& t) { t.Replace(AudioLibrary::kTableFile, "\"soundDatas\"", "\"sound\\nDatas\""); },
         AudioLibrary::kTableFile, "sound\\nDatas: unknown field"},
        {"a table that is not JSON", [](const AudioTableTest& t) { t.Write(AudioLibrary::kTableFile, "{\"soundDatas\": ["); },
         AudioLibrary::kTableFile, "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an intact copy, so an error can come only from that case's own
        // change.
        Fresh();
        c.spoil(*this);
        AudioLibrary lib;
        // A marker put in before loading: a failed load that cleared or partly filled the record
        // would lose it.
        lib.record.soundDatas = {"kept"};
        std::string error;
        EXPECT_FALSE(lib.LoadDir(Dir().string(), error));
        // rfind with position 0 tests only the start of the text, so the message has to begin with
        // the full path of the file at fault.
        EXPECT_EQ(error.rfind((Dir() / c.file).string() + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // A message stays on one line even when it quotes content: the field name holding a line
        // break must come back with the break written as an escape.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(lib.record.soundDatas, std::vector<std::string>{"kept"});
        EXPECT_EQ(lib.ClipCount(), 0u);
    }
}

}  // namespace
