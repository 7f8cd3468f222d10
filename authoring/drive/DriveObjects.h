#pragma once
// The drive's own scene objects, shared by the three route scenes: "SoundObject" for the chosen
// train and "Instantiator", which copies in the rest from two templates when the scene wakes:
// "Common Essentials" ("Camera HUD" with the throttle and brake levers and the read-outs, "Canvas
// HUD", "NotificationSound", "DummySoundObject") and "Essentials" + route ("ScriptObject" with
// every drive manager). The route scene builder calls this after it has built the route's world;
// `environment` is the route's built-in scenery root (inactive: its pieces are copied into the
// scene while loading).
namespace velmora {
class GameObject;
}

namespace velmora::authoring {

void buildDriveObjects(int route, GameObject* environment);
// Registers the templates the scene's "Instantiator" copies: "Common Essentials" once a run,
// "Essentials" + route again for every scene, whose managers may point at the scene's objects.
// Returns that template's "ScriptObject".
GameObject* registerEssentials(int route);

// "SoundObject" with the train's sources in the sound manager's slot order (engine loops, crash,
// running loops, the small crash, horns) and "NotificationSound" with the five notification
// sources and the view's ambience; the engine loops fit `train` (0: none chosen). The clips are the sound
// bank's registered ones (registerBuiltInSounds); a clip not registered leaves its source silent.
void buildSoundObjects(int train);
// The engine loop of the sound bank that fits a train model.
const char* engineClipOf(int model);

// The HUD's widget layouts (files of the game data, from authoring/drive/layouts/) and the
// operations their buttons name.
inline constexpr const char* kDriveHudLayout = "layouts/DriveHud.json";
inline constexpr const char* kDriveOverlayLayout = "layouts/DriveOverlay.json";
void registerDriveBindings();

} // namespace velmora::authoring
