#pragma once
// The OnGUI controls drawn by Dear ImGui, fed from the engine's Input. ImGui only builds
// triangles here; they are handed over as a UI draw list, so the UI renderer draws them.
#include "engine/ui/GUI.h"
#include "engine/ui/UIDrawList.h"

namespace velmora {

class ImGuiGUIBackend : public GUIBackend {
  public:
    ImGuiGUIBackend();
    ~ImGuiGUIBackend() override;
    ImGuiGUIBackend(const ImGuiGUIBackend&) = delete;
    ImGuiGUIBackend& operator=(const ImGuiGUIBackend&) = delete;

    void beginPass() override;
    void endPass() override;
    bool button(int id, const Rect& r, const std::string& label, bool enabled) override;
    void label(int id, const Rect& r, const std::string& text) override;
    void box(int id, const Rect& r, const std::string& text) override;
    std::string textField(int id, const Rect& r, const std::string& text, int maxLength,
                          bool enabled) override;

    // The triangles of the last pass, in screen pixels with the origin at the bottom left.
    const UIDrawList& drawList() const { return list_; }

  private:
    struct Context;
    Context* ctx_;
    UIDrawList list_;
};

} // namespace velmora
