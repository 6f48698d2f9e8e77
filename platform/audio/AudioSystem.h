#pragma once
// The audio system: turns the play requests of AudioSources into voices on a backend.
//
// Backends: Sdl mixes on the sound device through SDL's audio callback (44100 Hz stereo, 32
// channels, each voice on its own channel); Null has no device, keeps time with the frame clock and records
// every request so tests can read what played. When the device cannot be opened (no sound card,
// CI), the Sdl choice logs one warning and runs as Null, so the game still runs.
//
// Volume of a voice = source volume × one-shot scale × bus volume × master volume. A muted bus
// (or the master mute) sounds nothing: one-shots requested meanwhile are dropped, looping sounds
// wait and start again when it opens. Sounds run in real time; the time scale does not pause them.
//
// One instance at a time: the constructor makes it current, the destructor stops every voice,
// leaves the engine and clears it. The program adds it with engine.AddSystem(&audio).
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace pf {

enum class AudioBackendKind { Sdl, Null };
// When the Sdl device is opened. A sound server can take a tenth of a second to answer (or to
// be found missing): in the background the game goes on silent meanwhile, its loops start on
// the device once it is there, and one-shots of that moment are not heard.
enum class AudioOpen { Now, InBackground };
enum class AudioRequest { OneShot, Play, Stop };

// One request as the Null backend saw it.
struct AudioRecord {
    AudioRequest request = AudioRequest::Play;
    std::string clip;
    std::string source;        // the source's object name
    AudioBus bus = AudioBus::Sfx;
    float volume = 0.f;        // the voice's volume (see above)
    float pitch = 1.f;
    bool loop = false;
    uint64_t frame = 0;        // Time().frameCount when it was asked
    double time = 0.0;         // Time().unscaledTime
};

class AudioBackend;

class AudioSystem final : public EngineSystem {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 32;
    // The oldest half goes when full. Kept small and reserved at once: a long headless run (a
    // soak of a thousand levels) plays a few hundred sounds a level, and a longer log would grow
    // the process for hundreds of levels before it levelled off.
    static constexpr size_t kRecordLimit = 1 << 12;

    explicit AudioSystem(AudioBackendKind requested = AudioBackendKind::Null, AudioOpen open = AudioOpen::Now);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem& Current();
    static AudioSystem* CurrentOrNull();
    // How many audio systems were made so far in this process.
    static uint64_t MadeCount();

    // The backend in use: Null after a failed Sdl start, and while the device is being opened.
    AudioBackendKind Backend() const { return kind_; }
    bool Opening() const { return opening_.valid(); }

    void SetMasterVolume(float volume);
    float MasterVolume() const { return master_; }
    void SetMasterMute(bool muted);
    bool MasterMuted() const { return masterMuted_; }
    void SetBusVolume(AudioBus bus, float volume);
    float BusVolume(AudioBus bus) const { return busVolume_[int(bus)]; }
    void SetBusMute(AudioBus bus, bool muted);
    bool BusMuted(AudioBus bus) const { return busMuted_[int(bus)]; }

    // Converts a clip for the device now, so its first play costs nothing (start-up).
    void Preload(const AudioClipPtr& clip);
    void StopAll();
    // Voices sounding now (waiting loops on a muted bus are not counted).
    int SoundingVoices() const;
    // Volume given to the device for the clip `source` started with Play(); 0 when none sounds.
    float PlayingVolume(const AudioSource& source) const;

    // Null backend: every one-shot, play and stop in order (empty on Sdl).
    const std::vector<AudioRecord>& Records() const { return records_; }
    void ClearRecords() { records_.clear(); }

    // Advances the Null clock, drops finished voices and those of sources gone quiet, and
    // applies volume changes.
    void BeginFrame() override;

private:
    friend class AudioSource;

    struct Voice {
        uint32_t id = 0;              // backend voice; 0 while a loop waits for its bus
        Ref<AudioSource> source;
        AudioClipPtr clip;
        AudioBus bus = AudioBus::Sfx;
        float scale = 1.f;
        float pitch = 1.f;
        float volume = -1.f;          // last volume given to the backend
        bool loop = false;
        bool main = false;            // started by Play(), not PlayOneShot()
        // What the frame's volume check last worked from: the source's volume and mute, and the
        // levels' count (see mix_). The same inputs give the same volume.
        uint32_t heardVolume = 0;     // the bits of the source's volume
        bool heardMute = false;
        uint64_t heardMix = 0;        // 0: never heard
    };

    void Start(AudioSource& source, const AudioClipPtr& clip, float scale, bool loop, bool main);
    void StopSource(const AudioSource& source, bool mainOnly);
    bool IsPlaying(const AudioSource& source) const;

    bool Muted(AudioBus bus) const { return masterMuted_ || busMuted_[int(bus)]; }
    float VolumeOf(const Voice& voice, const AudioSource& source) const;
    bool Sound(Voice& voice, const AudioSource& source, AudioRequest request);
    void Silence(Voice& voice, const AudioSource* source);
    void ApplyMutes();
    void ApplyVolumes();
    void Record(AudioRequest request, const Voice& voice, const AudioSource* source);

    void TakeOpenedDevice();

    std::unique_ptr<AudioBackend> backend_;
    AudioBackendKind kind_ = AudioBackendKind::Null;
    struct Opened {
        std::unique_ptr<AudioBackend> backend;
        std::string error;
    };
    std::future<Opened> opening_;
    float master_ = 1.f;
    bool masterMuted_ = false;
    float busVolume_[2] = {1.f, 1.f};
    bool busMuted_[2] = {false, false};
    std::vector<Voice> voices_;
    std::vector<AudioRecord> records_;
    uint64_t mix_ = 1;  // moves whenever the master or a bus level changes
};

}  // namespace pf
