#pragma once
#include "engine/ui/Selectable.h"

#include <functional>
#include <string>
#include <vector>

namespace velmora {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class RectTransform;

// Geometry shared by sliders and scroll bars.
struct SliderAxis {
    // Where a screen point lies along an object's rectangle in direction `dir`, 0-1.
    static float along(const GameObject& track, Vector2 screen, SliderDirection dir);
    // Sets a part's anchors on the direction's axis to run from `lo` to `hi` (0-1 along `dir`).
    static void anchor(RectTransform& rt, SliderDirection dir, float lo, float hi);
};

// A value between minValue and maxValue, set by pressing or dragging along the slider.
// Its fill (the object at `fillRect`) is stretched to the value, its handle moved to it.
class Slider : public Selectable {
  public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    std::string fillRect;   // path from this object to the fill, "" none
    std::string handleRect; // path from this object to the handle, "" none

    float value() const { return value_; }
    void setValue(float v); // clamps, rounds with wholeNumbers, fires onValueChanged on change
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t);
    std::vector<std::function<void(float)>> onValueChanged;

    bool draggable() const override { return true; }
    void handlePointerDown(const PointerEvent& e) override;
    void handleDrag(const PointerEvent& e) override;
    // Fits the fill and the handle to the value (the UI system does so each frame).
    void refreshParts() override;

  private:
    float clampValue(float v) const;
    void setFromPointer(Vector2 screen);
    float value_ = 0;
};

} // namespace velmora
