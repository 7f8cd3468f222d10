#pragma once
#include "engine/ui/Selectable.h"

#include <functional>
#include <string>
#include <vector>

namespace velmora {

// A switch: each click flips it. Its check mark (the graphic at `graphic`) shows while it is on.
class Toggle : public Selectable {
  public:
    std::string graphic; // path from this object to the check mark, "" none
    bool isOn() const { return on_; }
    void setIsOn(bool on); // fires onValueChanged on change
    void setIsOnWithoutNotify(bool on);
    std::vector<std::function<void(bool)>> onValueChanged;

    void handlePointerUp(const PointerEvent& e, bool over) override;
    void refreshCheckmark();
    void refreshParts() override { refreshCheckmark(); }

  private:
    bool on_ = false;
};

} // namespace velmora
