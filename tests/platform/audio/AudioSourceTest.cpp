/*
 * Drives audio sources against an audio system on the Null backend and judges the outcome from its
 * log of requests and its count of sounding voices. The fixture registers the system with an
 * engine, and a headless backend advances that engine frame by frame, so sound lengths can be
 * checked as frame counts at 60 frames to the second. A typical test creates a source, issues
 * requests, steps some frames and then reads the log, clearing it first when only later requests
 * should count. The last test builds an engine with no audio system to check that sources cope
 * without one.
 */
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pf {
namespace {

// The sample count is seconds times the clip's own default sample rate, truncated to a whole
// number. The constant 0.25 gives the clip content, since a clip with no samples is not played at
// all.
AudioClipPtr MakeClip(const std::string& name, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->SetSamples(std::vector<float>(size_t(seconds * float(clip->sampleRate)), 0.25f));
    return clip;
}

class AudioNull : public ::testing::Test {
protected:
    // The body runs after the members below are constructed, so the system is complete when its
    // address is handed over.
    AudioNull() { engine.AddSystem(&audio); }

    // The game object owns the returned source, so the pointer is good only until that object is
    // destroyed.
    AudioSource* MakeSource(const std::string& name, AudioBus bus = AudioBus::Sfx) {
        auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
        source->bus = bus;
        return source;
    }
    // Counts only what the log still holds: a ClearRecords call starts the tally again. Each
    // comparison adds 1 when it matches and 0 otherwise.
    int Count(AudioRequest request) const {
        int n = 0;
        for (const AudioRecord& r : audio.Records()) n += r.request == request;
        return n;
    }

    // Declaration order matters: the backend is built on a reference to the engine, so the engine
    // must come first. Destruction runs in reverse, so the audio system goes before the engine.
    Engine engine;
    HeadlessBackend backend{engine};
    AudioSystem audio{AudioBackendKind::Null};
    AudioClipPtr blip = MakeClip("blip", 0.5f);   // 30 frames
    AudioClipPtr tune = MakeClip("tune", 2.f);
};

TEST_F(AudioNull, IsTheCurrentSystemAndLeavesWithItsDestructor) {
    EXPECT_EQ(AudioSystem::CurrentOrNull(), &audio);
    EXPECT_EQ(audio.Backend(), AudioBackendKind::Null);
    {
        // The capture has to exist before the second system is built, because the message comes
        // from that construction.
        LogCapture log;
        auto second = std::make_unique<AudioSystem>(AudioBackendKind::Null);
        EXPECT_TRUE(log.Contains("a second AudioSystem"));
        EXPECT_EQ(AudioSystem::CurrentOrNull(), second.get());
    }
    // The newest system takes over as current, and its destruction leaves none: the fixture's
    // system is still alive but is not reinstated.
    EXPECT_EQ(AudioSystem::CurrentOrNull(), nullptr);
}

TEST_F(AudioNull, OneShotRecordsClipVolumeAndFrame) {
    struct Case {
        float sourceVolume, scale, busVolume, masterVolume, expected;
    };
    // Source volume is limited to 1 first, then its product with the scale is limited to the range
    // 0 to 1, then bus and master volumes multiply in. So 0.5 at scale 4 gives 2, cut to 1, while
    // 2 at scale 0.5 becomes 1 times 0.5, or 0.5; limiting only the product would give 1 there. A
    // negative scale ends at 0 and is still recorded.
    const Case cases[] = {
        {1.f, 1.f, 1.f, 1.f, 1.f},     {0.8f, 0.5f, 1.f, 1.f, 0.4f}, {1.f, 1.f, 0.5f, 0.5f, 0.25f},
        {0.5f, 4.f, 1.f, 1.f, 1.f},    // a scale cannot push past full volume
        {2.f, 0.5f, 1.f, 1.f, 0.5f},   // nor can a source volume above 1
        {1.f, -1.f, 1.f, 1.f, 0.f},
    };
    AudioSource* source = MakeSource("player");
    // Moves off frame 0 so the recorded frame number is a real check; no case steps again, so they
    // all expect 3.
    backend.RunFrames(3);
    for (const Case& c : cases) {
        audio.ClearRecords();
        source->volume = c.sourceVolume;
        audio.SetBusVolume(AudioBus::Sfx, c.busVolume);
        audio.SetMasterVolume(c.masterVolume);
        source->PlayOneShot(blip, c.scale);
        ASSERT_EQ(audio.Records().size(), 1u);
        const AudioRecord& r = audio.Records()[0];
        EXPECT_EQ(r.request, AudioRequest::OneShot);
        EXPECT_EQ(r.clip, "blip");
        EXPECT_EQ(r.source, "player");
        EXPECT_EQ(r.bus, AudioBus::Sfx);
        EXPECT_FALSE(r.loop);
        EXPECT_EQ(r.frame, 3u);
        EXPECT_NEAR(r.volume, c.expected, 1e-6f) << c.sourceVolume << " " << c.scale;
    }
}

TEST_F(AudioNull, TheRecordLogIsBoundedAndNeverGrowsItsStorage) {
    // A long headless run must not grow the process by what it played.
    const size_t capacity = audio.Records().capacity();
    EXPECT_GE(capacity, AudioSystem::kRecordLimit);
    AudioSource* source = MakeSource("player");
    // Enough plays to pass the limit several times over, with 7 extra so the run does not end on
    // an exact multiple of it.
    const size_t plays = AudioSystem::kRecordLimit * 3 + 7;
    for (size_t i = 0; i < plays; ++i) {
        // The volume serves as a tag that cycles through 0.00 to 0.99, letting the final check
        // recognise the last play.
        source->volume = float(i % 100) / 100.f;
        source->PlayOneShot(blip);
        if (i % 32 == 0) backend.Step();
    }
    EXPECT_LE(audio.Records().size(), AudioSystem::kRecordLimit);
    // Making room may discard older records in bulk, but at least half the limit must survive.
    EXPECT_GE(audio.Records().size(), AudioSystem::kRecordLimit / 2);
    EXPECT_EQ(audio.Records().capacity(), capacity);
    EXPECT_FLOAT_EQ(audio.Records().back().volume, float((plays - 1) % 100) / 100.f);  // the newest is kept
}

TEST_F(AudioNull, OneShotsOverlapAndEndWithTheirClip) {
    AudioSource* source = MakeSource("player");
    for (int i = 0; i < 3; ++i) source->PlayOneShot(blip);
    EXPECT_EQ(audio.SoundingVoices(), 3);
    EXPECT_FALSE(source->IsPlaying());  // IsPlaying is about Play()
    // The clip lasts 30 frames, so 29 falls one short of its end and the 2 that follow reach frame
    // 31, one past it. The margin keeps the test off the exact boundary.
    backend.RunFrames(29);
    EXPECT_EQ(audio.SoundingVoices(), 3);
    backend.RunFrames(2);
    EXPECT_EQ(audio.SoundingVoices(), 0);
    EXPECT_EQ(Count(AudioRequest::Stop), 0);  // running out is not a stop
}

TEST_F(AudioNull, PlayStopAndLoop) {
    struct Case {
        bool loop;
        bool playingAfterTwoSeconds;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        audio.ClearRecords();
        AudioSource* source = MakeSource("music", AudioBus::Music);
        source->clip = blip;
        source->loop = c.loop;
        source->Play();
        ASSERT_EQ(audio.Records().size(), 1u);
        EXPECT_EQ(audio.Records()[0].request, AudioRequest::Play);
        EXPECT_EQ(audio.Records()[0].loop, c.loop);
        EXPECT_EQ(audio.Records()[0].bus, AudioBus::Music);
        EXPECT_TRUE(source->IsPlaying());
        // 120 frames are two seconds, four times the length of the clip: a single play is long
        // over, and a loop has wrapped around.
        backend.RunFrames(120);
        EXPECT_EQ(source->IsPlaying(), c.playingAfterTwoSeconds);
        source->Stop();
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_EQ(Count(AudioRequest::Stop), c.loop ? 1 : 0);  // only a sounding voice is stopped
        Destroy(source->Owner());
        // Destruction takes effect at the end of a frame, so this step removes the source before
        // the next case makes its own.
        backend.Step();
    }
}

TEST_F(AudioNull, PlayRestartsTheClipAndStopEndsOneShotsToo) {
    AudioSource* source = MakeSource("player");
    source->clip = tune;
    source->Play();
    source->PlayOneShot(blip);
    source->Play();
    EXPECT_EQ(audio.SoundingVoices(), 2);  // the second Play replaced the first
    // The four records are Play tune, OneShot blip, Stop tune, Play tune. Restarting logs a stop
    // for the voice it replaces and leaves the one-shot sounding, whereas Stop below ends both.
    ASSERT_EQ(audio.Records().size(), 4u);
    EXPECT_EQ(audio.Records()[2].request, AudioRequest::Stop);
    EXPECT_EQ(audio.Records()[2].clip, "tune");
    source->Stop();
    EXPECT_EQ(audio.SoundingVoices(), 0);
}

TEST_F(AudioNull, VolumeChangesReachPlayingSounds) {
    AudioSource* music = MakeSource("music", AudioBus::Music);
    music->clip = tune;
    music->loop = true;
    music->Play();
    EXPECT_FLOAT_EQ(audio.PlayingVolume(*music), 1.f);
    music->volume = 0.32f;
    // Volume and mute are plain fields on the source, so a frame is run to carry them to the
    // voice. The bus volume below goes through a call and shows at once: 0.32 times 0.5 is 0.16.
    backend.Step();
    EXPECT_FLOAT_EQ(audio.PlayingVolume(*music), 0.32f);
    audio.SetBusVolume(AudioBus::Music, 0.5f);
    EXPECT_FLOAT_EQ(audio.PlayingVolume(*music), 0.16f);
    audio.SetBusVolume(AudioBus::Sfx, 0.1f);  // another bus
    EXPECT_FLOAT_EQ(audio.PlayingVolume(*music), 0.16f);
    music->mute = true;
    backend.Step();
    EXPECT_FLOAT_EQ(audio.PlayingVolume(*music), 0.f);
    EXPECT_TRUE(music->IsPlaying());  // a muted source plays on silently
}

TEST_F(AudioNull, DisabledSourceOrInactiveObjectIsSilent) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*silence)(AudioSource*);
    };
    const Case cases[] = {
        {"disabled source", [](AudioSource* s) { s->SetEnabled(false); }},
        {"inactive object", [](AudioSource* s) { s->Owner()->SetActive(false); }},
        {"inactive parent", [](AudioSource* s) {
             auto* parent = GameObject::Create("parent");
             s->GetTransform()->SetParent(parent->GetTransform());
             // The source and its own object stay switched on here; only the parent's state
             // silences them.
             parent->SetActive(false);
         }},
    };
    for (const Case& c : cases) {
        audio.ClearRecords();
        AudioSource* playing = MakeSource("playing");
        playing->clip = tune;
        playing->loop = true;
        playing->Play();
        playing->PlayOneShot(blip);
        c.silence(playing);
        // No frame is run after silencing, so the voices must end immediately. Both the loop and
        // the one-shot log a stop, hence the count of 2.
        EXPECT_FALSE(playing->IsPlaying()) << c.what;
        EXPECT_EQ(audio.SoundingVoices(), 0) << c.what;
        EXPECT_EQ(Count(AudioRequest::Stop), 2) << c.what;

        audio.ClearRecords();
        // Requests made while silenced are dropped without a record, not queued.
        playing->Play();
        playing->PlayOneShot(blip);
        EXPECT_TRUE(audio.Records().empty()) << c.what;
        EXPECT_FALSE(playing->IsPlaying()) << c.what;
        backend.Step();
    }
}

