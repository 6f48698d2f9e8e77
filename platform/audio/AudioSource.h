#pragma once
// A sound player on a scene object. It sounds only while it is enabled and its object is active:
// disabling either, or destroying the object, stops everything it plays.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace pf {

// Each bus has its own volume and mute (the game's sound and music switches).
enum class AudioBus { Sfx = 0, Music = 1 };

class AudioSource : public Behaviour {
public:
    AudioClipPtr clip;          // what Play() plays
    float volume = 1.f;         // 0..1; changes apply to sounds already playing (from the next frame)
    float pitch = 1.f;          // playback rate, 0.25..4, taken when a sound starts
    bool loop = false;          // Play() repeats the clip until Stop()
    bool mute = false;          // plays on silently
    bool playOnEnable = false;  // Play() whenever the source becomes active and enabled
    AudioBus bus = AudioBus::Sfx;

    // Plays `clip` from the start (replacing what Play() started before); one-shots keep going.
    void Play();
    // Stops the clip started by Play() and every one-shot of this source.
    void Stop();
    // Plays `oneShot` once at volume × volumeScale, mixing over whatever this source plays.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.f);
    // True while the clip started by Play() sounds (or waits for its muted bus to open again).
    bool IsPlaying() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace pf
