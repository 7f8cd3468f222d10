/*
 * Turns key frames into a value at a given time. addTrack sorts the keys, and evaluate relies on
 * that order for its search and its end checks, so keys written straight into a track must already
 * be sorted.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace velmora {

Vector3 AnimationTrack::evaluate(float t) const {
    if (keys.empty()) return Vector3(0);
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Here t lies between the first and last key, so both neighbours exist. With keys at 0, 1, 1
    // and 2, t = 1 picks the pair at 1 and 2: two keys at one time make a jump.
    auto it =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    size_t i1 = static_cast<size_t>(it - keys.begin()), i0 = i1 - 1;
    const Keyframe& k0 = keys[i0];
    const Keyframe& k1 = keys[i1];
    float span = k1.time - k0.time;
    if (span <= 0) return k1.value;
    float u = (t - k0.time) / span;
    if (interpolation == Interpolation::Linear) return k0.value + (k1.value - k0.value) * u;

    // Cubic Hermite; each key's slope points from its neighbour before to its neighbour after.
    auto slope = [&](size_t i) -> Vector3 {
        if (i == 0 || i + 1 >= keys.size()) return Vector3(0);
        float dt = keys[i + 1].time - keys[i - 1].time;
        return dt > 0 ? (keys[i + 1].value - keys[i - 1].value) / dt : Vector3(0);
    };
    // Slopes are per second, so span scales them to u. Halfway, the weights are 0.5, 0.125, 0.5
    // and -0.125.
    float u2 = u * u, u3 = u2 * u;
    float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
    return k0.value * h00 + slope(i0) * (h10 * span) + k1.value * h01 + slope(i1) * (h11 * span);
}

AnimationTrack& AnimationClip::addTrack(std::string path, TrackProperty property, std::vector<Keyframe> keys,
                                        Interpolation interpolation) {
    // Stable, so keys sharing a time keep the order given, which decides the value after a jump.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    tracks.push_back({std::move(path), property, interpolation, std::move(keys)});
    // The reference holds until the next addTrack, which may move the vector's storage.
    return tracks.back();
}

float AnimationClip::duration() const {
    if (length > 0) return length;
    float end = 0;
    for (const auto& t : tracks)
        if (!t.keys.empty()) end = std::max(end, t.keys.back().time);
    return end;
}

} // namespace velmora
