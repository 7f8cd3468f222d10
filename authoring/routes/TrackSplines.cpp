#include "authoring/routes/TrackSplines.h"

#include "authoring/routes/SplineItemPlacement.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace velmora::authoring {

TrackSplines::TrackSplines(const RouteData& data, const TrackLayout& layout) : data_(data), layout_(layout) {}

bool TrackSplines::fixedOffset(int track, float fromU, int direction, float reach, float& across) const {
    across = layout_.offset(track, fromU);
    if (track == 0 || across == 0) return false;
    for (float s = 0; s <= reach + kPointSpacing; s += 2)
        if (std::abs(layout_.offset(track, fromU + float(direction) * s) - across) > 1e-4f) return false;
    return true;
}

void TrackSplines::fit(Spline& spline, int track, float fromU, int direction, float length) const {
    // A track that keeps one distance from direction 0's all along is laid out beside that
    // track's own spline (run the same way); one that swings out follows its offsets directly.
    float across = 0;
    const bool beside = fixedOffset(track, fromU, direction, length * 1.05f + 50, across);
    Spline line;
    auto place = [&](float reach) {
        std::vector<Vector3> points;
        for (float s = 0; s < reach - kPointSpacing * 0.3f; s += kPointSpacing)
            points.push_back(layout_.point(beside ? 0 : track, fromU + float(direction) * s));
        points.push_back(layout_.point(beside ? 0 : track, fromU + float(direction) * reach));
        spline.controlPoints = points;
        if (!beside) {
            spline.Build();
            return;
        }
        line.controlPoints = std::move(points);
        line.Build();
        SplineItemPlacement placement;
        placement.sourceSpline = &line;
        placement.resultSpline = &spline;
        // The follower's right is the line's +x side when it runs along growing u.
        placement.ofset = float(direction) * across;
        placement.setObjects();
    };
    // Move the end along the track until the built length matches, then trim along the end
    // tangent for the last millimetres.
    float reach = length;
    for (int i = 0; i < 6; ++i) {
        place(reach);
        float err = length - spline.Length();
        if (std::abs(err) < 0.05f) break;
        reach += err;
    }
    for (int i = 0; i < 20 && std::abs(length - spline.Length()) > 0.001f; ++i) {
        auto& pts = spline.controlPoints;
        Vector3 tangent = glm::normalize(pts.back() - pts[pts.size() - 2]);
        pts.back() += tangent * (length - spline.Length());
        spline.Build();
    }
    if (std::abs(length - spline.Length()) > kLengthTolerance)
        Log::error("spline fit missed its length by " + std::to_string(length - spline.Length()));
}

GameObject* TrackSplines::group(const char* name, int count,
                                const std::function<void(int, Spline&)>& fill) const {
    GameObject* root = GameObject::Create(name);
    auto* g = root->AddComponent<SplineGroup>();
    for (int i = 0; i < count; ++i) {
        GameObject* child = GameObject::Create(std::string(name) + " " + std::to_string(i), root);
        fill(i, *child->AddComponent<Spline>());
    }
    // Runs once all the children exist and are filled.
    g->CollectChildren();
    return root;
}

GameObject* TrackSplines::buildMain() const {
    return group("Main Spline Group", 2, [&](int dir, Spline& s) {
        if (dir == 0) {
            fit(s, 0, 0, 1, data_.splineLength[0]);
        } else if (data_.tracks == 1) {
            // One track for both directions: direction 1 runs direction 0's points backwards.
            fit(s, 0, data_.spline1Start, -1, data_.splineLength[1]);
        } else {
            fit(s, 1, data_.spline1Start, -1, data_.splineLength[1]);
        }
    });
}

GameObject* TrackSplines::buildAi() const {
    int count = 0;
    // The count also serves as the index range, so positive lengths must come first in the array,
    // with a segment for each when segments are given.
    for (float len : data_.aiSplineLength)
        if (len > 0) ++count;
    return group("AI Spline Group", count, [&](int i, Spline& s) {
        if (!data_.aiSegments.empty()) {
            const AiSegment& seg = data_.aiSegments[size_t(i)];
            fit(s, 2, seg.from, seg.direction, data_.aiSplineLength[i]);
        } else if (i == 0) {
            // Double-track routes: the other trains run the player's two splines.
            fit(s, 0, 0, 1, data_.aiSplineLength[0]);
        } else {
            fit(s, 1, data_.spline1Start, -1, data_.aiSplineLength[1]);
        }
    });
}

} // namespace velmora::authoring
