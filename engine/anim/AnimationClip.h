#pragma once
// A named, procedural animation: key frames of local position, rotation (Euler degrees) or scale
// for the animated object and its children, found by path. Clips are shared between the objects
// that play them.
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace velmora {

enum class WrapMode {
    Once,        // plays to the end, keeps the last pose and stops
    Loop,        // starts again from the beginning
    PingPong,    // runs forwards, then backwards
    ClampForever // holds the last pose and keeps playing
};

enum class Interpolation {
    Linear,
    Smooth // through every key with Catmull-Rom slopes, flat at the first and last key
};

enum class TrackProperty { LocalPosition, LocalEulerAngles, LocalScale };

struct Keyframe {
    float time = 0;
    Vector3 value{0};
};

struct AnimationTrack {
    std::string path; // child of the animated object ("Arm/Hand"); empty for the object itself
    TrackProperty property = TrackProperty::LocalPosition;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Keyframe> keys; // in time order

    // The value at `t`, holding the first and last key outside them.
    Vector3 evaluate(float t) const;
};

class AnimationClip {
  public:
    std::string name;
    float length = 0; // seconds; 0 means up to the last key
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationTrack> tracks;

    AnimationClip() = default;
    AnimationClip(std::string n, WrapMode wrap, float len = 0)
        : name(std::move(n)), length(len), wrapMode(wrap) {}

    AnimationTrack& addTrack(std::string path, TrackProperty property, std::vector<Keyframe> keys,
                             Interpolation interpolation = Interpolation::Linear);
    float duration() const; // `length`, or the last key's time
};

using AnimationClipPtr = std::shared_ptr<AnimationClip>;

} // namespace velmora
