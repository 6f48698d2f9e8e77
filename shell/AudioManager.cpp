/*
 * Plays sounds and music by enumeration value and applies the saved on/off switches. On creation
 * the registered instance takes the clip record and turns its recipe names into clips through
 * clipLibrary, which has to be set by then; at start the saved switches are put on the two audio
 * sources. PlaySound and PlayMusic do not read the switches, since those act by enabling or
 * disabling the sources. Vibration has no source, so MakeVibrate reads the record on each call.
 */
#include "shell/AudioManager.h"

#include "data/AssetHolder.h"
#include "data/DataManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "shell/AudioLibrary.h"
#include "shell/GameManagerHost.h"
#include "base/Yielders.h"

#include <string>

namespace {

GameData* SavedRecord() {
    DataManager* data = DataManager::Ins();
    if (!data) {
        pf::Log::Error("AudioManager: no DataManager, the sound settings are not kept");
        return nullptr;
    }
    return &data->gameData;
}

// The source is looked up again after the wait, since it may have been destroyed meanwhile. The
// volume goes back to 1, not to the value it had before; a routine stopped during the wait leaves
// it lowered.
pf::Routine HoldMusicDown(pf::Ref<pf::AudioSource> music) {
    if (pf::AudioSource* m = music.Get()) m->volume = AudioManager::kWinningMusicVolume;
    co_await Yielders::Get(AudioManager::kWinningDuckSeconds);
    if (pf::AudioSource* m = music.Get()) m->volume = 1.f;
}

template <class E>
pf::AudioClipPtr ClipAt(const std::vector<pf::AudioClipPtr>& clips, E type, const char* list) {
    const int i = int(type);
    // The test also covers slots that hold null because their recipe was not found.
    if (i >= 0 && size_t(i) < clips.size() && clips[size_t(i)]) return clips[size_t(i)];
    pf::Log::Error(std::string("AudioManager: no clip in ") + list + " for " + std::string(ToString(type)) + " (" +
                   std::to_string(i) + ")");
    return nullptr;
}

}  // namespace

void AudioManager::OnCreate() {
    SingleTons::OnCreate();
    if (!IsRegistered()) return;  // a duplicate on its way out
    // The haptics service needs no start-up on the platforms we run on.
    if (const AssetHolder* holder = AssetHolder::Ins(); holder && holder->audioClipSO)
        audioClipSO = holder->audioClipSO;
    else
        pf::Log::Error("AudioManager: the AssetHolder with the audio clip record must be registered first");
    ResolveClips();
}

void AudioManager::OnStart() {
    if (IsRegistered()) UpdateAudio();
}

// Name lookups happen once here, so playing a sound is an index.
void AudioManager::ResolveClips() {
    soundClips_.clear();
    musicClips_.clear();
    if (!audioClipSO) return;
    if (!clipLibrary) {
        pf::Log::Error("AudioManager: no clip library to play the record's recipes");
        return;
    }
    auto resolve = [this](const std::vector<std::string>& names, std::vector<pf::AudioClipPtr>& out) {
        for (const std::string& name : names) {
            // A missing clip is stored as null rather than skipped: with entry 2 left out, entry 3
            // would move into its place and play for the wrong type.
            out.push_back(clipLibrary->Clip(name));
            if (!out.back()) pf::Log::Error("AudioManager: the clip library has no recipe \"" + name + "\"");
        }
    };
    resolve(audioClipSO->soundDatas, soundClips_);
    resolve(audioClipSO->musicDatas, musicClips_);
}

void AudioManager::PlaySound(SoundType type) {
    pf::AudioSource* source = SoundAudioSource.Get();
    if (!source) return;
    if (pf::AudioClipPtr clip = ClipAt(soundClips_, type, "soundDatas")) source->PlayOneShot(clip);
}

void AudioManager::PlayMusic(MusicType type) {
    pf::AudioSource* source = MusicAudioSource.Get();
    if (!source) return;
    pf::AudioClipPtr clip = ClipAt(musicClips_, type, "musicDatas");
    // With no clip the current music goes on untouched.
    if (!clip) return;
    source->clip = std::move(clip);
    source->Play();
}

void AudioManager::MakeVibrate(pf::HapticKind kind) {
    const GameData* record = SavedRecord();
    if (record && record->isVibrateOn) pf::Haptics::Play(kind);
}

// The source is switched even without a DataManager; only the saved setting is lost then.
void AudioManager::SetSoundState(bool on) {
    if (pf::AudioSource* s = SoundAudioSource.Get()) s->SetEnabled(on);
    if (GameData* record = SavedRecord()) record->isSoundOn = on;
}

void AudioManager::SetMusicState(bool on) {
    if (pf::AudioSource* s = MusicAudioSource.Get()) s->SetEnabled(on);
    if (GameData* record = SavedRecord()) record->isMusicOn = on;
}

void AudioManager::SetVibrateState(bool on) {
    if (GameData* record = SavedRecord()) record->isVibrateOn = on;
}

void AudioManager::UpdateAudio() {
    const GameData* record = SavedRecord();
    if (!record) return;
    if (pf::AudioSource* s = SoundAudioSource.Get()) s->SetEnabled(record->isSoundOn);
    if (pf::AudioSource* s = MusicAudioSource.Get()) s->SetEnabled(record->isMusicOn);
}

void AudioManager::PlayWinning() {
    PlaySound(SoundType::Winning);
    // A second win restarts the five seconds instead of letting the first one restore early.
    if (pf::Behaviour* old = winningHost_.Get(); old && winningRoutine_.IsRunning()) old->StopRoutine(winningRoutine_);
    if (GameManager* manager = GameManagerHost()) {
        // The host is stored beside the handle, because the next win has to stop the wait on the
        // object that runs it; the reference yields null if that object is gone by then.
        winningHost_ = manager;
        winningRoutine_ = manager->PLayCoroutine(HoldMusicDown(MusicAudioSource));
    } else {
        pf::Log::Warning("AudioManager: no GameManager to host the winning music wait; it runs on the AudioManager");
        winningHost_ = this;
        winningRoutine_ = StartRoutine(HoldMusicDown(MusicAudioSource));
    }
}
