#pragma once
// The stations: platforms along the tracks with shelters, lamps, benches, name boards and the
// station building; for the platforms the player's trains stop at, the waiting passengers (their
// standing and seat points, walking paths and figures, run by a StationScript) and the station
// camera's anchors "StopCamA"/"StopCamC".
#include "authoring/routes/RouteTerrain.h"

namespace velmora {
class GameObject;
}

namespace velmora::authoring {

class StationBuilder {
  public:
    explicit StationBuilder(const RouteTerrain& terrain);
    // "Stations": one child per platform, "Platform" + direction + "-" + station for the
    // double-track routes ("Platform 0-2") and "Platform" + station on single track.
    GameObject* build(GameObject* parent) const;

    // A roof over part of a platform as its furniture builds it: along [from, to], across
    // [left, right] (signed offsets from the line's centre), its underside this high above the rail.
    struct Roof {
        float from = 0, to = 0;
        float left = 0, right = 0;
        float floor = 0, underside = 0; // the covered space's bottom and top above the rail
        bool canopy = false;            // the high-speed line's long canopy (else a shelter)
    };
    // The long canopy first (route 1), then the shelters.
    static std::vector<Roof> roofs(const TrackLayout& layout, const TrackLayout::Platform& p);

  private:
    void buildPlatform(GameObject* parent, const TrackLayout::Platform& p) const;
    void buildStationCamera(GameObject* platform, const TrackLayout::Platform& p, int direction,
                            int station) const;
    // The waiting passengers of a platform the player's trains stop at, and their StationScript.
    void buildCrowd(GameObject* platform, const TrackLayout::Platform& p, int direction, int station) const;
    void buildBuilding(GameObject* parent, const TrackLayout::Platform& p) const;
    const RouteTerrain& terrain_;
    const TrackLayout& layout_;
};

} // namespace velmora::authoring
