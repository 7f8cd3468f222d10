/*
 * Forwards source calls to the audio system and keeps the list of enabled listeners. Play and the
 * one-shot calls go through require, which installs a silent system if there is none; the other
 * source calls go through holder and do nothing when the source has no voices in the current
 * system.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace velmora {

namespace {
// The system holding `serial`'s voices, if it still exists.
AudioSystem* holder(uint64_t serial) {
    // Serial 0 means no voices. A source that outlives its system keeps the old serial, which a
    // later system does not match, so it leaves that system's voices alone.
    if (!serial) return nullptr;
    AudioSystem* s = AudioSystem::current();
    return s && s->serial() == serial ? s : nullptr;
}
} // namespace

void AudioSource::Play() {
    if (!clip || !isActiveAndEnabled()) return;
    AudioSystem::require().play(*this);
}

void AudioSource::Stop() {
    if (AudioSystem* s = holder(link_.serial)) s->stop(*this);
}

void AudioSource::Pause() {
    if (AudioSystem* s = holder(link_.serial)) s->setPaused(*this, true);
}

void AudioSource::UnPause() {
    if (AudioSystem* s = holder(link_.serial)) s->setPaused(*this, false);
}

bool AudioSource::isPlaying() const {
    AudioSystem* s = holder(link_.serial);
    return s && s->isPlaying(*this);
}

float AudioSource::time() const {
    AudioSystem* s = holder(link_.serial);
    return s ? s->time(*this) : 0.0f;
}

void AudioSource::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
    if (!c || !isActiveAndEnabled()) return;
    AudioSystem::require().playOneShot(*this, c, volumeScale);
}

void AudioSource::PlayClipAtPoint(const AudioClipPtr& c, Vector3 position, float vol) {
    if (!c) return;
    AudioSystem::require().playAtPoint(c, position, vol);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    if (AudioSystem* s = holder(link_.serial)) s->release(*this);
}

AudioSource::~AudioSource() {
    // The system keys its entries by raw source pointer and reads through it each frame, so the
    // entry must go before the memory does. If OnDestroy has already released it, the serial is 0
    // and this does nothing.
    if (AudioSystem* s = holder(link_.serial)) s->release(*this);
}

// ---------------------------------------------------------------- listener

AudioListener* AudioListener::active() {
    for (AudioListener* l : enabled_)
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

void AudioListener::OnEnable() {
    if (std::find(enabled_.begin(), enabled_.end(), this) == enabled_.end()) enabled_.push_back(this);
}

void AudioListener::OnDisable() {
    std::erase(enabled_, this);
}

AudioListener::~AudioListener() {
    std::erase(enabled_, this);
}

} // namespace velmora
