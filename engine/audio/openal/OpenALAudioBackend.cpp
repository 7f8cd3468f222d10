/*
 * Plays voices through OpenAL by mapping voice ids to AL sources and clips to shared AL buffers. A
 * factory opens a device and makes its context current, which the AL calls in the other methods
 * rely on. play() gets or uploads the clip's buffer through bufferFor() and attaches it; the
 * buffer of a changed or expired clip moves to retired_, and update() deletes it once no playing
 * or paused voice holds it. A voice whose source could not be created has source 0 and is skipped
 * by the calls that would drive it.
 */
#include "engine/audio/openal/OpenALAudioBackend.h"

#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>

namespace velmora {

namespace {
ALCdevice* dev(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* ctx(void* p) {
    return static_cast<ALCcontext*>(p);
}
} // namespace

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::openDevice() {
    std::unique_ptr<OpenALAudioBackend> b(new OpenALAudioBackend());
    b->device_ = alcOpenDevice(nullptr);
    // Returning null destroys b, and its destructor releases whatever was opened so far.
    if (!b->device_ || !b->makeContext(nullptr)) return nullptr;
    return b;
}

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::openLoopback(int sampleRate) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    std::unique_ptr<OpenALAudioBackend> b(new OpenALAudioBackend());
    b->loopback_ = true;
    b->device_ = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!b->device_) return nullptr;
    const int attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                         ALC_STEREO_SOFT,
                         ALC_FORMAT_TYPE_SOFT,
                         ALC_SHORT_SOFT,
                         ALC_FREQUENCY,
                         sampleRate,
                         0};
    // The format must be accepted before a context is created with it; render() relies on 16-bit
    // stereo.
    if (!alcIsRenderFormatSupportedSOFT(dev(b->device_), sampleRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT) ||
        !b->makeContext(attrs))
        return nullptr;
    return b;
}

bool OpenALAudioBackend::makeContext(const int* attributes) {
    context_ = alcCreateContext(dev(device_), attributes);
    if (!context_ || !alcMakeContextCurrent(ctx(context_))) return false;
    // Gain falls with distance between the limits set in setParams(). At AL's default rolloff of
    // 1, a minDistance of 2 and a maxDistance of at least 8, a source 8 units away plays at 2/8 of
    // its gain.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return true;
}

OpenALAudioBackend::~OpenALAudioBackend() {
    // Sources go before buffers, since AL refuses to delete a buffer that is still attached. The
    // device closes last, because it cannot close while it has a context.
    if (context_) {
        for (auto& [id, v] : voices_)
            if (v.source) alDeleteSources(1, &v.source);
        for (auto& [clip, b] : buffers_)
            alDeleteBuffers(1, &b.id);
        for (unsigned id : retired_)
            alDeleteBuffers(1, &id);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(ctx(context_));
    }
    if (device_) alcCloseDevice(dev(device_));
}

int OpenALAudioBackend::createVoice() {
    Voice v;
    alGetError();
    alGenSources(1, &v.source);
    if (alGetError() != AL_NO_ERROR) {
        // Out of hardware voices: the voice exists but stays silent.
        v.source = 0;
        Log::error("audio: no OpenAL source left");
    }
    int id = nextId_++;
    voices_[id] = v;
    return id;
}

void OpenALAudioBackend::destroyVoice(int voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (it->second.source) {
        alSourceStop(it->second.source);
        alSourcei(it->second.source, AL_BUFFER, 0);
        alDeleteSources(1, &it->second.source);
    }
    voices_.erase(it);
}

unsigned OpenALAudioBackend::bufferFor(const AudioClipPtr& clip) {
    // The key is a bare address that a new clip may reuse after the old one died; the weak_ptr
    // comparison catches that, and the version catches changed samples. In both cases the old
    // buffer is retired, not deleted, because voices may still be playing it.
    Buffer& b = buffers_[clip.get()];
    if (b.id && (b.clip.lock() != clip || b.version != clip->version)) {
        retired_.push_back(b.id);
        b.id = 0;
    }
    if (!b.id) {
        alGetError();
        alGenBuffers(1, &b.id);
        ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(b.id, format, clip->samples.data(), static_cast<ALsizei>(clip->samples.size() * 2),
                     clip->sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            Log::error("audio: could not upload clip " + clip->name);
            alDeleteBuffers(1, &b.id);
            b.id = 0;
            // Removes the entry the lookup above created, so the next play() tries the upload
            // again. b is invalid from here on.
            buffers_.erase(clip.get());
            return 0;
        }
        b.clip = clip;
        b.version = clip->version;
    }
    return b.id;
}

