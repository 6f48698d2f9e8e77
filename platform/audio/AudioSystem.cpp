/*
 * Keeps a list of voices, one for each sound a source has started, and plays them through a
 * backend: the SDL device or a silent one. Start adds voices; StopSource, mutes and BeginFrame
 * remove them. A voice with id 0 is a loop that is kept but not sounding, for instance while its
 * bus is muted, and ApplyMutes can start it again. Volume and mute setters act on the list at
 * once, while BeginFrame picks up changes made on the sources and drops voices that ended or lost
 * their source. Requests are recorded only while the silent backend is in use.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace pf {
namespace {
AudioSystem* g_current = nullptr;
uint64_t g_made = 0;

// NaN and infinity become 0; clamp alone would let NaN through to the backend.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }
}  // namespace

AudioSystem::AudioSystem(AudioBackendKind requested, AudioOpen open) {
    if (g_current) Log::Error("a second AudioSystem replaces the first");
    g_current = this;
    // AudioSource compares this count with the one at its last warning, so it warns again only
    // after another system has been made.
    ++g_made;
#ifdef __EMSCRIPTEN__
    // The page has no threads to open it on, and its Web Audio output waits on no sound server.
    open = AudioOpen::Now;
#endif
    if (requested == AudioBackendKind::Sdl && open == AudioOpen::InBackground) {
        // The task fills only its own result and touches no member, so it needs no lock;
        // BeginFrame collects it.
        opening_ = std::async(std::launch::async, [] {
            Opened o;
            o.backend = OpenSdlAudioBackend(kSampleRate, kChannels, o.error);
            return o;
        });
    } else if (requested == AudioBackendKind::Sdl) {
        std::string error;
        backend_ = OpenSdlAudioBackend(kSampleRate, kChannels, error);
        if (backend_) kind_ = AudioBackendKind::Sdl;
        else Log::Warning("no sound device (" + error + "); the game runs silent");
    }
    // Covers both a failed open and one still under way, so backend_ is never null after this.
    if (!backend_) backend_ = MakeNullAudioBackend();
    voices_.reserve(kChannels);
    if (requested == AudioBackendKind::Null) records_.reserve(kRecordLimit);
}

AudioSystem::~AudioSystem() {
    voices_.clear();
    if (opening_.valid()) opening_.get();  // a device opened too late closes with it
    backend_->StopAll();
    if (Engine::Exists()) Engine::Current().RemoveSystem(this);
    // A newer system may have taken over already; destroying the older one must leave that one
    // current.
    if (g_current == this) g_current = nullptr;
}

uint64_t AudioSystem::MadeCount() { return g_made; }

AudioSystem& AudioSystem::Current() {
    if (!g_current) {
        Log::Error("no AudioSystem exists");
        std::abort();
    }
    return *g_current;
}

AudioSystem* AudioSystem::CurrentOrNull() { return g_current; }

// --- buses -------------------------------------------------------------------------------------

void AudioSystem::SetMasterVolume(float volume) {
    master_ = Clamp01(volume);
    // A new mix number makes BeginFrame recheck voices whose last check used the old levels.
    ++mix_;
    ApplyVolumes();
}

void AudioSystem::SetMasterMute(bool muted) {
    masterMuted_ = muted;
    ApplyMutes();
}

void AudioSystem::SetBusVolume(AudioBus bus, float volume) {
    busVolume_[int(bus)] = Clamp01(volume);
    ++mix_;
    ApplyVolumes();
}

void AudioSystem::SetBusMute(AudioBus bus, bool muted) {
    busMuted_[int(bus)] = muted;
    ApplyMutes();
}

// Muting a bus ends its one-shots for good but keeps its loops with id 0. Opening it starts those
// loops as new voices with new ids. After an erase the index stays put, because the next voice has
// moved into that slot.
void AudioSystem::ApplyMutes() {
    for (size_t i = 0; i < voices_.size();) {
        Voice& v = voices_[i];
        const AudioSource* source = v.source.Get();
        if (Muted(v.bus) && v.id) {
            Silence(v, source);
            if (!v.loop) {
                voices_.erase(voices_.begin() + std::ptrdiff_t(i));
                continue;
            }
        } else if (!Muted(v.bus) && !v.id && source) {
            Sound(v, *source, AudioRequest::Play);
        }
        ++i;
    }
}

void AudioSystem::ApplyVolumes() {
    for (Voice& v : voices_) {
        const AudioSource* source = v.source.Get();
        if (!v.id || !source) continue;
        const float volume = VolumeOf(v, *source);
        if (volume == v.volume) continue;
        v.volume = volume;
        backend_->SetVolume(v.id, volume);
    }
}

float AudioSystem::VolumeOf(const Voice& voice, const AudioSource& source) const {
    if (source.mute) return 0.f;
    // The scale may exceed 1, but the product is capped at 1: source 0.5, scale 3, bus 1 and
    // master 0.5 give 0.75.
    return Clamp01(Clamp01(source.volume) * std::max(0.f, voice.scale) * busVolume_[int(voice.bus)] * master_);
}

// --- voices ------------------------------------------------------------------------------------

void AudioSystem::Preload(const AudioClipPtr& clip) {
    if (clip && !clip->Empty()) backend_->Prepare(clip, 1.f);
}

void AudioSystem::StopAll() {
    for (Voice& v : voices_) Silence(v, v.source.Get());
    voices_.clear();
}

int AudioSystem::SoundingVoices() const {
    return int(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.id != 0; }));
}

float AudioSystem::PlayingVolume(const AudioSource& source) const {
    for (const Voice& v : voices_)
        if (v.main && v.id && v.source.Get() == &source) return v.volume;
    return 0.f;
}

// Works out the volume first because the backend needs it to start. On failure the id stays 0 and
// nothing is recorded; the caller decides whether to keep the voice.
bool AudioSystem::Sound(Voice& voice, const AudioSource& source, AudioRequest request) {
    voice.volume = VolumeOf(voice, source);
    voice.id = backend_->Start(voice.clip, voice.volume, voice.pitch, voice.loop);
    if (voice.id) Record(request, voice, &source);
    return voice.id != 0;
}

void AudioSystem::Silence(Voice& voice, const AudioSource* source) {
    if (!voice.id) return;
    // Asked before the backend is told to stop, so a clip that already ran out leaves no Stop
    // record.
    if (backend_->IsPlaying(voice.id)) Record(AudioRequest::Stop, voice, source);
    backend_->Stop(voice.id);
    voice.id = 0;
}

void AudioSystem::Start(AudioSource& source, const AudioClipPtr& clip, float scale, bool loop, bool main) {
    // Comes before the clip check, so playing a null or empty clip still ends the previous main
    // sound.
    if (main) StopSource(source, true);
    if (!clip || clip->Empty()) return;
    Voice v;
    v.source = &source;
    v.clip = clip;
    v.bus = source.bus;
    v.scale = scale;
    // Fixed for the life of the voice: a pitch of 0.1 plays at 0.25, and a non-finite one at 1.
    v.pitch = std::isfinite(source.pitch) ? std::clamp(source.pitch, 0.25f, 4.f) : 1.f;
    v.loop = loop;
    v.main = main;
    if (Muted(v.bus)) {
        if (loop) voices_.push_back(std::move(v));  // waits for the bus to open
        return;
    }
    // A voice the backend could not start is dropped here, even a loop.
    if (Sound(v, source, main ? AudioRequest::Play : AudioRequest::OneShot)) voices_.push_back(std::move(v));
}

void AudioSystem::StopSource(const AudioSource& source, bool mainOnly) {
    for (size_t i = 0; i < voices_.size();) {
        Voice& v = voices_[i];
        if (v.source.Get() == &source && (v.main || !mainOnly)) {
            Silence(v, &source);
            voices_.erase(voices_.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    // A waiting loop counts as playing, and testing its id first keeps the backend from being
    // asked about voice 0.
    for (const Voice& v : voices_)
        if (v.main && v.source.Get() == &source && (!v.id || backend_->IsPlaying(v.id))) return true;
    return false;
}

// The device opened in the background is there: loops move onto it, what else sounded on the
// silent stand-in is let go.
void AudioSystem::TakeOpenedDevice() {
    // get() leaves the future invalid, so BeginFrame does not come here twice, whether or not the
    // open succeeded.
    Opened opened = opening_.get();
    if (!opened.backend) {
        Log::Warning("no sound device (" + opened.error + "); the game runs silent");
        return;
    }
    // These ids belong to the old backend, so they must be stopped and cleared before it is
    // replaced.
    for (Voice& v : voices_) {
        if (v.id) backend_->Stop(v.id);
        v.id = 0;
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop; });
    backend_ = std::move(opened.backend);
    // Set before the loops restart, so that Record ignores them.
    kind_ = AudioBackendKind::Sdl;
    records_.clear();
    for (Voice& v : voices_)
        if (const AudioSource* source = v.source.Get(); source && !Muted(v.bus)) Sound(v, *source, AudioRequest::Play);
}

void AudioSystem::BeginFrame() {
    // A zero wait only polls, so a slow device never holds up the frame.
    if (opening_.valid() && opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) TakeOpenedDevice();
    // Advancing first lets a silent voice that ends within this step be removed in the same pass.
    // Unscaled time keeps voices running when game time is slowed or paused.
    backend_->Advance(Engine::Exists() ? Engine::Current().Clock().unscaledDeltaTime : 0.f);
    for (size_t i = 0; i < voices_.size();) {
        Voice& v = voices_[i];
        const AudioSource* source = v.source.Get();
        bool keep = true;
        if (!source || source->IsDestroyPending() || !source->IsActiveAndEnabled()) {
            Silence(v, source);
            keep = false;
        } else if (v.id && !backend_->IsPlaying(v.id)) {
            keep = false;  // finished
        }
        if (!keep) {
            voices_.erase(voices_.begin() + std::ptrdiff_t(i));
            continue;
        }
        // ApplyVolumes, on the way: the voices that stay, in the same order. A voice's volume
        // follows its source's volume and mute and the levels (their setters apply themselves at
        // once): with the inputs of the last check it is what that check found.
        uint32_t volumeBits;
        // Compared as bits because a NaN volume never equals itself and would look changed every
        // frame.
        std::memcpy(&volumeBits, &source->volume, sizeof volumeBits);
        if (v.id && (volumeBits != v.heardVolume || source->mute != v.heardMute || v.heardMix != mix_)) {
            v.heardVolume = volumeBits;
            v.heardMute = source->mute;
            v.heardMix = mix_;
            const float volume = VolumeOf(v, *source);
            if (volume != v.volume) {
                v.volume = volume;
                backend_->SetVolume(v.id, volume);
            }
        }
        ++i;
    }
}

void AudioSystem::Record(AudioRequest request, const Voice& voice, const AudioSource* source) {
    if (kind_ != AudioBackendKind::Null) return;
    // Dropping the older half at once spares shifting the whole list for each new record when it
    // is full.
    if (records_.size() >= kRecordLimit) records_.erase(records_.begin(), records_.begin() + kRecordLimit / 2);
    AudioRecord r;
    r.request = request;
    r.clip = voice.clip ? voice.clip->name : std::string();
    r.source = source && source->Owner() ? source->Owner()->Name() : std::string();
    r.bus = voice.bus;
    r.volume = voice.volume;
    r.pitch = voice.pitch;
    r.loop = voice.loop;
    if (Engine::Exists()) {
        r.frame = Time().frameCount;
        r.time = Time().unscaledTime;
    }
    records_.push_back(std::move(r));
}

}  // namespace pf
