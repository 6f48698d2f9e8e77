// The SDL backend on SDL's dummy driver (the real callback mixer, no sound card needed), and the
// fall-back to the Null backend when no device opens.
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Synth.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace pf {
namespace {

// Make only times the clip; the samples are rendered when something first needs them, so a tone of
// several seconds costs little until it is played.
AudioClipPtr Tone(const char* name, float seconds) {
    SynthRecipe r;
    r.name = name;
    SynthNote n;
    n.pitches = {440.f};
    n.duration = seconds;
    r.notes = {n};
    return Synth::Make(r);
}

class AudioSdl : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads its driver name from the environment when audio opens, so this has to come
        // before the AudioSystem is built.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio = std::make_unique<AudioSystem>(AudioBackendKind::Sdl);
        // A skip here leaves the engine without the system and the test body does not run, but
        // TearDown still does.
        if (audio->Backend() != AudioBackendKind::Sdl) GTEST_SKIP() << "SDL has no dummy audio driver here";
        engine.AddSystem(audio.get());
    }
    void TearDown() override {
        // The device closes while the variable still names its driver; after that, clearing it
        // keeps the dummy driver from reaching later tests in the same process.
        audio.reset();
        unsetenv("SDL_AUDIODRIVER");
    }

    // Declared before the backend, which is built from it.
    Engine engine;
    HeadlessBackend backend{engine};
    // Owned here; the engine is handed a plain pointer.
    std::unique_ptr<AudioSystem> audio;
    // Five seconds outlast the short tests that play it, so a voice on this clip ends only when
    // something stops it.
    AudioClipPtr longTone = Tone("long", 5.f);
};

TEST_F(AudioSdl, LoopsPlayOnTheirChannelUntilStopped) {
    auto* source = GameObject::Create("music")->AddComponent<AudioSource>();
    source->clip = longTone;
    source->loop = true;
    source->bus = AudioBus::Music;
    audio->Preload(longTone);
    source->Play();
    backend.RunFrames(5);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(audio->SoundingVoices(), 1);
    EXPECT_TRUE(audio->Records().empty());  // only the Null backend records
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    // No frame runs after Stop, so the channel must be free as soon as the call returns.
    EXPECT_EQ(audio->SoundingVoices(), 0);
}

