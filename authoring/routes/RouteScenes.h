#pragma once
// The three route scenes "Route1" ... "Route3": track splines, stations, signals' places, buffer
// stops, scenery, cameras, light and sky, built from the route data files; then the drive objects.
namespace velmora::authoring {

void registerRouteScenes();

} // namespace velmora::authoring
