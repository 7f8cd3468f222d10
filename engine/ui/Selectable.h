#pragma once
#include "engine/core/Guard.h"
#include "engine/core/Math.h"
#include "engine/render/Registered.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerTarget.h"

#include <functional>
#include <string>
#include <vector>

namespace velmora {

// A widget the player operates: interactable or not, tinting its target graphic as it is
// pressed or disabled, with handlers for the press and the release of the pointer.
class Selectable : public PointerTarget, public Registered<Selectable> {
  public:
    bool interactable = true;
    Color normalColor = Color::white();
    Color pressedColor = Color::bytes(200, 200, 200);
    Color disabledColor = Color::bytes(200, 200, 200, 128);
    // Path from this object to the object whose graphic is tinted ("" this object itself).
    // Parts of a widget are named by paths, not pointers, so a copied widget uses its own parts.
    std::string targetGraphic;
    std::vector<std::function<void()>> onPointerDown;
    std::vector<std::function<void()>> onPointerUp;

    // Interactable, enabled, on an active object.
    bool isInteractable() const { return interactable && isActiveAndEnabled(); }
    bool isPressed() const { return pressed_; }
    // Sets the target graphic's tint for the current state (the UI system does so each frame).
    void refreshTint();
    // Fits the widget's other parts to its state (the UI system does so each frame).
    virtual void refreshParts() {}

    bool acceptsPointer() const override { return isInteractable(); }
    void handlePointerDown(const PointerEvent& e) override;
    void handlePointerUp(const PointerEvent& e, bool over) override;
    void cancelPress() override { pressed_ = false; }

    // Runs handlers one by one; an exception in one goes to the engine's exception report, names
    // the widget, and the rest still run.
    template <class... A>
    static void invoke(const std::vector<std::function<void(A...)>>& handlers, const std::string& where,
                       A... args) {
        auto copy = handlers; // a handler may change the list
        for (auto& h : copy) {
            if (!h) continue;
            guardedWith([&] { h(args...); }, [&](const std::string& what) { report(what, where); });
        }
    }
    std::string where(const char* event) const;

  protected:
    // The object at `path` below this one ("" this object), or nullptr.
    GameObject* part(const std::string& path) const;

  private:
    static void report(const std::string& what, const std::string& where);
    Graphic* tinted() const;
    bool pressed_ = false;
};

} // namespace velmora
