// The audio service: sounds and music by enumeration value, the three settings switches kept in
// the saved record, haptics behind the vibration switch, and the music held down after a win.
#include "ShellSceneFixture.h"

#include "platform/core/Log.h"
#include "platform/services/Haptics.h"
#include "shell/AudioManager.h"
#include "shell/ShellRig.h"

namespace {

using shelltest::ShellScene;

// Builds an audio manager over the shipped sounds for each test and checks it through the recorded
// audio requests and the haptics history. Switches are read from and written to the saved record
// that Record() returns.
class AudioManagerTest : public ShellScene {
protected:
    AudioManager* manager = nullptr;

    void SetUp() override {
        manager = BuildAudioManager(shelltest::Shipped());
        // The first frame makes the manager apply the saved switches. It has to pass before the
        // histories are cleared, so that each test counts from zero.
        backend.RunFrames(1);
        audio.ClearRecords();
        pf::Haptics::ClearHistory();
    }
    pf::AudioSource& Music() { return *manager->MusicAudioSource.Get(); }
    // Counts requests that match in both kind and clip name, so looping music and one-shot sounds
    // do not disturb each other's totals.
    int Count(pf::AudioRequest request, const std::string& clip) const {
        int n = 0;
        for (const pf::AudioRecord& r : audio.Records()) n += r.request == request && r.clip == clip;
        return n;
    }
    // Goes through the asset holder's record by enumeration value, giving the name under which a
    // play is recorded.
    const std::string& Recipe(SoundType type) const { return holder->audioClipSO->soundDatas[size_t(type)]; }
};

TEST_F(AudioManagerTest, EverySoundPlaysItsOwnClipOnTheSoundPlayer) {
    // Compares addresses: the manager must use the shared record itself, not a copy of it.
    ASSERT_EQ(manager->audioClipSO, &shelltest::Shipped().audio.record);
    for (const EnumEntry<SoundType>& s : EnumEntries<SoundType>()) {
        SCOPED_TRACE(std::string(s.name));
        manager->PlaySound(s.value);
        // Guards back(), which must not be called on an empty list.
        ASSERT_FALSE(audio.Records().empty());
        const pf::AudioRecord& last = audio.Records().back();
        EXPECT_EQ(last.request, pf::AudioRequest::OneShot);
        EXPECT_EQ(last.clip, Recipe(s.value));
        EXPECT_EQ(last.bus, pf::AudioBus::Sfx);
    }
    // Overlapping plays of one sound mix rather than cut each other off.
    manager->PlaySound(SoundType::CollectOrb);
    manager->PlaySound(SoundType::CollectOrb);
    EXPECT_GE(audio.SoundingVoices(), 2);
}

TEST_F(AudioManagerTest, MusicLoopsOnTheMusicPlayer) {
    manager->PlayMusic(MusicType::Casual);
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_TRUE(Music().loop);
    EXPECT_EQ(Count(pf::AudioRequest::Play, "music_casual"), 1);
    EXPECT_EQ(audio.Records().back().bus, pf::AudioBus::Music);
}

TEST_F(AudioManagerTest, VibrationFollowsItsSwitch) {
    manager->MakeVibrate(pf::HapticKind::HeavyImpact);
    ASSERT_EQ(pf::Haptics::History().size(), 1u);
    EXPECT_EQ(pf::Haptics::History()[0], pf::HapticKind::HeavyImpact);

    manager->SetVibrateState(false);
    EXPECT_FALSE(Record().isVibrateOn);
    // Tries each kind up to HeavyImpact while the switch is off. The history has to stay at the
    // single entry made before.
    for (int k = 0; k <= int(pf::HapticKind::HeavyImpact); ++k) manager->MakeVibrate(pf::HapticKind(k));
    EXPECT_EQ(pf::Haptics::History().size(), 1u);

    manager->SetVibrateState(true);
    manager->MakeVibrate(pf::HapticKind::Failure);
    EXPECT_EQ(pf::Haptics::History().back(), pf::HapticKind::Failure);
}

TEST_F(AudioManagerTest, SoundOffKeepsTheMusicAndMusicOffKeepsTheSounds) {
    manager->PlayMusic(MusicType::Casual);
    manager->SetSoundState(false);
    EXPECT_FALSE(Record().isSoundOn);
    EXPECT_TRUE(Record().isMusicOn);
    manager->PlaySound(SoundType::Crash);
    // With sound off the request is not even recorded. The count of 1 further down therefore comes
    // from the second play alone.
    EXPECT_EQ(Count(pf::AudioRequest::OneShot, Recipe(SoundType::Crash)), 0);
    // Lets some frames pass, so that music stopped during an update and not at the call would show
    // too.
    backend.RunFrames(2);
    EXPECT_TRUE(Music().IsPlaying());

    manager->SetSoundState(true);
    manager->SetMusicState(false);
    EXPECT_FALSE(Record().isMusicOn);
    EXPECT_FALSE(Music().IsPlaying());
    manager->PlaySound(SoundType::Crash);
    EXPECT_EQ(Count(pf::AudioRequest::OneShot, Recipe(SoundType::Crash)), 1);

    manager->SetMusicState(true);  // the track comes back with the switch
    EXPECT_TRUE(Music().IsPlaying());
}

TEST_F(AudioManagerTest, UpdateAudioAppliesTheSavedSwitches) {
    struct Case {
        bool sound, music;
    };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "sound " << c.sound << ", music " << c.music);
        // Written straight into the record, past the setters, so that the sources can only change
        // if UpdateAudio reads it.
        Record().isSoundOn = c.sound;
        Record().isMusicOn = c.music;
        manager->UpdateAudio();
        EXPECT_EQ(manager->SoundAudioSource->Enabled(), c.sound);
        EXPECT_EQ(manager->MusicAudioSource->Enabled(), c.music);
    }
}

