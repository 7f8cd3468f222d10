/*
 * Reads a route's JSON description into a RouteData and answers questions about height, tunnels
 * and bridges along it. load() fills the fields and stops with a runtime_error on an unreadable
 * file, a missing required key or a wrong count. The height query then relies on what load()
 * checked, a profile of at least two points.
 */
#include "authoring/routes/RouteData.h"

#include "engine/platform/GameData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace velmora::authoring {
namespace {
using nlohmann::json;

// at() throws on a short array, and load() turns that into an error naming the file.
Range readRange(const json& j) {
    return {j.at(0).get<float>(), j.at(1).get<float>()};
}

Color readColor(const json& j) {
    return Color::bytes(j.at(0).get<int>(), j.at(1).get<int>(), j.at(2).get<int>());
}

// Eases from 0 to 1 with zero slope at both ends; 0.25 gives 0.15625.
float smooth(float t) {
    return t * t * (3 - 2 * t);
}
} // namespace

RouteData RouteData::load(int route) {
    std::string error;
    std::string path = GameData::path("routes/route" + std::to_string(route) + ".json", &error);
    if (path.empty()) throw std::runtime_error("route data: " + error);
    std::ifstream in(path);
    if (!in) throw std::runtime_error("route data: cannot read " + path);
    json j;
    try {
        in >> j;
        RouteData r;
        r.route = j.at("route").get<int>();
        // at() marks a required key and value() an optional one. The default applies only when the
        // key is absent, so a value of the wrong type still throws.
        r.name = j.value("name", "");
        r.tracks = j.at("tracks").get<int>();
        r.trackSpacing = j.value("trackSpacing", 4.5f);
        r.neighbourSide = j.value("neighbourSide", -1);
        for (int d = 0; d < 2; ++d)
            r.splineLength[d] = j.at("splineLength").at(d).get<float>();
        r.spline1Start = j.value("spline1Start", r.splineLength[0]);
        const json& a = j.at("alignment");
        r.start = {a.at("start").at(0).get<float>(), a.at("start").at(1).get<float>(),
                   a.at("start").at(2).get<float>()};
        r.heading = a.value("heading", 0.0f);
        for (const json& s : a.at("segments")) {
            AlignmentSegment seg;
            if (s.contains("straight")) {
                seg.length = s.at("straight").get<float>();
            } else {
                seg.radius = s.at("radius").get<float>();
                seg.angle = s.at("angle").get<float>();
                // Arc length is radius times the angle in radians: 400 m through 30 degrees gives
                // about 209.4 m. The sign stays in seg.angle, where Alignment reads the turning
                // direction.
                seg.length = seg.radius * std::abs(seg.angle) * 0.017453292519943295f;
            }
            r.segments.push_back(seg);
        }
        for (const json& p : j.at("profile"))
            r.profile.push_back({p.at(0).get<float>(), p.at(1).get<float>()});
        for (const json& s : j.at("stations")) {
            StationData st;
            st.name = s.at("name").get<std::string>();
            st.platform = readRange(s.at("platform"));
            st.side = s.at("side").get<int>();
            st.building = s.value("building", true);
            r.stations.push_back(st);
        }
        const char* rows[2] = {"forward", "reverse"};
        for (int d = 0; d < 2; ++d) {
            const json& list = j.at("signals").at(rows[d]);
            // Checked before the loop, which reads exactly eighteen and would leave out further
            // entries.
            if (list.size() != 18) throw std::runtime_error("a direction has eighteen signals");
            for (int i = 0; i < 18; ++i) {
                std::string role = list.at(size_t(i)).at(1).get<std::string>();
                // Each entry is a position and a role. The role is stored as 0, 1 or 2, and -1
                // marks an unknown name, rejected below.
                int value = role == "station" ? 0 : role == "intermediate" ? 1 : role == "caution" ? 2 : -1;
                if (value < 0) throw std::runtime_error("unknown signal role " + role);
                r.signals[d][i] = {list.at(size_t(i)).at(0).get<float>(), value};
            }
        }
        // An absent list reads as an empty array, leaving the route without bridges.
        for (const json& b : j.value("bridges", json::array()))
            r.bridges.push_back(readRange(b));
        for (const json& t : j.value("tunnels", json::array()))
            r.tunnels.push_back(readRange(t));
        for (int i = 0; i < 8; ++i)
            r.aiSplineLength[i] = j.at("aiSplineLength").at(i).get<float>();
        for (const json& s : j.value("aiSegments", json::array()))
            r.aiSegments.push_back(
                {s.at("from").get<float>(), s.at("length").get<float>(), s.at("direction").get<int>()});
        r.aiOffset = j.value("aiOffset", 4.5f);
        for (const json& w : j.value("aiOffsetWiden", json::array()))
            r.aiOffsetWiden.push_back({w.at(0).get<float>(), w.at(1).get<float>()});
        const json& t = j.at("terrain");
        r.terrain.seed = t.value("seed", 1u);
        r.terrain.amplitude = t.value("amplitude", 30.0f);
        r.terrain.scale = t.value("scale", 700.0f);
        r.terrain.mountainLeft = t.value("mountainLeft", 0.0f);
        r.terrain.mountainRight = t.value("mountainRight", 0.0f);
        r.terrain.riverOffset = t.value("riverOffset", 0.0f);
        r.terrain.riverDepth = t.value("riverDepth", 0.0f);
        for (const json& c : t.at("palette"))
            r.terrain.palette.push_back(readColor(c));
        if (r.terrain.palette.size() < 5) throw std::runtime_error("terrain palette needs 5 colours");
        const json& s = j.at("scenery");
        r.scenery.seed = s.value("seed", 1u);
        r.scenery.trees = s.value("trees", "mixed");
        r.scenery.treeDensity = s.value("treeDensity", 1.0f);
        r.scenery.houses = s.value("houses", "bavarian");
        r.scenery.catenarySpacing = s.value("catenarySpacing", 50.0f);
        r.scenery.bridgeStyle = s.value("bridgeStyle", "concrete");
        if (r.stations.size() != 6) throw std::runtime_error("a route has six stations");
        if (r.profile.size() < 2) throw std::runtime_error("profile needs two points");
        return r;
    } catch (const json::exception& e) {
        // Only JSON errors are caught here, to add the path; the runtime_errors thrown above pass
        // through as they are.
        throw std::runtime_error(path + ": " + e.what());
    }
}

