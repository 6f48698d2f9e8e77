#pragma once
// What the audio system asks of a backend (AudioSystem.h explains the two we have).
#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <string>

namespace pf {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts a voice; returns its id (never 0), or 0 when it cannot sound (no free channel).
    virtual uint32_t Start(const AudioClipPtr& clip, float volume, float pitch, bool loop) = 0;
    virtual void Stop(uint32_t voice) = 0;
    virtual void StopAll() = 0;
    virtual void SetVolume(uint32_t voice, float volume) = 0;
    virtual bool IsPlaying(uint32_t voice) const = 0;
    virtual void Prepare(const AudioClipPtr& /*clip*/, float /*pitch*/) {}
    // Real seconds since the last frame (the Null backend's clock).
    virtual void Advance(float /*seconds*/) {}
};

// No device: voices last as long as their clip (divided by the pitch), looping ones until stopped.
std::unique_ptr<AudioBackend> MakeNullAudioBackend();
// The sound device through SDL's audio callback, or null with `error` set when it cannot be opened.
std::unique_ptr<AudioBackend> OpenSdlAudioBackend(int sampleRate, int channels, std::string& error);

}  // namespace pf
