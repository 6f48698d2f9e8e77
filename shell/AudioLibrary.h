#pragma once
// The game's sounds. The clip table (audio_clips.json in the audio folder) names one synthesiser
// recipe per SoundType and per MusicType, entry i being value i; each recipe is <name>.json in the
// same folder. Loading renders every clip once, at start-up, so no play ever waits on the synth.
#include "data/AssetRecords.h"
#include "platform/audio/AudioClip.h"

#include <string>
#include <string_view>
#include <unordered_map>

class AudioLibrary {
public:
    static constexpr const char* kTableFile = "audio_clips.json";

    // Recipe names by SoundType / MusicType: what the asset holder hands out.
    AudioClipSO record;

    // Reads the table and every recipe it names, and renders them. On failure nothing changes and
    // `error` names the file, the field and what was expected.
    bool LoadDir(const std::string& dir, std::string& error);

    // The rendered clip of a recipe name; null when that recipe was not loaded.
    pf::AudioClipPtr Clip(std::string_view recipe) const;
    size_t ClipCount() const { return clips_.size(); }

private:
    std::unordered_map<std::string, pf::AudioClipPtr> clips_;
};
