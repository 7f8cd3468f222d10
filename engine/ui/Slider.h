#pragma once
#include "engine/core/Component.h"

#include <functional>
#include <vector>

namespace velmora {

class Slider : public Component {
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    float value() const { return value_; }
    void setValue(float v); // clamps, rounds with wholeNumbers, fires onValueChanged on change
    std::vector<std::function<void(float)>> onValueChanged;

private:
    float value_ = 0;
};

} // namespace velmora
