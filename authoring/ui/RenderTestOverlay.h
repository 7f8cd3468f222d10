#pragma once
// The RenderTest scene's overlay: a title, a frame-time read-out and a button that pauses and
// resumes the scene (the orbiting camera and the spinning crate stop with game time).
namespace velmora {
class GameObject;
}

namespace velmora::authoring {

// Builds the overlay's canvas, text and button under `root`.
void buildRenderTestOverlay(GameObject& root);

} // namespace velmora::authoring