TEST_F(AudioManagerTest, TheFirstFrameAppliesTheSavedSwitches) {
    Record().isSoundOn = false;
    pf::Destroy(manager->Owner());
    // The old manager must be gone before the next is built; otherwise the new one would find it
    // in place and remove itself as a duplicate.
    backend.RunFrames(1);
    manager = BuildAudioManager(shelltest::Shipped());
    // Building alone leaves the source enabled. The saved switch takes effect in the frame that
    // follows.
    EXPECT_TRUE(manager->SoundAudioSource->Enabled());
    backend.RunFrames(1);
    EXPECT_FALSE(manager->SoundAudioSource->Enabled());
    EXPECT_TRUE(manager->MusicAudioSource->Enabled());
}

TEST_F(AudioManagerTest, WinningHoldsTheMusicDownForFiveSecondsOfGameTime) {
    manager->PlayMusic(MusicType::Casual);
    Pause();
    manager->PlayWinning();
    // The jingle plays although the game is paused; only the wait that restores the music depends
    // on game time.
    EXPECT_EQ(Count(pf::AudioRequest::OneShot, Recipe(SoundType::Winning)), 1);
    EXPECT_FLOAT_EQ(Music().volume, AudioManager::kWinningMusicVolume);
    Run(8.f);  // paused: game time stands still
    EXPECT_FLOAT_EQ(Music().volume, AudioManager::kWinningMusicVolume);
    // Checks the level actually being played as well as the property, in case the change had not
    // reached the running voice.
    EXPECT_NEAR(audio.PlayingVolume(Music()), AudioManager::kWinningMusicVolume, 1e-5f);
    Resume();
    // 4.8 seconds fall just short of the five and the 0.3 after them bring the total to 5.1, so
    // the volume returns between the two checks.
    Run(4.8f);
    EXPECT_FLOAT_EQ(Music().volume, AudioManager::kWinningMusicVolume);
    Run(0.3f);
    EXPECT_FLOAT_EQ(Music().volume, 1.f);
}

TEST_F(AudioManagerTest, AWinningWaitOutlivesTheObjectThatAskedButNotTheGameManager) {
    manager->PlayMusic(MusicType::Casual);
    manager->PlayWinning();
    Run(3.f);
    manager->PlayWinning();  // a second win starts the five seconds again
    // Seven seconds after the first win but four after the second. Had the first wait not been
    // replaced, the volume would have been back already. Another 1.2 seconds complete the second
    // wait at 5.2.
    Run(4.f);
    EXPECT_FLOAT_EQ(Music().volume, AudioManager::kWinningMusicVolume);
    Run(1.2f);
    EXPECT_FLOAT_EQ(Music().volume, 1.f);

    manager->PlayWinning();
    // The wait runs on the game manager, so destroying that ends it before it can raise the
    // volume. The music is still low after six seconds, longer than a full wait.
    pf::Destroy(game->Owner());  // a scene reload: the wait ends with its host
    Run(6.f);
    EXPECT_FLOAT_EQ(Music().volume, AudioManager::kWinningMusicVolume);
}

TEST_F(AudioManagerTest, ASecondManagerInTheSceneRemovesItself) {
    // A Ref turns false once its object is destroyed, which a raw pointer could not show. The
    // duplicate is gone after one frame, and Ins() still gives the first manager.
    const pf::Ref<AudioManager> second = BuildAudioManager(shelltest::Shipped());
    backend.RunFrames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(AudioManager::Ins(), manager);
}

TEST_F(AudioManagerTest, WithoutTheAssetHolderTheManagerSaysWhatIsMissing) {
    pf::Destroy(manager->Owner());
    pf::Destroy(holder->Owner());
    // Lets both destructions finish, so that the new manager finds neither an earlier one nor the
    // holder.
    backend.RunFrames(1);
    pf::LogCapture log;
    manager = BuildAudioManager(shelltest::Shipped());
    EXPECT_TRUE(log.Contains("build the AssetHolder first"));
    EXPECT_TRUE(log.Contains("AssetHolder with the audio clip record must be registered first"));
    manager->PlaySound(SoundType::Jump);  // logged, nothing played
    // The message gives the enumeration value along with the name: Jump is 7, its index in
    // soundDatas.
    EXPECT_TRUE(log.Contains("no clip in soundDatas for Jump (7)"));
    EXPECT_TRUE(audio.Records().empty());
}

}  // namespace
