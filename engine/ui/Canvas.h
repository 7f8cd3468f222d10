#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace velmora {

// Screen overlay scaled from a reference resolution (matching width and height half and half).
// A canvas is shown while its object is active and the component enabled; a hidden canvas draws
// nothing and its widgets get no pointer events. Canvases draw in sortingOrder, lowest first.
// A canvas inside another canvas is drawn in its parent's tree order and keeps the parent's scale.
class Canvas : public Component {
  public:
    Canvas();
    Canvas(const Canvas& o);
    ~Canvas() override;

    int sortingOrder = 0;
    Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    // Expand: the smaller of the two ratios, so the whole reference box is always on screen and
    // the spare width or height goes to whatever is anchored to the edges (menus).
    bool expand = false;
    // Arrow keys, Tab and Return move between and press this canvas tree's widgets (menus; see
    // UIFocus). Off for HUDs, whose keys belong to the game.
    bool keyboardNavigation = false;
    float scaleFactor() const; // screen pixels per reference pixel

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    bool isShown() const { return isActiveAndEnabled(); }

    // A canvas brings the UI system along, so any scene with widgets gets pointer events.
    void Awake() override;

    // Every canvas in existence, in the order they were made: the UI never walks the 3-D scene.
    static const std::vector<Canvas*>& all() { return all_; }

  private:
    static inline std::vector<Canvas*> all_;
};

} // namespace velmora
