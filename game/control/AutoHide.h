#pragma once
// The HUD's side bar of buttons slides out of view when the player leaves it alone, and back in
// at the next press at the left edge of the screen. Enabled by the drive's "autohide" option.
#include "engine/core/Component.h"
#include "game/drive/DriveOrder.h"

namespace velmora::game {

class AutoHide : public Component {
  public:
    int sidebarcount = 1;         // frames since the last press at the left edge
    bool isSidebarHiding = false; // the bar is on its way out, or out
    // The bar's local x when hidden and when shown, in reference pixels from where the layout
    // puts it: out far enough to clear its 12-pixel margin and its 104-pixel width.
    float left = -139;
    float right = 0;

    // Called by the HUD's set-up; enables the component with the drive's option.
    void Initialize();
    void Update() override;
    int executionOrder() const override { return DriveOrder::readers; }

    // Frames between the last press and the bar sliding out.
    static constexpr int kIdleFrames = 100;
    // Reference pixels a second the bar slides by.
    static constexpr float kSlideSpeed = 200;

    Routine hide();
    Routine show();

  private:
    float x() const;
    void moveBy(float dx);
};

} // namespace velmora::game
