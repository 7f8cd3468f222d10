#pragma once
// Plays a clip at its object's position (spatialBlend 1) or flat (0).
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace velmora {

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1;
    float pitch = 1;
    float spatialBlend = 0;
    float minDistance = 1, maxDistance = 500;
    bool mute = false;

    void Play();
    void Stop();
    void Pause();
    bool isPlaying() const;
    float time() const; // seconds into the clip
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1);

    static void PlayClipAtPoint(AudioClipPtr clip, Vector3 position, float volume = 1);
};

class AudioListener : public Component {
public:
    static inline float volume = 1; // global volume
    static AudioListener* active();
};

} // namespace velmora