TEST_F(AudioNull, PlayOnEnableStartsWhenTheSourceComesBack) {
    AudioSource* music = nullptr;
    {
        // The fields are filled in while the scope is open, and the source starts by itself once
        // it closes, with no call to Play.
        BuildScope build;
        music = MakeSource("music", AudioBus::Music);
        music->clip = tune;
        music->loop = true;
        music->playOnEnable = true;
    }
    EXPECT_TRUE(music->IsPlaying());
    music->SetEnabled(false);
    EXPECT_FALSE(music->IsPlaying());
    music->SetEnabled(true);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(Count(AudioRequest::Play), 2);
    EXPECT_EQ(Count(AudioRequest::Stop), 1);
}

TEST_F(AudioNull, BusMuteSuppressesPlaysOnThatBusOnly) {
    AudioSource* sfx = MakeSource("sfx");
    AudioSource* music = MakeSource("music", AudioBus::Music);
    music->clip = tune;
    music->loop = true;

    audio.SetBusMute(AudioBus::Sfx, true);
    sfx->PlayOneShot(blip);
    music->Play();
    ASSERT_EQ(audio.Records().size(), 1u);
    EXPECT_EQ(audio.Records()[0].clip, "tune");

    audio.ClearRecords();
    audio.SetBusMute(AudioBus::Sfx, false);
    // Muting here stops the voice and logs it, yet the looping source still reports that it is
    // playing. The one-shot sent meanwhile leaves no record, so that stop is the only entry.
    audio.SetMasterMute(true);
    EXPECT_TRUE(music->IsPlaying());  // waits for the master mute to lift
    sfx->PlayOneShot(blip);
    backend.RunFrames(10);
    EXPECT_EQ(audio.SoundingVoices(), 0);
    ASSERT_EQ(audio.Records().size(), 1u);
    EXPECT_EQ(audio.Records()[0].request, AudioRequest::Stop);

    audio.ClearRecords();
    audio.SetMasterMute(false);
    ASSERT_EQ(audio.Records().size(), 1u);  // the loop comes back; the dropped one-shot does not
    EXPECT_EQ(audio.Records()[0].request, AudioRequest::Play);
    EXPECT_EQ(audio.Records()[0].clip, "tune");
    EXPECT_EQ(audio.SoundingVoices(), 1);
}

