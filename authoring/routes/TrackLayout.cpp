/*
 * Works in signed sideways offsets from the centre line, negative to the left. The constructor
 * picks the track numbers and derives the platforms once; the other methods compute their answers
 * on each call. Platform edges and corridor sides both build on offset(), the corridor taking the
 * outermost track or platform at a position. Route data and alignment are held by reference, so
 * they must outlive the layout.
 */
#include "authoring/routes/TrackLayout.h"

#include "game/route/SignalManager.h"

#include <algorithm>
#include <cmath>

namespace velmora::authoring {
namespace {
// Eases from 0 to 1 with zero slope at both ends, so neighbouring stretches join without a kink.
// e0 and e1 must differ.
float smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
} // namespace

float TrackLayout::Platform::edge(float u, const TrackLayout& l) const {
    return l.offset(track, u) + float(side) * kEdgeDistance;
}

float TrackLayout::Platform::back(float u, const TrackLayout& l) const {
    return l.offset(track, u) + float(side) * (kEdgeDistance + width);
}

TrackLayout::TrackLayout(const RouteData& data, const Alignment& alignment)
    : data_(data), alignment_(alignment) {
    tracks_ = data.tracks == 1 ? std::vector<int>{0, 2} : std::vector<int>{0, 1};
    const float height = data.route == 1 ? 0.76f : 0.55f;
    const float width = data.route == 1 ? 8.0f : (data.route == 2 ? 5.5f : 5.0f);
    for (size_t i = 0; i < data.stations.size(); ++i) {
        const StationData& st = data.stations[i];
        int station = int(i) + 1;
        Platform p{station, 0, st.side, st.platform, width, height, false, true};
        if (data.tracks == 2) {
            platforms_.push_back(p);
            // Direction 1's platform on the outer side of its own track.
            p.track = 1;
            p.side = -st.side;
            platforms_.push_back(p);
        } else {
            // The other track's side is judged at the platform's middle, since its offset varies
            // along the line.
            float ai = offset(2, (st.platform.from + st.platform.to) * 0.5f);
            bool between = (ai < 0) == (st.side < 0);
            if (between) {
                // An island between the line and the other trains' track.
                p.island = true;
                // What remains after an edge gap at each track: an offset of -9 gives 9 - 3.44 =
                // 5.56 m.
                p.width = std::abs(ai) - 2 * kEdgeDistance;
                platforms_.push_back(p);
            } else {
                platforms_.push_back(p);
                // The second platform stands on the far side of the other trains' track, away from
                // the line.
                Platform other{station, 2, ai < 0 ? -1 : 1, st.platform, 4.0f, height, false, false};
                platforms_.push_back(other);
            }
        }
    }
}

float TrackLayout::offset(int track, float u) const {
    if (track == 0) return 0;
    if (track == 1) return data_.tracks == 1 ? 0 : float(data_.neighbourSide) * data_.trackSpacing;
    // The other trains' track of a single-track line swings out around island platforms.
    float extra = 0;
    const auto& w = data_.aiOffsetWiden;
    // Each point holds a position in x and an extra offset in y. Beyond the first and last points
    // the extra is 0, so non-zero y values there would make the track jump sideways.
    for (size_t i = 0; i + 1 < w.size(); ++i) {
        if (u >= w[i].x && u <= w[i + 1].x) {
            float t = smooth(w[i].x, w[i + 1].x, u);
            extra = w[i].y + (w[i + 1].y - w[i].y) * t;
        }
    }
    return data_.aiOffset + extra;
}

Range TrackLayout::extent(int track) const {
    const auto& limits = game::SignalManager::bufferLimits[data_.route];
    if (track == 0 && data_.tracks == 1) {
        // Both directions' buffers on the one track: the outermost of each pair.
        float start = std::min(limits[0].rear, data_.spline1Start - limits[1].front);
        float end = std::max(limits[0].front, data_.spline1Start - limits[1].rear);
        return {start - 8, end + 8};
    }
    if (track == 0) return {limits[0].rear - 8, limits[0].front + 8};
    if (track == 1)
        return {data_.spline1Start - limits[1].front - 8, data_.spline1Start - limits[1].rear + 8};
    // A segment may run either way, so both its ends are compared. With no segments the range
    // comes back inverted.
    float from = 1e9f, to = -1e9f;
    for (const AiSegment& s : data_.aiSegments) {
        float end = s.from + float(s.direction) * s.length;
        from = std::min({from, s.from, end});
        to = std::max({to, s.from, end});
    }
    return {from - 10, to + 10};
}

float TrackLayout::corridorLeft(float u) const {
    float left = 0;
    for (int t : tracks_)
        if (extent(t).contains(u) || t == 0) left = std::min(left, offset(t, u) - kBallastHalfWidth);
    for (const Platform& p : platforms_) {
        // The platform's weight rises over the 30 m before it and falls over the 30 m after.
        // Halfway up, a side at -3.2 heading for -11.22 stands at -7.21.
        float w = smooth(p.range.from - 30, p.range.from, u) * (1 - smooth(p.range.to, p.range.to + 30, u));
        float b = std::min(p.edge(u, *this), p.back(u, *this)) - 1.5f;
        if (w > 0 && b < left) left = left + (b - left) * w;
    }
    return left;
}

float TrackLayout::corridorRight(float u) const {
    float right = 0;
    for (int t : tracks_)
        if (extent(t).contains(u) || t == 0) right = std::max(right, offset(t, u) + kBallastHalfWidth);
    for (const Platform& p : platforms_) {
        float w = smooth(p.range.from - 30, p.range.from, u) * (1 - smooth(p.range.to, p.range.to + 30, u));
        float b = std::max(p.edge(u, *this), p.back(u, *this)) + 1.5f;
        if (w > 0 && b > right) right = right + (b - right) * w;
    }
    return right;
}

int TrackLayout::signalSide(int direction) const {
    if (data_.tracks == 1) return direction == 0 ? 1 : -1;
    // Direction 1's track lies on neighbourSide, so each direction gets the outer side of its own
    // track.
    return direction == 0 ? -data_.neighbourSide : data_.neighbourSide;
}

} // namespace velmora::authoring
