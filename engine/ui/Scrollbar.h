#pragma once
#include "engine/core/Component.h"

#include <functional>
#include <vector>

namespace velmora {

class Scrollbar : public Component {
public:
    float size = 0.2f; // handle size, 0-1
    bool interactable = true;
    float value() const { return value_; }
    void setValue(float v); // 0-1
    std::vector<std::function<void(float)>> onValueChanged;

private:
    float value_ = 0;
};

} // namespace velmora
