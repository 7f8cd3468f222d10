#pragma once
// Output through OpenAL Soft: one AL source per voice, one AL buffer per clip version shared by
// every voice that plays it. Opens the default device, or a loopback device that renders on
// demand (tests; it needs no sound card).
#include "engine/audio/AudioBackend.h"

#include <memory>
#include <unordered_map>

namespace velmora {

class OpenALAudioBackend : public AudioBackend {
  public:
    // nullptr when no device or context could be opened.
    static std::unique_ptr<OpenALAudioBackend> openDevice();
    static std::unique_ptr<OpenALAudioBackend> openLoopback(int sampleRate = 44100);
    ~OpenALAudioBackend() override;

    const char* name() const override { return loopback_ ? "openal-loopback" : "openal"; }
    int createVoice() override;
    void destroyVoice(int voice) override;
    void play(int voice, const AudioClipPtr& clip, float offsetSeconds) override;
    void stop(int voice) override;
    void setPaused(int voice, bool paused) override;
    void setParams(int voice, const VoiceParams& p) override;
    bool isPlaying(int voice) const override;
    bool isPaused(int voice) const override;
    float offset(int voice) const override;
    void setListener(Vector3 position, Quaternion rotation, float gain) override;
    void update(float realSeconds) override;
    bool render(int frames, std::vector<int16_t>& out) override;
    size_t bufferCount() const override { return buffers_.size() + retired_.size(); }

  private:
    OpenALAudioBackend() = default;
    bool makeContext(const int* attributes);
    unsigned bufferFor(const AudioClipPtr& clip);
    void retireUnused();
    int state(int voice) const;

    struct Buffer {
        std::weak_ptr<AudioClip> clip;
        uint64_t version = 0;
        unsigned id = 0;
    };
    struct Voice {
        unsigned source = 0;
        unsigned buffer = 0; // attached buffer, 0 for none
    };
    void* device_ = nullptr;  // ALCdevice
    void* context_ = nullptr; // ALCcontext
    bool loopback_ = false;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    std::vector<unsigned> retired_; // buffers of gone or changed clips, deleted once unattached
    std::unordered_map<int, Voice> voices_;
    int nextId_ = 1;
};

} // namespace velmora
