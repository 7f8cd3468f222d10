/*
 * Keeps a list of named clips and poses this object and its children from one of them. Play picks
 * the clip, resets the time and binds each track to an object; Update moves the time on and Sample
 * writes the pose. Paths are looked up only in bind, so a child added later is not picked up until
 * a clip starts afresh.
 */
#include "engine/anim/Animation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace velmora {

// A copy shares the clips but takes no playback state: the bound targets are the original's
// objects, so the copy has to bind its own in Play.
Animation::Animation(const Animation& o)
    : Component(o), clip(o.clip), playAutomatically(o.playAutomatically), speed(o.speed), clips_(o.clips_) {}

void Animation::AddClip(AnimationClipPtr c, const std::string& name) {
    if (!c) return;
    std::string key = name.empty() ? c->name : name;
    for (auto& [n, existing] : clips_)
        if (n == key) {
            existing = std::move(c);
            return;
        }
    clips_.emplace_back(std::move(key), std::move(c));
}

void Animation::RemoveClip(const std::string& name) {
    if (name == current_) Stop();
    std::erase_if(clips_, [&](const auto& p) { return p.first == name; });
}

AnimationClip* Animation::GetClip(const std::string& name) const {
    for (const auto& [n, c] : clips_)
        if (n == name) return c.get();
    return nullptr;
}

bool Animation::Play(const std::string& name) {
    const std::string& key = name.empty() ? clip : name;
    AnimationClipPtr found;
    for (const auto& [n, c] : clips_)
        if (n == key) found = c;
    if (!found) return false;
    // The clip pointer is compared too, so a clip replaced through AddClip under the same name
    // starts over instead of counting as already playing.
    if (playing_ && key == current_ && found == currentClip_) return true;
    current_ = key;
    currentClip_ = std::move(found);
    time_ = 0;
    playing_ = true;
    bind();
    // Poses at time 0 right away rather than at the next Update.
    Sample();
    return true;
}

void Animation::Stop() {
    playing_ = false;
}

bool Animation::IsPlaying(const std::string& name) const {
    return playing_ && current_ == name;
}

void Animation::bind() {
    targets_.clear();
    for (const auto& t : currentClip_->tracks) {
        Transform* tr = t.path.empty() ? &transform() : transform().Find(t.path);
        // A path that finds nothing still takes a slot, because Sample pairs targets and tracks by
        // index.
        targets_.emplace_back(tr ? tr->gameObject() : nullptr);
    }
}

// With a length of 2 and a time of 2.5, Loop gives 0.5, PingPong 1.5 and the other two modes 2.
float Animation::wrappedTime(const AnimationClip& c) const {
    float len = c.duration();
    if (len <= 0) return 0;
    switch (c.wrapMode) {
    case WrapMode::Loop:
        return math::repeat(time_, len);
    case WrapMode::PingPong:
        return math::pingPong(time_, len);
    case WrapMode::Once:
    case WrapMode::ClampForever:
        break;
    }
    return std::clamp(time_, 0.0f, len);
}

void Animation::Sample() {
    if (!currentClip_) return;
    const AnimationClip& c = *currentClip_;
    float t = wrappedTime(c);
    for (size_t i = 0; i < c.tracks.size() && i < targets_.size(); ++i) {
        GameObject* go = targets_[i].get();
        if (!go) continue;
        Vector3 v = c.tracks[i].evaluate(t);
        switch (c.tracks[i].property) {
        case TrackProperty::LocalPosition:
            go->transform.setLocalPosition(v);
            break;
        case TrackProperty::LocalEulerAngles:
            go->transform.setLocalEulerAngles(v);
            break;
        case TrackProperty::LocalScale:
            go->transform.setLocalScale(v);
            break;
        }
    }
}

void Animation::Start() {
    if (playAutomatically && !playing_ && !clip.empty()) Play();
}

void Animation::Update() {
    if (!playing_ || !currentClip_) return;
    time_ += Time::deltaTime * speed;
    Sample();
    WrapMode w = currentClip_->wrapMode;
    // Tested after Sample, so the last pose is written before playback ends.
    if (w == WrapMode::Once && time_ >= currentClip_->duration()) playing_ = false;
}

} // namespace velmora