// Outside the profile the height stays that of the nearest end point. The points must be in
// ascending x, as the binary search needs that order.
float RouteData::railHeight(float u) const {
    // Smoothstep between profile points: level at each point, so stations on a point stay flat.
    if (u <= profile.front().x) return profile.front().y;
    if (u >= profile.back().x) return profile.back().y;
    // Finds the first point strictly beyond u. The two returns above rule out both ends, so the
    // point before it exists too, and the divisor below stays above zero even where an x is
    // repeated.
    auto it = std::upper_bound(profile.begin(), profile.end(), u,
                               [](float v, const Vector2& p) { return v < p.x; });
    const Vector2& b = *it;
    const Vector2& a = *(it - 1);
    float t = (u - a.x) / (b.x - a.x);
    // Half the change as a straight grade, half eased, so long grades stay even.
    float e = 0.5f * t + 0.5f * smooth(t);
    return a.y + (b.y - a.y) * e;
}

// Both ends count as inside, and the margin widens the range: a tunnel from 1000 to 1200 with
// margin 2 covers 998 to 1202.
bool RouteData::inTunnel(float u, float margin) const {
    for (const Range& t : tunnels)
        if (u >= t.from - margin && u <= t.to + margin) return true;
    return false;
}

// The same inclusive test as inTunnel(); a route with no bridges gives false.
bool RouteData::onBridge(float u, float margin) const {
    for (const Range& b : bridges)
        if (u >= b.from - margin && u <= b.to + margin) return true;
    return false;
}

} // namespace velmora::authoring
