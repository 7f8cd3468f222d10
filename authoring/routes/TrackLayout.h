#pragma once
// Where the tracks, platforms and buffer stops of a route lie across and along the line: the
// sideways offset of every track, the platforms beside them, and the corridor of ballast and
// platforms that the terrain leaves flat.
#include "authoring/routes/Alignment.h"

#include <vector>

namespace velmora::authoring {

class TrackLayout {
  public:
    // Track numbers: 0 = direction 0's track; 1 = direction 1's on double-track routes;
    // 2 = the other trains' track beside a single-track line.
    struct Platform {
        int station = 0; // 1-6, direction 0's numbering
        int track = 0;   // the track it serves
        int side = 1;    // +1: on the track's +x side (the line's right), -1: its -x side
        Range range;     // along the line
        float width = 6;
        float height = 0.76f; // above the rail
        bool island = false;  // between two tracks
        bool main = true;     // serves the player's trains (else only the other trains)
        // Distance of the platform edge and back from the line's centre, signed.
        float edge(float u, const class TrackLayout& l) const;
        float back(float u, const class TrackLayout& l) const;
    };
    static constexpr float kEdgeDistance = 1.72f; // track centre to platform edge
    static constexpr float kBallastHalfWidth = 3.2f;

    TrackLayout(const RouteData& data, const Alignment& alignment);

    const std::vector<int>& tracks() const { return tracks_; }
    float offset(int track, float u) const;
    Vector3 point(int track, float u) const { return alignment_.offsetPoint(u, offset(track, u)); }
    // Along-line range over which the track's rails are laid.
    Range extent(int track) const;
    const std::vector<Platform>& platforms() const { return platforms_; }
    // The flat corridor's sides (signed offsets from the centre line).
    float corridorLeft(float u) const;
    float corridorRight(float u) const;
    // Side of the line on which a direction's signals stand: right of the train, away from the
    // neighbouring track.
    int signalSide(int direction) const;

    const RouteData& data() const { return data_; }
    const Alignment& alignment() const { return alignment_; }

  private:
    const RouteData& data_;
    const Alignment& alignment_;
    std::vector<int> tracks_;
    std::vector<Platform> platforms_;
};

} // namespace velmora::authoring
