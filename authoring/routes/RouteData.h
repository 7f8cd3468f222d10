#pragma once
// One route as data, read from authoring/data/routes/route<n>.json: the line's alignment and
// gradient profile, the tracks, the splines' lengths, stopping marks, platforms, bridges and
// tunnels and the scenery's character. Stopping marks and buffer limits are the drive's tables. Positions
// along the line ("u") are metres along direction 0's track.
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace velmora::authoring {

struct AlignmentSegment {
    float length = 0; // straight metres, or arc length of a curve
    float radius = 0; // 0: straight; curves turn towards +x (right) when the angle is positive
    float angle = 0;  // degrees
};

struct Range {
    float from = 0, to = 0;
    bool contains(float u) const { return u >= from && u <= to; }
};

struct StationData {
    std::string name;
    Range platform; // along the line
    int side = 1;   // direction 0's platform: +1 on the track's +x side, -1 on its -x side
    bool building = true;
};

struct AiSegment {
    float from = 0;    // u where the segment starts
    float length = 0;  // the segment's spline length
    int direction = 1; // +1 along growing u, -1 back
};

// A line-side signal: metres along its direction's spline and its role, numbered like the
// signals' own role values (0 station, 1 intermediate, 2 caution).
struct SignalRow {
    float position = 0;
    int role = 0;
};

struct TerrainData {
    uint32_t seed = 1;
    float amplitude = 30;   // hills far from the line, metres
    float scale = 700;      // hill size, metres
    float mountainLeft = 0; // rise of the -x side at 1.5 km, metres
    float mountainRight = 0;
    float riverOffset = 0; // lateral place of a river in the valley (0: none)
    float riverDepth = 0;
    std::vector<Color> palette; // low ground, high ground, fields, rock, snow
};

struct SceneryData {
    uint32_t seed = 1;
    std::string trees;     // "olive", "mixed", "alpine"
    float treeDensity = 1; // trees per hectare near the line
    std::string houses;    // "andalusian", "bavarian", "alpine"
    float catenarySpacing = 50;
    std::string bridgeStyle; // "concrete", "steel", "stone"
};

class RouteData {
  public:
    int route = 0;
    std::string name;
    int tracks = 2; // 1: both directions on one track
    float trackSpacing = 4.5f;
    int neighbourSide = -1; // direction 1's track on this side of direction 0's (x sign)
    float splineLength[2] = {0, 0};
    float spline1Start = 0; // u where direction 1's spline starts
    Vector3 start{0};
    float heading = 0; // degrees, 0 = +z
    std::vector<AlignmentSegment> segments;
    std::vector<Vector2> profile;      // (u, rail height)
    std::vector<StationData> stations; // station 1-6 of direction 0
    float bufferLimit[2][2] = {};      // [direction][rear, front], metres along that direction's spline
    SignalRow signals[2][18];          // [direction][signal 1-18 at 0-17]
    std::vector<Range> bridges;
    std::vector<Range> tunnels;
    float aiSplineLength[8] = {};
    std::vector<AiSegment> aiSegments;  // route 3: the AI track's sections
    float aiOffset = 4.5f;              // AI track beside the line (single-track routes)
    std::vector<Vector2> aiOffsetWiden; // (u, extra offset) around island platforms
    TerrainData terrain;
    SceneryData scenery;

    // Reads the route's file from the game data (routes/routeN.json); throws
    // std::runtime_error when it is missing or malformed.
    static RouteData load(int route);

    float railHeight(float u) const;
    bool inTunnel(float u, float margin = 0) const;
    bool onBridge(float u, float margin = 0) const;
};

} // namespace velmora::authoring
