/*
 * Keeps the list of live canvases and works out how large a canvas draws. Each constructor adds
 * its object to the shared list and the destructor removes it. Scale is decided at the outermost
 * canvas, found by walking up the parents, so nested canvases delegate to it.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

namespace velmora {

Canvas::Canvas() {
    all_.push_back(this);
}

Canvas::Canvas(const Canvas& o)
    : Component(o), sortingOrder(o.sortingOrder), referenceResolution(o.referenceResolution),
      matchWidthOrHeight(o.matchWidthOrHeight), expand(o.expand), keyboardNavigation(o.keyboardNavigation) {
    // The copy registers its own address; without this, all() would miss cloned canvases.
    all_.push_back(this);
}

Canvas::~Canvas() {
    std::erase(all_, this);
}

float Canvas::scaleFactor() const {
    if (Canvas* root = rootCanvas(); root && root != this) return root->scaleFactor();
    // Keeps the ratios below positive, so log2 stays finite.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || Screen::width <= 0 || Screen::height <= 0)
        return 1;
    // Blend the width and height ratios in log space, so a screen twice as wide and half as high
    // as the reference keeps scale 1 at a half-and-half match.
    float lw = std::log2(float(Screen::width) / referenceResolution.x);
    float lh = std::log2(float(Screen::height) / referenceResolution.y);
    if (expand) return std::exp2(std::min(lw, lh));
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // At 2560x720 against 1280x720, lw is 1 and lh is 0: a match of 0.5 gives about 1.41, expand
    // gives 1.
    return std::exp2(lw + (lh - lw) * m);
}

bool Canvas::isRootCanvas() const {
    for (GameObject* g = gameObject()->parent(); g; g = g->parent())
        if (g->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* found = const_cast<Canvas*>(this);
    // No early exit: the last canvas found is the topmost.
    for (GameObject* g = gameObject()->parent(); g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>()) found = c;
    return found;
}

void Canvas::Awake() {
    installUISystem();
}

} // namespace velmora
