#pragma once
// Scene singleton that plays the one-shot sounds and the music by enumeration value and forwards
// haptic requests. The sound and music players are separate sources on separate buses, so the
// settings screen can silence one and keep the other. Needs the AssetHolder registered first
// (it copies the clip record when created) and reads the switches from the DataManager's record.
#include "platform/audio/AudioSource.h"
#include "platform/services/Haptics.h"
#include "base/Enums.h"
#include "base/SingleTons.h"

#include <vector>

struct AudioClipSO;
class AudioLibrary;

class AudioManager : public SingleTons<AudioManager> {
public:
    static constexpr float kWinningMusicVolume = 0.32f;
    static constexpr float kWinningDuckSeconds = 5.f;  // scaled time

    pf::Ref<pf::AudioSource> SoundAudioSource;
    pf::Ref<pf::AudioSource> MusicAudioSource;
    const AudioClipSO* audioClipSO = nullptr;  // from the asset holder when created
    const AudioLibrary* clipLibrary = nullptr;  // where the record's recipe names become clips

    void PlaySound(SoundType type);
    void PlayMusic(MusicType type);
    // Only while the saved isVibrateOn is true.
    void MakeVibrate(pf::HapticKind kind);
    // Each stores the value in the saved record.
    void SetSoundState(bool on);
    void SetMusicState(bool on);
    void SetVibrateState(bool on);
    // Enables the two players from the saved isSoundOn / isMusicOn.
    void UpdateAudio();
    // The Winning sound, with the music held at 0.32 for 5 s of game time.
    void PlayWinning();

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void ResolveClips();

    std::vector<pf::AudioClipPtr> soundClips_;  // by SoundType value
    std::vector<pf::AudioClipPtr> musicClips_;  // by MusicType value
    pf::Ref<pf::Behaviour> winningHost_;
    pf::RoutineHandle winningRoutine_;
};
