#pragma once
// The three route scenes "Route1" ... "Route3": track splines, stations, signals' places, buffer
// stops, scenery, cameras, light and sky, built from the route data files; then the drive objects.
namespace velmora {
class GameObject;
}

namespace velmora::authoring {

void registerRouteScenes();

// The route's world without the drive objects, built into the active scene: the splines, the
// track, stations, buffer stops, "Stopper", "Main Camera", the sun and the sky. Returns the
// inactive scenery root "Environment" (also built), whose children are the scenery pieces.
GameObject* buildRouteWorld(int route);
// The scenery root alone, an inactive root object "Environment" (what an environment bundle
// holds).
GameObject* buildRouteEnvironment(int route);

} // namespace velmora::authoring
