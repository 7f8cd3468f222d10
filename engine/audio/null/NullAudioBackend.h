#pragma once
// No output: keeps what plays, where and how far into its clip, advancing with the frames, so
// headless runs and tests see the same state a real output would report.
#include "engine/audio/AudioBackend.h"

#include <unordered_map>

namespace velmora {

class NullAudioBackend : public AudioBackend {
  public:
    const char* name() const override { return "null"; }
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

  private:
    struct Voice {
        AudioClipPtr clip;
        VoiceParams params;
        bool playing = false, paused = false;
        bool fresh = false; // started this frame: it is heard from the next frame on
        double offset = 0;
    };
    std::unordered_map<int, Voice> voices_;
    int nextId_ = 1;
};

} // namespace velmora
