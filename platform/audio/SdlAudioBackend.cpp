#include "platform/audio/AudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace pf {
namespace {

constexpr int kMaxChannels = 64;       // channel number lives in the low 6 bits of a voice id
constexpr int kLoopChannels = 4;       // kept for loops, so a burst of one-shots never takes the music
constexpr int kChunkFrames = 1024;     // device buffer: ~23 ms at 44.1 kHz

// The sound device through SDL's audio callback. Voices play straight from their clips' float
// samples, resampled on the fly for the device rate and the pitch, so a clip is held once.
// Everything a voice holds is set on the game's thread with the device locked; the callback only
// reads samples and moves positions.
class SdlAudioBackend final : public AudioBackend {
public:
    // Made once SDL's audio is initialised; owns that initialisation from then on.
    SdlAudioBackend(int sampleRate, int channels) : sampleRate_(sampleRate), channels_(std::min(channels, kMaxChannels)) {}

    ~SdlAudioBackend() override {
        if (device_) SDL_CloseAudioDevice(device_);  // waits for the callback to return
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // SDL converts for the device, so the callback always sees float stereo at our rate.
    bool Open(std::string& error) {
        SDL_AudioSpec want{};
        want.freq = sampleRate_;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = kChunkFrames;
        want.callback = &SdlAudioBackend::Callback;
        want.userdata = this;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (device_ == 0) {
            error = SDL_GetError();
            return false;
        }
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    uint32_t Start(const AudioClipPtr& clip, float volume, float pitch, bool loop) override {
        if (!clip) return 0;
        const std::vector<float>& samples = clip->Samples();  // made here, never on the device thread
        const size_t frames = clip->Frames();
        if (frames == 0 || clip->channels < 1) return 0;
        Lock lock(device_);
        const int channel = FreeChannel(loop);
        if (channel < 0) return 0;
        serial_ = (serial_ + 1) & 0x3ffffffu;
        if (serial_ == 0) serial_ = 1;
        Voice& v = voices_[size_t(channel)];
        v.clip = clip;
        v.samples = samples.data();
        v.frames = frames;
        v.channels = clip->channels;
        v.position = 0.0;
        v.step = double(clip->sampleRate) / double(sampleRate_) * double(std::clamp(pitch, 0.25f, 4.f));
        v.volume = std::clamp(volume, 0.f, 1.f);
        v.loop = loop;
        v.playing = true;
        v.id = (serial_ << 6) | uint32_t(channel);
        return v.id;
    }
    void Stop(uint32_t voice) override {
        Lock lock(device_);
        Voice& v = voices_[voice & 63u];
        if (v.id == voice) v = Voice{};
    }
    void StopAll() override {
        Lock lock(device_);
        voices_.fill(Voice{});
    }
    void SetVolume(uint32_t voice, float volume) override {
        Lock lock(device_);
        Voice& v = voices_[voice & 63u];
        if (v.id == voice) v.volume = std::clamp(volume, 0.f, 1.f);
    }
    bool IsPlaying(uint32_t voice) const override {
        Lock lock(device_);
        const Voice& v = voices_[voice & 63u];
        return v.id == voice && v.playing;
    }
    void Prepare(const AudioClipPtr& clip, float /*pitch*/) override {
        if (clip) clip->Samples();
    }

private:
    struct Voice {
        AudioClipPtr clip;           // keeps `samples` alive; released on the game's thread
        const float* samples = nullptr;
        size_t frames = 0;
        int channels = 1;
        double position = 0.0;       // in clip frames
        double step = 1.0;           // clip frames per device frame
        float volume = 0.f;
        bool loop = false;
        bool playing = false;        // cleared by the callback when a one-shot ends
        uint32_t id = 0;
    };

    struct Lock {
        explicit Lock(SDL_AudioDeviceID d) : device(d) { SDL_LockAudioDevice(device); }
        ~Lock() { SDL_UnlockAudioDevice(device); }
        SDL_AudioDeviceID device;
    };

    int FreeChannel(bool loop) const {
        auto free = [this](int c) { return !voices_[size_t(c)].playing; };
        if (loop)
            for (int c = 0; c < kLoopChannels && c < channels_; ++c)
                if (free(c)) return c;
        for (int c = kLoopChannels; c < channels_; ++c)
            if (free(c)) return c;
        return -1;
    }

    // Device thread: the sum of the playing voices, linearly interpolated, clamped.
    void Mix(float* out, size_t frames) {
        std::fill(out, out + frames * 2, 0.f);
        for (Voice& v : voices_) {
            if (!v.playing) continue;
            const size_t stride = size_t(v.channels);
            const size_t right = v.channels > 1 ? 1 : 0;
            for (size_t i = 0; i < frames; ++i) {
                if (v.position >= double(v.frames)) {
                    if (!v.loop) {
                        v.playing = false;
                        break;
                    }
                    v.position = std::fmod(v.position, double(v.frames));
                }
                const size_t a = size_t(v.position);
                const size_t b = a + 1 < v.frames ? a + 1 : (v.loop ? 0 : a);
                const float f = float(v.position - double(a));
                const float* sa = v.samples + a * stride;
                const float* sb = v.samples + b * stride;
                out[i * 2] += (sa[0] + (sb[0] - sa[0]) * f) * v.volume;
                out[i * 2 + 1] += (sa[right] + (sb[right] - sa[right]) * f) * v.volume;
                v.position += v.step;
            }
        }
        for (size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
    }

    static void Callback(void* self, Uint8* stream, int bytes) {
        static_cast<SdlAudioBackend*>(self)->Mix(reinterpret_cast<float*>(stream), size_t(bytes) / (2 * sizeof(float)));
    }

    SDL_AudioDeviceID device_ = 0;
    int sampleRate_;
    int channels_;
    uint32_t serial_ = 0;
    std::array<Voice, kMaxChannels> voices_{};
};

}  // namespace

std::unique_ptr<AudioBackend> OpenSdlAudioBackend(int sampleRate, int channels, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    auto backend = std::make_unique<SdlAudioBackend>(sampleRate, channels);
    if (!backend->Open(error)) return nullptr;
    return backend;
}

}  // namespace pf
