#pragma once
// A turntable: turns its object about its own up axis, continuously. Scenes attach it.
#include "engine/core/Component.h"
#include "game/drive/DriveOrder.h"

namespace velmora::game {

class trainRotation : public Component {
  public:
    float speed = 0; // degrees per second

    void Start() override { speed = 40; }
    void Update() override;
    int executionOrder() const override { return DriveOrder::movement; }
};

} // namespace velmora::game
