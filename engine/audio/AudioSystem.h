#pragma once
// The engine's audio: owns the output backend, gives every playing AudioSource a voice, and once
// a frame (after LateUpdate) moves each voice to its object and the listener to the active
// AudioListener. The game never sees the backend.
#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace velmora {

class AudioSource;

class AudioSystem : public EngineSystem {
  public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    // The engine's audio system, or nullptr.
    static AudioSystem* current();
    // The engine's audio system; a silent one is installed when there is none yet, so sources
    // keep their state in runs that never asked for audio.
    static AudioSystem& require();

    uint64_t serial() const { return serial_; } // tells one system from a later one
    AudioBackend& backend() { return *backend_; }
    const char* backendName() const { return backend_->name(); }
    // Swaps the output; refused (false) while any voice exists.
    bool setBackend(std::unique_ptr<AudioBackend> backend);

    // ---- called by AudioSource
    void play(AudioSource& s);
    void stop(AudioSource& s);
    void setPaused(AudioSource& s, bool paused);
    bool isPlaying(const AudioSource& s) const;
    float time(const AudioSource& s) const;
    void playOneShot(AudioSource& s, const AudioClipPtr& clip, float volumeScale);
    void playAtPoint(const AudioClipPtr& clip, Vector3 position, float volume);
    void release(AudioSource& s); // stops and frees the source's voices

    // ---- what is heard, for tests and diagnostics
    size_t voiceCount() const;
    size_t playingVoiceCount() const;
    // The parameters last given to the source's main voice, or nullptr when it has none.
    const VoiceParams* voiceParams(const AudioSource& s) const;
    Vector3 listenerPosition() const { return listenerPosition_; }
    float listenerGain() const { return listenerGain_; }
    // Mixes the next `frames` stereo frames when the backend renders offline.
    bool render(int frames, std::vector<int16_t>& out) { return backend_->render(frames, out); }
    using EngineSystem::render; // the frame hook stays reachable beside the offline mix

    void afterLateUpdate() override;
    void sceneChanged() override;

  private:
    struct Extra {
        int voice = 0;
        float volumeScale = 1;
    };
    struct Entry {
        int voice = 0;
        VoiceParams params;
        std::vector<Extra> oneShots;
    };
    Entry& entryFor(AudioSource& s);
    const Entry* find(const AudioSource& s) const;
    static VoiceParams paramsOf(const AudioSource& s, float volumeScale = 1);
    void stopOneShots(Entry& e);

    std::unique_ptr<AudioBackend> backend_;
    uint64_t serial_;
    std::unordered_map<const AudioSource*, Entry> entries_;
    std::vector<int> pointVoices_;
    Vector3 listenerPosition_{0};
    float listenerGain_ = 0;
};

// Installs the engine's audio system: OpenAL on the default device, or silent when `mute` is set
// or no device opens (logged once; the game plays on). Bootstrap calls this once at start.
void installAudioSystem(bool mute);
// An audio system on an OpenAL loopback device that renders only when asked (tests); nullptr
// when the loopback extension is missing.
AudioSystem* installLoopbackAudioSystem(int sampleRate = 44100);

} // namespace velmora
