#pragma once
// The drive's own scene objects, shared by the three route scenes: "ScriptObject" with every
// drive manager, "SoundObject", "Camera HUD" with the throttle and brake levers, and the HUD.
// The route scene builder calls this after it has built the route's world.
namespace velmora::authoring {

void buildDriveObjects(int route);

} // namespace velmora::authoring
