#pragma once
// The line-side signals of both directions, "SignalForward" + 1-18 and "SignalReverse" + 1-18,
// beside their track at the data's positions, each with its `Signal` (role, direction, place,
// aspect as authored). A signal is a mast with a head of three lamps, green at the top, red in
// the middle, yellow at the bottom; the renderer's second material is the lamp face, and its
// texture, one of the three shared aspect textures, lights the lamp of the aspect.
#include "authoring/routes/TrackLayout.h"
#include "engine/render/Texture.h"

namespace velmora {
class GameObject;
class SplineGroup;
} // namespace velmora

namespace velmora::authoring {

class SignalBuilder {
  public:
    static constexpr float kSideDistance = 2.9f; // track centre to mast
    // How far past the front buffer stop a signal is drawn at most: the train never passes the
    // buffer, so a terminus's station signal stands just beyond it.
    static constexpr float kPastBuffer = 4;

    explicit SignalBuilder(const TrackLayout& layout);
    GameObject* build(GameObject* parent, const SplineGroup& main) const;

    // The lamp face showing an aspect (0 green, 1 yellow, 2 red), painted once and shared by
    // every signal and by the signals' manager.
    static TexturePtr aspectTexture(int aspect);

  private:
    const TrackLayout& layout_;
};

} // namespace velmora::authoring
