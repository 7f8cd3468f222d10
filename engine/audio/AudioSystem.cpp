/*
 * Maps each source that has played to one main voice plus its running one-shots, and keeps point
 * sounds in a separate list. Entries appear on first play, are refreshed in afterLateUpdate and
 * last until release; stopping a source frees its one-shots but keeps its main voice. Voice ids
 * belong to the backend that made them, so the output can change only while no voice exists.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/audio/openal/OpenALAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace velmora {

namespace {
// Starts at 1 because a source uses 0 for having no system.
uint64_t gNextSerial = 1;
// Below this a voice would stand still; OpenAL also refuses a pitch of 0.
constexpr float kMinPitch = 0.01f;

AudioSystem& installWith(std::unique_ptr<AudioBackend> backend) {
    if (AudioSystem* s = AudioSystem::current()) {
        // A refusal leaves the old output in place and drops the new one; the caller gets the
        // existing system either way.
        if (!s->setBackend(std::move(backend)))
            Log::error("audio: output not changed, sounds are playing on " + std::string(s->backendName()));
        return *s;
    }
    auto sys = std::make_unique<AudioSystem>(std::move(backend));
    AudioSystem& ref = *sys;
    Engine::instance().addSystem(std::move(sys));
    return ref;
}
} // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(std::move(backend)), serial_(gNextSerial++) {}

AudioSystem::~AudioSystem() {
    // Sources keep their old serial here; holder no longer matches it, so they need no notice.
    for (auto& [src, e] : entries_) {
        stopOneShots(e);
        backend_->destroyVoice(e.voice);
    }
    for (int v : pointVoices_)
        backend_->destroyVoice(v);
}

AudioSystem* AudioSystem::current() {
    return Engine::exists() ? Engine::instance().system<AudioSystem>() : nullptr;
}

AudioSystem& AudioSystem::require() {
    if (AudioSystem* s = current()) return *s;
    return installWith(std::make_unique<NullAudioBackend>());
}

bool AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Stored ids would mean nothing to another backend. A stopped source still counts, since its
    // entry stays until release.
    if (!entries_.empty() || !pointVoices_.empty()) return false;
    backend_ = std::move(backend);
    return true;
}

// ---------------------------------------------------------------- sources

VoiceParams AudioSystem::paramsOf(const AudioSource& s, float volumeScale) {
    VoiceParams p;
    p.position = s.transform().position();
    p.spatial = s.spatialBlend > 0.5f;
    // Muting sets the gain to 0 without stopping the voice. Volume 0.5 with scale 3 gives 1.5,
    // clamped to 1.
    p.gain = s.mute ? 0.0f : std::clamp(s.volume * volumeScale, 0.0f, 1.0f);
    p.pitch = std::max(s.pitch, kMinPitch);
    p.loop = s.loop;
    p.minDistance = std::max(s.minDistance, 0.01f);
    // Uses the minimum already clamped: a source with distances 10 and 5 ends up with 10 and 10.
    p.maxDistance = std::max(s.maxDistance, p.minDistance);
    return p;
}

AudioSystem::Entry& AudioSystem::entryFor(AudioSource& s) {
    auto it = entries_.find(&s);
    if (it != entries_.end()) return it->second;
    Entry& e = entries_[&s];
    e.voice = backend_->createVoice();
    // Lets the source's later calls reach this system; without it holder would return nullptr and
    // the source could not stop or free its voices.
    s.link_.serial = serial_;
    return e;
}

const AudioSystem::Entry* AudioSystem::find(const AudioSource& s) const {
    auto it = entries_.find(&s);
    return it == entries_.end() ? nullptr : &it->second;
}

void AudioSystem::play(AudioSource& s) {
    Entry& e = entryFor(s);
    e.params = paramsOf(s);
    // Parameters go first so the clip starts with the right volume and place. Playing on a voice
    // already in use restarts it.
    backend_->setParams(e.voice, e.params);
    backend_->play(e.voice, s.clip, 0);
}

void AudioSystem::stopOneShots(Entry& e) {
    for (auto& x : e.oneShots)
        backend_->destroyVoice(x.voice);
    e.oneShots.clear();
}

void AudioSystem::stop(AudioSource& s) {
    auto it = entries_.find(&s);
    if (it == entries_.end()) return;
    backend_->stop(it->second.voice);
    stopOneShots(it->second);
}

void AudioSystem::setPaused(AudioSource& s, bool paused) {
    auto it = entries_.find(&s);
    if (it == entries_.end()) return;
    backend_->setPaused(it->second.voice, paused);
    for (auto& x : it->second.oneShots)
        backend_->setPaused(x.voice, paused);
}

bool AudioSystem::isPlaying(const AudioSource& s) const {
    const Entry* e = find(s);
    return e && backend_->isPlaying(e->voice);
}

float AudioSystem::time(const AudioSource& s) const {
    const Entry* e = find(s);
    return e ? backend_->offset(e->voice) : 0.0f;
}

void AudioSystem::playOneShot(AudioSource& s, const AudioClipPtr& clip, float volumeScale) {
    // Makes the entry even if the source never played its own clip, so the one-shot can follow the
    // source and be freed with it.
    Entry& e = entryFor(s);
    Extra x{backend_->createVoice(), volumeScale};
    VoiceParams p = paramsOf(s, volumeScale);
    // A looping one-shot would not end by itself and so would not be freed in afterLateUpdate.
    p.loop = false;
    backend_->setParams(x.voice, p);
    backend_->play(x.voice, clip, 0);
    e.oneShots.push_back(x);
}

void AudioSystem::playAtPoint(const AudioClipPtr& clip, Vector3 position, float volume) {
    // No source is tied to this voice, so its position and gain are fixed here; afterLateUpdate
    // frees it once it ends.
    int v = backend_->createVoice();
    VoiceParams p;
    p.position = position;
    p.spatial = true;
    p.gain = std::clamp(volume, 0.0f, 1.0f);
    backend_->setParams(v, p);
    backend_->play(v, clip, 0);
    pointVoices_.push_back(v);
}

void AudioSystem::release(AudioSource& s) {
    auto it = entries_.find(&s);
    if (it == entries_.end()) return;
    stopOneShots(it->second);
    backend_->destroyVoice(it->second.voice);
    entries_.erase(it);
    s.link_.serial = 0;
}

// ---------------------------------------------------------------- the frame

void AudioSystem::afterLateUpdate() {
    for (auto& [src, e] : entries_) {
        e.params = paramsOf(*src);
        backend_->setParams(e.voice, e.params);
        auto& shots = e.oneShots;
        for (size_t i = 0; i < shots.size();) {
            // A paused voice does not count as playing, so the second test keeps a paused one-shot
            // alive for UnPause. The index stays put after an erase because the next shot moves
            // into its slot.
            if (!backend_->isPlaying(shots[i].voice) && !backend_->isPaused(shots[i].voice)) {
                backend_->destroyVoice(shots[i].voice);
                shots.erase(shots.begin() + static_cast<long>(i));
                continue;
            }
            VoiceParams p = paramsOf(*src, shots[i].volumeScale);
            p.loop = false;
            backend_->setParams(shots[i].voice, p);
            ++i;
        }
    }
    std::erase_if(pointVoices_, [&](int v) {
        if (backend_->isPlaying(v)) return false;
        backend_->destroyVoice(v);
        return true;
    });

    if (AudioListener* l = AudioListener::active()) {
        listenerPosition_ = l->transform().position();
        listenerGain_ = std::clamp(AudioListener::volume, 0.0f, 1.0f);
        backend_->setListener(listenerPosition_, l->transform().rotation(), listenerGain_);
    } else {
        // With no listener the last position is kept and only the gain drops to 0.
        listenerGain_ = 0;
        backend_->setListener(listenerPosition_, Quaternion(1, 0, 0, 0), 0);
    }
    // Unscaled time, so the output keeps pace with real time when game time is slowed or stopped.
    backend_->update(Time::unscaledDeltaTime);
}

void AudioSystem::sceneChanged() {
    // Only point sounds end here; a source's voices are freed through release.
    for (int v : pointVoices_)
        backend_->destroyVoice(v);
    pointVoices_.clear();
}

size_t AudioSystem::voiceCount() const {
    size_t n = pointVoices_.size();
    // A source with two one-shots, plus one point sound, makes 1 + (1 + 2) = 4. A stopped main
    // voice is counted too.
    for (auto& [src, e] : entries_)
        n += 1 + e.oneShots.size();
    return n;
}

size_t AudioSystem::playingVoiceCount() const {
    size_t n = 0;
    for (int v : pointVoices_)
        n += backend_->isPlaying(v);
    for (auto& [src, e] : entries_) {
        n += backend_->isPlaying(e.voice);
        for (auto& x : e.oneShots)
            n += backend_->isPlaying(x.voice);
    }
    return n;
}

const VoiceParams* AudioSystem::voiceParams(const AudioSource& s) const {
    const Entry* e = find(s);
    return e ? &e->params : nullptr;
}

// ---------------------------------------------------------------- installing

void installAudioSystem(bool mute) {
    std::unique_ptr<AudioBackend> backend;
    if (!mute) {
        backend = OpenALAudioBackend::openDevice();
        if (!backend) Log::info("audio: no output device could be opened; playing on without sound");
    }
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    installWith(std::move(backend));
}

AudioSystem* installLoopbackAudioSystem(int sampleRate) {
    auto backend = OpenALAudioBackend::openLoopback(sampleRate);
    if (!backend) return nullptr;
    AudioSystem& s = installWith(std::move(backend));
    // installWith may have kept an earlier output, so the name tells whether a loopback is really
    // in use.
    return std::string(s.backendName()) == "openal-loopback" ? &s : nullptr;
}

} // namespace velmora