TEST_F(AudioNull, MutedLoopStartedMeanwhileSoundsWhenTheBusOpens) {
    audio.SetBusMute(AudioBus::Music, true);
    AudioSource* music = MakeSource("music", AudioBus::Music);
    music->clip = tune;
    music->loop = true;
    music->Play();
    // Stop withdraws the waiting start and the next Play sets it again. Nothing is logged while
    // muted, and opening the bus must start one voice, not one per Play call.
    music->Stop();
    music->Play();
    EXPECT_TRUE(audio.Records().empty());
    audio.SetBusMute(AudioBus::Music, false);
    EXPECT_EQ(Count(AudioRequest::Play), 1);
    EXPECT_EQ(audio.SoundingVoices(), 1);
}

TEST_F(AudioNull, SourceOnADestroyedObjectStops) {
    AudioSource* source = MakeSource("doomed");
    source->clip = tune;
    source->loop = true;
    source->Play();
    source->PlayOneShot(blip);
    Destroy(source->Owner());
    EXPECT_EQ(audio.SoundingVoices(), 2);  // destruction waits for the end of the frame
    backend.Step();
    EXPECT_EQ(audio.SoundingVoices(), 0);
    EXPECT_EQ(Count(AudioRequest::Stop), 2);
    // A further frame confirms that nothing revives the voices once the object is gone.
    backend.Step();
    EXPECT_EQ(audio.SoundingVoices(), 0);
}

