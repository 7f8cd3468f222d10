#pragma once
// The UI's part of a frame with a window: after the 3-D renderer, in the same GL context, it
// draws every shown canvas and then runs the OnGUI pass through Dear ImGui and draws that.
#include "engine/core/Engine.h"
#include "engine/ui/ImGuiGUIBackend.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/gl/UIRendererGL.h"

namespace velmora {

class UIRenderSystemGL : public EngineSystem {
  public:
    void render() override;
    bool init(std::string* error);

    const UIDrawList& canvasList() const { return canvases_; }
    const UIDrawList& guiList() const { return gui_.drawList(); }
    // Canvases and OnGUI together, for the frame just drawn.
    UIDrawStats lastStats() const;
    UIRendererGL& renderer() { return renderer_; }

  private:
    UIRendererGL renderer_;
    ImGuiGUIBackend gui_;
    UIDrawList canvases_;
};

// Puts the UI into Bootstrap's extension points (once; the UI does so itself at program start):
// the UI system after the platform's events, its GL drawing after the 3-D renderer when the
// platform has GL. Headless runs get the UI system alone, which runs the OnGUI pass itself.
void registerUIWithBootstrap();

// Adds the UI system and its GL drawing to the engine; needs a current GL 3.3 context.
// False, with the reason logged, when the GL side cannot start (the UI then still takes input).
bool installUIRendererGL();

} // namespace velmora
