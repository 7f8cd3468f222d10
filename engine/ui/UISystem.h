#pragma once
// The engine system behind the widgets. Each frame, right after the platform's input has been
// applied (so a press reaches its button in the frame it happens), it routes every pointer's
// press, drag and release to the widgets, then moves the menus' keyboard focus; in headless runs it also runs
// the OnGUI pass.
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/ui/GUI.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFocus.h"

#include <map>
#include <vector>

namespace velmora {

class Canvas;
class Graphic;
class PointerTarget;

// One graphic as the canvases show it this frame, in drawing order.
struct UIItem {
    Graphic* graphic = nullptr;
    WidgetPlacement placement;
    Rect clip;            // screen pixels
    bool clipped = false; // under a RectMask
    int canvasIndex = 0;  // which shown root canvas, in drawing order
};

class UISystem : public EngineSystem {
  public:
    void beginFrame() override;
    void render() override;
    void sceneChanged() override {
        presses_.clear();
        focus_ = {};
    }

    // The UI system of the running engine, or nullptr.
    static UISystem* get();

    // Shown root canvases, lowest sortingOrder first (scene order among equals).
    static std::vector<Canvas*> shownCanvases();
    // Every graphic of the shown canvases, bottom first.
    static std::vector<UIItem> collectItems();
    // The topmost raycast-target graphic under a screen point, or nullptr.
    static Graphic* raycast(Vector2 screen);
    // The widget a press at `screen` goes to (nullptr: none, the press falls through to the game).
    static PointerTarget* targetAt(Vector2 screen);
    // The same among graphics already collected this frame.
    static PointerTarget* targetAt(const std::vector<UIItem>& items, Vector2 screen);
    // True when a raycast-target graphic of a shown canvas lies under the point.
    static bool isOverUI(Vector2 screen) { return raycast(screen) != nullptr; }
    // Centre of a clickable widget that is active, interactable and topmost at its centre.
    static bool widgetCenter(GameObject& go, Vector2& at);

    // Tints, slider and scroll-bar parts, check marks and scroll views brought up to date.
    static void refreshWidgets();

    // Keyboard focus of the menus (moved by keys after the pointers each frame).
    UIFocus& focus() { return focus_; }

    // Set while the GL renderer runs the OnGUI pass itself, so it runs once per frame.
    bool guiDrawnByRenderer = false;

  private:
    struct Press {
        Ref<PointerTarget> target;
        Vector2 pressPosition{0}, last{0};
        bool handedOver = false;
    };
    void routePointers();
    std::map<int, Press> presses_;
    HeadlessGUIBackend gui_;
    UIFocus focus_;
};

// Adds the UI system to the engine once (it is added again after Engine::shutdown), registers
// the built-in fonts and lets HeadlessWorld::click find widgets. Cheap to call again.
void installUISystem();
// The same, handing the new system over instead of adding it (Bootstrap adds it in its place).
std::unique_ptr<EngineSystem> makeUISystemForEngine();

} // namespace velmora
