/*
 * Simulates voices without making sound: each one holds a clip, its parameters and an offset in
 * seconds. play() arms a voice, update() moves it on by real time and ends or wraps it, and the
 * queries read the same map. An unknown voice id is ignored, or reported as not playing at offset
 * 0.
 */
#include "engine/audio/null/NullAudioBackend.h"

#include <cmath>

namespace velmora {

int NullAudioBackend::createVoice() {
    int id = nextId_++;
    voices_[id] = Voice{};
    return id;
}

void NullAudioBackend::destroyVoice(int voice) {
    voices_.erase(voice);
}

void NullAudioBackend::play(int voice, const AudioClipPtr& clip, float offsetSeconds) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    v.clip = clip;
    v.playing = clip && clip->length() > 0;
    v.paused = false;
    v.fresh = true;
    // Wraps a start past the end: 7 s into a 3 s clip begins at 1 s. Without a usable clip the
    // offset is 0, as fmod by zero gives NaN.
    v.offset = v.playing ? std::fmod(std::max(0.0f, offsetSeconds), clip->length()) : 0;
}

void NullAudioBackend::stop(int voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.playing = it->second.paused = false;
        it->second.offset = 0;
    }
}

void NullAudioBackend::setPaused(int voice, bool paused) {
    if (auto it = voices_.find(voice); it != voices_.end() && it->second.playing) it->second.paused = paused;
}

void NullAudioBackend::setParams(int voice, const VoiceParams& p) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.params = p;
}

bool NullAudioBackend::isPlaying(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.playing && !it->second.paused;
}

bool NullAudioBackend::isPaused(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.playing && it->second.paused;
}

float NullAudioBackend::offset(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : static_cast<float>(it->second.offset);
}

void NullAudioBackend::setListener(Vector3, Quaternion, float) {}

void NullAudioBackend::update(float realSeconds) {
    for (auto& [id, v] : voices_) {
        if (!v.playing || v.paused) continue;
        // The first update after play() only clears the flag, so the starting offset is still
        // reported after it.
        if (v.fresh) {
            v.fresh = false;
            continue;
        }
        double len = v.clip->length();
        v.offset += static_cast<double>(realSeconds) * v.params.pitch;
        if (v.offset < len) continue;
        if (v.params.loop) {
            // Keeps the overshoot: a 2 s loop that reaches 2.3 s goes on at 0.3 s.
            v.offset = std::fmod(v.offset, len);
        } else {
            v.playing = false;
            v.offset = 0;
        }
    }
}

} // namespace velmora
