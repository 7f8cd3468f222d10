#pragma once
// What the audio system asks of an output: voices that play one clip each, and a listener.
// The system pushes every voice's parameters once a frame; the backend mixes (or, for the null
// backend, only keeps the books).
#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace velmora {

struct VoiceParams {
    Vector3 position{0};
    bool spatial = false; // false: heard flat, wherever the listener is
    float gain = 1;       // 0-1, mute and source volume already applied
    float pitch = 1;      // > 0
    bool loop = false;
    float minDistance = 1, maxDistance = 500;
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    // Voice ids are > 0 and never reused within one backend.
    virtual int createVoice() = 0;
    virtual void destroyVoice(int voice) = 0;
    // Starts `clip` from `offsetSeconds`; replaces whatever the voice played.
    virtual void play(int voice, const AudioClipPtr& clip, float offsetSeconds) = 0;
    virtual void stop(int voice) = 0;
    virtual void setPaused(int voice, bool paused) = 0;
    virtual void setParams(int voice, const VoiceParams& p) = 0;
    // Playing and not paused; false once a clip that does not loop has ended.
    virtual bool isPlaying(int voice) const = 0;
    virtual bool isPaused(int voice) const = 0;
    virtual float offset(int voice) const = 0; // seconds into the clip

    virtual void setListener(Vector3 position, Quaternion rotation, float gain) = 0;
    // Once a frame, after every voice got its parameters; `realSeconds` is the frame's length.
    virtual void update(float realSeconds) = 0;

    // Mixes `frames` stereo frames into `out` when the backend can render offline (loopback).
    virtual bool render(int frames, std::vector<int16_t>& out) {
        (void)frames;
        out.clear();
        return false;
    }
    // How many audio buffers are alive (clips uploaded to the output).
    virtual size_t bufferCount() const { return 0; }
};

} // namespace velmora