// The device's callback plays a one-shot to its end and frees the channel; a loop goes round.
TEST_F(AudioSdl, TheDeviceEndsOneShotsAndKeepsLoopsGoing) {
    auto* sfx = GameObject::Create("sfx")->AddComponent<AudioSource>();
    auto* music = GameObject::Create("music")->AddComponent<AudioSource>();
    const AudioClipPtr blip = Tone("blip", 0.05f);
    EXPECT_FALSE(blip->Rendered());
    sfx->PlayOneShot(blip);
    EXPECT_TRUE(blip->Rendered());  // made on the game's thread before the device reads it
    music->clip = Tone("loop", 0.05f);
    music->loop = true;
    music->Play();
    EXPECT_EQ(audio->SoundingVoices(), 2);
    // The dummy driver pulls buffers at the device's pace: a few tenths of a second is many.
    for (int i = 0; i < 100 && audio->SoundingVoices() > 1; ++i) {
        // Real time has to pass for the driver's own thread to pull buffers. The wait is at most
        // 100 rounds of 10 ms, about a second, so a one-shot that never ends fails the check below
        // instead of hanging.
        SDL_Delay(10);
        backend.Step();
    }
    EXPECT_EQ(audio->SoundingVoices(), 1);
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(AudioSdl, ABurstOfOneShotsCannotTakeTheLoopChannels) {
    auto* sfx = GameObject::Create("sfx")->AddComponent<AudioSource>();
    // Twice as many requests as there are channels: if one-shots could use every channel, this
    // would fill them all.
    for (int i = 0; i < 2 * AudioSystem::kChannels; ++i) sfx->PlayOneShot(longTone);
    const int oneShots = audio->SoundingVoices();
    EXPECT_GT(oneShots, 0);
    EXPECT_LT(oneShots, AudioSystem::kChannels);

    auto* music = GameObject::Create("music")->AddComponent<AudioSource>();
    music->clip = longTone;
    music->loop = true;
    music->Play();
    EXPECT_TRUE(music->IsPlaying());
    // The loop gets a channel of its own and no one-shot is cut off to make room for it.
    EXPECT_EQ(audio->SoundingVoices(), oneShots + 1);
}

TEST_F(AudioSdl, MutingABusStopsItsVoicesAndBringsLoopsBack) {
    auto* sfx = GameObject::Create("sfx")->AddComponent<AudioSource>();
    auto* music = GameObject::Create("music")->AddComponent<AudioSource>();
    music->clip = longTone;
    music->loop = true;
    music->bus = AudioBus::Music;
    music->Play();
    sfx->PlayOneShot(longTone);
    EXPECT_EQ(audio->SoundingVoices(), 2);
    audio->SetBusMute(AudioBus::Music, true);
    // Only the loop was put on the Music bus, so the one-shot goes on sounding.
    EXPECT_EQ(audio->SoundingVoices(), 1);
    audio->SetBusMute(AudioBus::Music, false);
    // The loop is back without a second Play.
    EXPECT_EQ(audio->SoundingVoices(), 2);
    audio->SetBusVolume(AudioBus::Music, 0.25f);
    EXPECT_FLOAT_EQ(audio->PlayingVolume(*music), 0.25f);
    Destroy(music->Owner());
    backend.Step();
    // Destroying the owner ends the loop by the next step; what still sounds is the one-shot.
    EXPECT_EQ(audio->SoundingVoices(), 1);
}

// Opened in the background: silent until the device is there, then the loops sound on it.
TEST(AudioBackground, LoopsMoveOntoTheDeviceOnceItIsOpen) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine engine;
    HeadlessBackend backend{engine};
    AudioSystem audio(AudioBackendKind::Sdl, AudioOpen::InBackground);
    engine.AddSystem(&audio);
    EXPECT_EQ(audio.Backend(), AudioBackendKind::Null);
    auto* music = GameObject::Create("music")->AddComponent<AudioSource>();
    music->clip = Tone("loop", 0.5f);
    music->loop = true;
    music->Play();
    auto* sfx = GameObject::Create("sfx")->AddComponent<AudioSource>();
    // Long enough to be still sounding after the wait if it had been carried over to the device,
    // so the count of 1 below shows that it was dropped.
    sfx->PlayOneShot(Tone("long", 5.f));
    for (int i = 0; i < 500 && audio.Opening(); ++i) {
        SDL_Delay(2);
        backend.Step();
    }
    // Cleared only after the wait, because the background attempt may read the variable at any
    // moment until then.
    unsetenv("SDL_AUDIODRIVER");
    if (audio.Backend() != AudioBackendKind::Sdl) GTEST_SKIP() << "SDL has no dummy audio driver here";
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(audio.SoundingVoices(), 1) << "the one-shot of the silent moment is not heard late";
    EXPECT_TRUE(audio.Records().empty());
}

TEST(AudioBackground, NoDeviceIsOneWarningOnceTheAttemptEnds) {
    // SDL has no driver of this name, so opening fails even on a machine with a sound card.
    setenv("SDL_AUDIODRIVER", "numroll-no-such-driver", 1);
    Engine engine;
    HeadlessBackend backend{engine};
    // Declared before the AudioSystem so that it catches whatever is logged from the constructor
    // on.
    LogCapture log;
    AudioSystem audio(AudioBackendKind::Sdl, AudioOpen::InBackground);
    engine.AddSystem(&audio);
    for (int i = 0; i < 500 && audio.Opening(); ++i) {
        SDL_Delay(2);
        backend.Step();
    }
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(audio.Opening());
    EXPECT_EQ(audio.Backend(), AudioBackendKind::Null);
    EXPECT_EQ(log.Count("no sound device"), 1);
}

TEST(AudioFallback, NoDeviceMeansOneWarningAndTheNullBackend) {
    setenv("SDL_AUDIODRIVER", "numroll-no-such-driver", 1);
    Engine engine;
    HeadlessBackend backend{engine};
    LogCapture log;
    AudioSystem audio(AudioBackendKind::Sdl);
    engine.AddSystem(&audio);
    // Without AudioOpen::InBackground the attempt is over when the constructor returns, so the
    // variable can go at once.
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(audio.Backend(), AudioBackendKind::Null);
    EXPECT_EQ(log.Count("no sound device"), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);

    auto* source = GameObject::Create("sfx")->AddComponent<AudioSource>();
    source->PlayOneShot(Tone("blip", 0.1f));
    // An assertion that stops the test, since the next line reads the first record.
    ASSERT_EQ(audio.Records().size(), 1u);
    EXPECT_EQ(audio.Records()[0].clip, "blip");
    backend.Step();
}

}  // namespace
}  // namespace pf
