#pragma once
// Plays a clip at its object's position (spatialBlend 1) or flat (0). The audio system moves the
// sound with the object once a frame; disabling the source, deactivating or destroying its
// object stops it.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace velmora {

class AudioSource : public Component {
  public:
    AudioClipPtr clip;
    bool loop = false;
    bool playOnAwake = false; // plays when the source becomes active and enabled
    float volume = 1;         // 0-1
    float pitch = 1;          // playback rate; above 0
    float spatialBlend = 0;   // 0 flat, 1 positional (above 0.5 counts as positional)
    float minDistance = 1, maxDistance = 500;
    bool mute = false;

    // Starts `clip` from the beginning (also after Pause). Does nothing on an inactive source.
    void Play();
    void Stop(); // also stops its one-shots
    void Pause();
    void UnPause();
    bool isPlaying() const; // the clip started by Play, not one-shots
    float time() const;     // seconds into the clip
    // Plays `clip` once over whatever plays, from this source's position and settings.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);

    // A temporary positional sound that ends itself (it stops when the scene changes).
    static void PlayClipAtPoint(const AudioClipPtr& clip, Vector3 position, float volume = 1);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~AudioSource() override;

  private:
    friend class AudioSystem;
    // The system holding this source's voices; a copy starts with none.
    struct SystemLink {
        uint64_t serial = 0;
        SystemLink() = default;
        SystemLink(const SystemLink&) {}
        SystemLink& operator=(const SystemLink&) { return *this; }
    };
    SystemLink link_;
};

// Hears for the player. The first enabled listener on an active object is the one heard; with
// none, everything is silent.
class AudioListener : public Component {
  public:
    static inline float volume = 1; // global volume, 0-1
    static AudioListener* active();
    static void resetStatics() { volume = 1; }

    void OnEnable() override;
    void OnDisable() override;
    ~AudioListener() override;

  private:
    static inline std::vector<AudioListener*> enabled_;
};

} // namespace velmora
