#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"

namespace pf {
namespace {
// Sources without an audio system stay silent; say so once for each stretch without one, not
// per sound.
AudioSystem* System() {
    AudioSystem* system = AudioSystem::CurrentOrNull();
    static uint64_t warnedAfter = ~uint64_t(0);  // systems made when we last warned
    if (!system && warnedAfter != AudioSystem::MadeCount()) {
        warnedAfter = AudioSystem::MadeCount();
        Log::Warning("no AudioSystem: sounds are silent");
    }
    return system;
}
}  // namespace

void AudioSource::Play() {
    if (!IsActiveAndEnabled() || IsDestroyPending()) return;
    if (AudioSystem* s = System()) s->Start(*this, clip, 1.f, loop, true);
}

void AudioSource::Stop() {
    if (AudioSystem* s = AudioSystem::CurrentOrNull()) s->StopSource(*this, false);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!IsActiveAndEnabled() || IsDestroyPending()) return;
    if (AudioSystem* s = System()) s->Start(*this, oneShot, volumeScale, false, false);
}

bool AudioSource::IsPlaying() const {
    const AudioSystem* s = AudioSystem::CurrentOrNull();
    return s && s->IsPlaying(*this);
}

void AudioSource::OnEnable() {
    if (playOnEnable && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace pf
