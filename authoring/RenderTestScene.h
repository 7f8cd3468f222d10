#pragma once
// "RenderTest": a small lit and fogged world for looking at the renderer (velmora --scene
// RenderTest) — ground, crates, a station shed, an instanced forest, a lamp, the sun and sky.
#include <functional>

namespace velmora {
class GameObject;
}

namespace velmora::authoring {

void registerRenderTestScene();

// The overlay of the scene: the UI module sets this to add its text and a clickable button
// under the given canvas root (called while the scene is built; empty: no overlay).
inline std::function<void(GameObject& overlayRoot)> renderTestOverlay;

} // namespace velmora::authoring
