#pragma once
#include "engine/core/Component.h"

#include <functional>
#include <vector>

namespace velmora {

class Toggle : public Component {
public:
    bool interactable = true;
    bool isOn() const { return on_; }
    void setIsOn(bool on); // fires onValueChanged on change
    std::vector<std::function<void(bool)>> onValueChanged;

private:
    bool on_ = false;
};

} // namespace velmora