TEST_F(AudioNull, SoundsKeepRealTimeWhileTheGameIsPaused) {
    AudioSource* source = MakeSource("player");
    // Set before any frame runs, so scaled time never leaves zero and the exact comparison at the
    // end holds.
    engine.Clock().timeScale = 0.f;
    source->PlayOneShot(blip);
    ASSERT_EQ(Count(AudioRequest::OneShot), 1);
    EXPECT_EQ(audio.SoundingVoices(), 1);
    backend.RunFrames(29);
    EXPECT_EQ(audio.SoundingVoices(), 1);  // still sounding just before its half second ends
    backend.RunFrames(2);
    EXPECT_EQ(audio.SoundingVoices(), 0);  // over in real time, though scaled time stood still
    EXPECT_EQ(engine.Clock().time, 0.f);
}

TEST_F(AudioNull, PitchShortensTheClipAndIsRecorded) {
    AudioSource* source = MakeSource("player");
    source->pitch = 2.f;
    source->PlayOneShot(blip);
    EXPECT_FLOAT_EQ(audio.Records().back().pitch, 2.f);
    EXPECT_EQ(audio.SoundingVoices(), 1);
    backend.RunFrames(14);
    EXPECT_EQ(audio.SoundingVoices(), 1);  // a 0.5 s clip at double speed lasts 0.25 s (15 frames)
    // 14 and 2 make 16 frames, one past the 15 that the sped-up clip lasts.
    backend.RunFrames(2);
    EXPECT_EQ(audio.SoundingVoices(), 0);
}

TEST_F(AudioNull, MissingOrEmptyClipsPlayNothing) {
    AudioSource* source = MakeSource("player");
    // Covers three ways to have nothing to play: no clip assigned, a null clip, and a clip without
    // samples.
    source->Play();
    source->PlayOneShot(nullptr);
    source->PlayOneShot(std::make_shared<AudioClip>());
    EXPECT_TRUE(audio.Records().empty());
    EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioWithoutSystem, SourcesStaySilent) {
    Engine engine;
    HeadlessBackend backend{engine};
    LogCapture log;
    auto* source = GameObject::Create("lonely")->AddComponent<AudioSource>();
    // A real clip is assigned so that the silence comes from the absent system and not from an
    // absent clip.
    source->clip = MakeClip("blip", 0.1f);
    source->Play();
    source->PlayOneShot(source->clip);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(log.Count("no AudioSystem"), 1);  // said once, not per sound
    backend.Step();
    source->Play();
    EXPECT_EQ(log.Count("no AudioSystem"), 1);
}

}  // namespace
}  // namespace pf
