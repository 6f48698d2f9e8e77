/*
 * Tracks voices with no sound device, as a list of how long each has left to play. Starting a clip
 * stores its playing time in seconds, and advancing the clock counts that down and drops the
 * one-shots that ran out. Loops stay until stopped.
 */
#include "platform/audio/AudioBackend.h"

#include <algorithm>
#include <vector>

namespace pf {
namespace {

class NullAudioBackend final : public AudioBackend {
public:
    NullAudioBackend() { voices_.reserve(64); }

    uint32_t Start(const AudioClipPtr& clip, float /*volume*/, float pitch, bool loop) override {
        const uint32_t id = nextId_++;
        // Id 0 stands for "no backend voice" in the audio system, so the counter skips it on
        // wrapping.
        if (nextId_ == 0) nextId_ = 1;
        // A higher pitch ends sooner: a 2 s clip at pitch 2 gets 1 s. The floor keeps a zero or
        // negative pitch out of the division.
        voices_.push_back({id, clip->Length() / std::max(pitch, 1e-3f), loop});
        return id;
    }
    void Stop(uint32_t voice) override {
        voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [voice](const V& v) { return v.id == voice; }),
                      voices_.end());
    }
    void StopAll() override { voices_.clear(); }
    void SetVolume(uint32_t /*voice*/, float /*volume*/) override {}
    bool IsPlaying(uint32_t voice) const override {
        return std::any_of(voices_.begin(), voices_.end(), [voice](const V& v) { return v.id == voice; });
    }
    void Advance(float seconds) override {
        bool ended = false;  // most frames nothing ends: the list is rewritten only when something did
        for (V& v : voices_) {
            v.remaining -= seconds;
            ended = ended || (!v.loop && v.remaining <= 0.f);
        }
        if (ended)
            voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const V& v) { return !v.loop && v.remaining <= 0.f; }),
                          voices_.end());
    }

private:
    struct V {
        uint32_t id;
        float remaining;  // seconds left of a non-looping voice
        bool loop;
    };
    std::vector<V> voices_;
    uint32_t nextId_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeNullAudioBackend() { return std::make_unique<NullAudioBackend>(); }

}  // namespace pf
