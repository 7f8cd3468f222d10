#pragma once
// The drive's sounds. For now only the master volume the HUD restores after a pause; the
// engine, horn, door, crash and message sounds come with the sound manager.
#include "engine/core/Component.h"

namespace velmora::game {

class SoundManager : public Component {
  public:
    bool initialized = false;
    float masterVolume = 1; // stored "masterV" / 10

    // ---- called by the hub
    void Initialize();
};

} // namespace velmora::game
