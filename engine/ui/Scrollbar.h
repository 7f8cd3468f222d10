#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

#include <functional>
#include <string>
#include <vector>

namespace velmora {

// A handle `size` long (0-1 of the bar) dragged along the bar; value 0 at the start of
// `direction`, 1 at its end (a vertical bar going BottomToTop is 1 at the top).
class Scrollbar : public Selectable {
  public:
    float size = 0.2f; // handle size, 0-1
    SliderDirection direction = SliderDirection::BottomToTop;
    std::string handleRect; // path from this object to the handle, "" none
    float value() const { return value_; }
    void setValue(float v); // 0-1
    void setValueWithoutNotify(float v);
    std::vector<std::function<void(float)>> onValueChanged;

    bool draggable() const override { return true; }
    void handlePointerDown(const PointerEvent& e) override;
    void handleDrag(const PointerEvent& e) override;
    void refreshParts() override;

  private:
    void setFromPointer(Vector2 screen, bool keepGrip);
    float value_ = 0;
    float grip_ = 0; // where along the handle (0-1) the pointer holds it
};

} // namespace velmora