void OpenALAudioBackend::play(int voice, const AudioClipPtr& clip, float offsetSeconds) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.source) return;
    Voice& v = it->second;
    // AL rejects a new buffer on a playing or paused source, so the source stops first.
    alSourceStop(v.source);
    // Only mono and stereo clips with samples are uploaded; anything else gives buffer 0, which
    // detaches the old one and leaves the voice silent.
    unsigned buf =
        clip && !clip->samples.empty() && clip->channels >= 1 && clip->channels <= 2 ? bufferFor(clip) : 0;
    if (buf != v.buffer) {
        alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buf));
        v.buffer = buf;
    }
    if (!buf) return;
    alSourcef(v.source, AL_SEC_OFFSET, std::clamp(offsetSeconds, 0.0f, clip->length()));
    alSourcePlay(v.source);
}

void OpenALAudioBackend::stop(int voice) {
    if (auto it = voices_.find(voice); it != voices_.end() && it->second.source)
        alSourceStop(it->second.source);
}

void OpenALAudioBackend::setPaused(int voice, bool paused) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.source) return;
    // The state is checked because alSourcePlay would restart a source that is already playing and
    // would start one that has stopped.
    int s = state(voice);
    if (paused && s == AL_PLAYING) alSourcePause(it->second.source);
    if (!paused && s == AL_PAUSED) alSourcePlay(it->second.source);
}

void OpenALAudioBackend::setParams(int voice, const VoiceParams& p) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.source) return;
    unsigned s = it->second.source;
    // A non-spatial voice sits at the origin relative to the listener, so moving the listener does
    // not change how it sounds.
    alSourcei(s, AL_SOURCE_RELATIVE, p.spatial ? AL_FALSE : AL_TRUE);
    Vector3 pos = p.spatial ? p.position : Vector3(0);
    alSource3f(s, AL_POSITION, pos.x, pos.y, pos.z);
    alSourcef(s, AL_GAIN, p.gain);
    alSourcef(s, AL_PITCH, p.pitch);
    alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    alSourcef(s, AL_REFERENCE_DISTANCE, p.minDistance);
    alSourcef(s, AL_MAX_DISTANCE, p.maxDistance);
}

int OpenALAudioBackend::state(int voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.source) return AL_STOPPED;
    ALint st = AL_STOPPED;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &st);
    return st;
}

bool OpenALAudioBackend::isPlaying(int voice) const {
    return state(voice) == AL_PLAYING;
}
bool OpenALAudioBackend::isPaused(int voice) const {
    return state(voice) == AL_PAUSED;
}

float OpenALAudioBackend::offset(int voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.source) return 0;
    int st = state(voice);
    if (st != AL_PLAYING && st != AL_PAUSED) return 0;
    ALfloat t = 0;
    alGetSourcef(it->second.source, AL_SEC_OFFSET, &t);
    return t;
}

void OpenALAudioBackend::setListener(Vector3 position, Quaternion rotation, float gain) {
    Vector3 at = rotation * Vector3(0, 0, 1), up = rotation * Vector3(0, 1, 0);
    const ALfloat orientation[] = {at.x, at.y, at.z, up.x, up.y, up.z};
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, gain);
}

void OpenALAudioBackend::retireUnused() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        // No owner of the clip is left, but a voice may still be sounding with its buffer, so the
        // id goes through the retired list.
        if (it->second.clip.expired()) {
            retired_.push_back(it->second.id);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
    for (size_t i = 0; i < retired_.size();) {
        unsigned id = retired_[i];
        bool inUse = false;
        for (auto& [vid, v] : voices_) {
            if (v.buffer != id) continue;
            if (state(vid) == AL_PLAYING || state(vid) == AL_PAUSED) {
                inUse = true;
            } else {
                // A finished source keeps its buffer attached, which would block the deletion
                // below.
                alSourcei(v.source, AL_BUFFER, 0);
                v.buffer = 0;
            }
        }
        if (inUse) {
            ++i;
            continue;
        }
        alDeleteBuffers(1, &id);
        // The last id fills the gap and i stays put, so that id is checked next.
        retired_[i] = retired_.back();
        retired_.pop_back();
    }
}

void OpenALAudioBackend::update(float) {
    retireUnused();
}

bool OpenALAudioBackend::render(int frames, std::vector<int16_t>& out) {
    // Two samples per frame: 256 frames give 512 values. They are zeroed even without a loopback
    // device, so a false return still leaves silence in out.
    out.assign(static_cast<size_t>(frames) * 2, 0);
    if (!loopback_) return false;
    alcRenderSamplesSOFT(dev(device_), out.data(), frames);
    return true;
}

} // namespace velmora
