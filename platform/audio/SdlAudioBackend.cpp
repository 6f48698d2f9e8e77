/*
 * Plays clips on SDL_mixer channels. Start gets a converted chunk from ChunkFor, picks a channel
 * with FreeChannel and returns an id that packs a serial number with the channel. owner_ remembers
 * the latest id of each channel, so a call with the id of an earlier sound does not touch the one
 * that replaced it. Converted chunks stay cached until the destructor, as the mixer reads their
 * samples directly.
 */
#include "platform/audio/AudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace pf {
namespace {

constexpr int kMaxChannels = 64;       // channel number lives in the low 6 bits of a voice id
constexpr int kLoopChannels = 4;       // kept for loops, so a burst of one-shots never takes the music
constexpr int kChunkFrames = 1024;     // device buffer: ~23 ms at 44.1 kHz

class SdlAudioBackend final : public AudioBackend {
public:
    SdlAudioBackend(int sampleRate, int channels) : sampleRate_(sampleRate), channels_(std::min(channels, kMaxChannels)) {
        Mix_AllocateChannels(channels_);
        Mix_ReserveChannels(kLoopChannels);
        std::fill(std::begin(owner_), std::end(owner_), 0u);
    }

    ~SdlAudioBackend() override {
        // Playback stops before the chunks are freed, since the mixer reads them from its own
        // thread. The PCM buffers belong to converted_ and go after the device is closed.
        Mix_HaltChannel(-1);
        for (Converted& c : converted_) Mix_FreeChunk(c.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    uint32_t Start(const AudioClipPtr& clip, float volume, float pitch, bool loop) override {
        Mix_Chunk* chunk = ChunkFor(clip, pitch);
        const int channel = FreeChannel(loop);
        if (!chunk || channel < 0) return 0;
        // Set before playing, or the first samples would sound at the level the channel's last
        // sound left.
        Mix_Volume(channel, ToMixVolume(volume));
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return 0;
        // The serial has 26 bits, which with 6 for the channel fill the id. It skips 0, so an id
        // is never 0. Serial 5 on channel 3 gives 5 × 64 + 3 = 323, and 323 & 63 gives back 3.
        serial_ = (serial_ + 1) & 0x3ffffffu;
        if (serial_ == 0) serial_ = 1;
        const uint32_t id = (serial_ << 6) | uint32_t(channel);
        owner_[channel] = id;
        return id;
    }
    void Stop(uint32_t voice) override {
        const int channel = int(voice & 63u);
        // The channel may have been handed to a newer sound, which must not be cut by an old id.
        if (owner_[channel] != voice) return;
        Mix_HaltChannel(channel);
        owner_[channel] = 0;
    }
    void StopAll() override {
        Mix_HaltChannel(-1);
        std::fill(std::begin(owner_), std::end(owner_), 0u);
    }
    void SetVolume(uint32_t voice, float volume) override {
        const int channel = int(voice & 63u);
        if (owner_[channel] == voice) Mix_Volume(channel, ToMixVolume(volume));
    }
    bool IsPlaying(uint32_t voice) const override {
        const int channel = int(voice & 63u);
        // owner_ is not cleared when a sound ends by itself, so the mixer has to be asked as well.
        return owner_[channel] == voice && Mix_Playing(channel) != 0;
    }
    void Prepare(const AudioClipPtr& clip, float pitch) override { ChunkFor(clip, pitch); }

private:
    struct Converted {
        AudioClipPtr clip;    // kept alive: the chunk plays from `pcm`
        int pitchKey;
        std::vector<int16_t> pcm;
        Mix_Chunk* chunk;
    };

    static int ToMixVolume(float v) { return int(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }
    // Pitches are kept in hundredths so nearby values share one conversion.
    static int PitchKey(float pitch) { return int(std::lround(std::clamp(pitch, 0.25f, 4.f) * 100.f)); }

    // Loops try channels 0 to 3 first and then share the rest; one-shots begin at 4. With all of
    // them busy the request fails rather than cutting a sound off.
    int FreeChannel(bool loop) const {
        if (loop)
            for (int c = 0; c < kLoopChannels && c < channels_; ++c)
                if (!Mix_Playing(c)) return c;
        for (int c = kLoopChannels; c < channels_; ++c)
            if (!Mix_Playing(c)) return c;
        return -1;
    }

    // The clip resampled to the device rate (and the pitch) as 16-bit stereo, made once.
    Mix_Chunk* ChunkFor(const AudioClipPtr& clip, float pitch) {
        const int key = PitchKey(pitch);
        for (Converted& c : converted_)
            if (c.clip.get() == clip.get() && c.pitchKey == key) return c.chunk;
        // Input frames to advance per output frame. A 22050 Hz clip on a 44100 Hz device at pitch
        // 2 gives 0.5 × 2 = 1. It uses the rounded key, so the cached chunk fits each pitch that
        // shares it.
        const double step = double(clip->sampleRate) / double(sampleRate_) * (key / 100.0);
        const size_t inFrames = clip->Frames();
        const size_t outFrames = inFrames ? std::max<size_t>(1, size_t(double(inFrames) / step)) : 0;
        if (outFrames == 0) return nullptr;
        Converted c{clip, key, std::vector<int16_t>(outFrames * 2), nullptr};
        for (size_t i = 0; i < outFrames; ++i) {
            // Linear interpolation between two neighbours: with step 0.5, output frame 3 reads
            // position 1.5, half of frame 1 and half of frame 2. At the end both indices stop at
            // the last frame.
            const double at = double(i) * step;
            const size_t a = std::min(inFrames - 1, size_t(at));
            const size_t b = std::min(inFrames - 1, a + 1);
            const float f = float(at - double(a));
            for (int ch = 0; ch < 2; ++ch) {
                // A mono clip feeds both sides from its single channel.
                const int src = std::min(ch, clip->channels - 1);
                const float s = clip->Sample(a, src) * (1.f - f) + clip->Sample(b, src) * f;
                // Clamped first, as a louder sample would not fit in 16 bits.
                c.pcm[i * 2 + size_t(ch)] = int16_t(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f));
            }
        }
        c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()), Uint32(c.pcm.size() * sizeof(int16_t)));
        // Nothing is cached on failure, so the next request converts again.
        if (!c.chunk) return nullptr;
        converted_.push_back(std::move(c));  // moving the vector keeps its buffer where the chunk points
        return converted_.back().chunk;
    }

    int sampleRate_;
    int channels_;
    uint32_t owner_[kMaxChannels];
    uint32_t serial_ = 0;
    std::vector<Converted> converted_;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenSdlAudioBackend(int sampleRate, int channels, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // No format changes allowed: SDL converts for the device, so our chunks always match.
    if (Mix_OpenAudioDevice(sampleRate, AUDIO_S16SYS, 2, kChunkFrames, nullptr, 0) != 0) {
        error = Mix_GetError();
        // Undoes the successful init above; once the backend exists, its destructor does this.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<SdlAudioBackend>(sampleRate, channels);
}

}  // namespace pf
