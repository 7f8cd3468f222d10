#pragma once
// Immediate-mode controls for Component::OnGUI: each pass draws them where asked and a button
// answers true in the pass after which it was clicked (pressed and released over it).
// Rectangles are screen pixels with the origin at the TOP left and y going down, as immediate
// GUIs lay out (widgets on canvases use the bottom left instead).
// With a window the controls are Dear ImGui's; headless, the same calls hit-test the scripted
// pointer, so a test can press an OnGUI button.
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace velmora {

// One control of the last pass, for tests and diagnostics.
struct GUIControl {
    enum Kind { Button, Label, Box, TextField } kind;
    Rect rect;
    std::string text;
    bool enabled = true;
};

// Draws and hit-tests the controls of one pass.
class GUIBackend {
  public:
    virtual ~GUIBackend() = default;
    virtual void beginPass() = 0;
    virtual void endPass() = 0;
    virtual bool button(int id, const Rect& r, const std::string& label, bool enabled) = 0;
    virtual void label(int id, const Rect& r, const std::string& text) = 0;
    virtual void box(int id, const Rect& r, const std::string& text) = 0;
    virtual std::string textField(int id, const Rect& r, const std::string& text, int maxLength,
                                  bool enabled) = 0;
};

class GUI {
  public:
    static inline bool enabled = true; // controls react only while set; reset at each pass

    static bool Button(const Rect& r, const std::string& label);
    static void Label(const Rect& r, const std::string& text);
    static void Box(const Rect& r, const std::string& text = "");
    // The edited text (unchanged unless the field has focus and text was typed).
    static std::string TextField(const Rect& r, const std::string& text, int maxLength = -1);

    // ---- the pass, run once per frame by the UI system or the UI renderer
    // Runs every OnGUI through `backend`.
    static void runPass(GUIBackend& backend);
    static const std::vector<GUIControl>& lastPass() { return last_; }
    static bool inPass() { return backend_ != nullptr; }

    // Typed text for the focused field (the platform forwards text input here).
    static void typeText(const std::string& utf8);
    static std::string takeTypedText();

    static void resetStatics();

  private:
    static inline GUIBackend* backend_ = nullptr;
    static inline int nextId_ = 0;
    static inline std::vector<GUIControl> current_, last_;
    static inline std::string typed_;
};

// The backend without a window: the scripted pointer against the control rectangles.
class HeadlessGUIBackend : public GUIBackend {
  public:
    void beginPass() override;
    void endPass() override {}
    bool button(int id, const Rect& r, const std::string& label, bool enabled) override;
    void label(int, const Rect&, const std::string&) override {}
    void box(int, const Rect&, const std::string&) override {}
    std::string textField(int id, const Rect& r, const std::string& text, int maxLength,
                          bool enabled) override;

  private:
    bool down_ = false, up_ = false;
    Vector2 pointer_{0}, pressedAt_{0};
    bool pressValid_ = false;
    int focus_ = -1;
};

} // namespace velmora
