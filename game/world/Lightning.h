#pragma once
// The storm's flashes, on the sun's object ("Directional light"): the component drives the sun
// itself. Every 5-25 s an event of one or more flashes; a flash lights the sun at
// `FlashStartIntensity` and lets it fall linearly to nothing over the event's flash length, with
// a thunder clip heard where the main camera is; between flashes the sun is off. Its first
// frames take the lit sun for a flash already under way, so the sun goes out after the first
// flash length and is lit only by flashes from then on. The zones pause it under cover.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "game/drive/DriveOrder.h"

#include <vector>

namespace velmora {
class Light;
}

namespace velmora::game {

class Lightning : public Component {
  public:
    float MinLightningTimeDistance = 5, MaxLightningTimeDistance = 25;    // from one event to the next, s
    float MinLightningFlashLength = 0.2f, MaxLightningFlashLength = 0.8f; // one length per event, s
    int MaxLightningFlashes = 2;                                          // flashes per event: 1 to this
    float MinFlashTimeDistance = 0.3f, MaxFlashTimeDistance = 0.6f;       // pause between flashes, s
    float FlashStartIntensity = 1.5f;
    float lastTime = 0; // kept for scenes that set it; nothing reads it

    // ---- run-time state
    float CurrentFlashLength = 0;  // seconds into the lit flash
    double NextLightningTime = 0;  // game time of the next event
    int NextLightningFlashes = 0;  // flashes left in the event
    float NextLightningLength = 0; // this event's flash length
    float FlashCooldown = 0;       // pause left before the event's next flash
    float FlashIntensityStep = 0;  // intensity lost per second of a flash

    std::vector<AudioClipPtr> LightningSounds; // thunder

    // The sky brightens with the flash: at the flash's start intensity the sky's colours move
    // this far towards `flashSky`.
    float skyFlash = 0.55f;
    Color flashSky = Color::bytes(205, 212, 235);

    // Schedules the next event: its time, flash length and number of flashes.
    void GenerateLightning();
    // A flash this component started is lit (not the sun's light it found at the start, nor one
    // the zones switched on).
    bool flashLit() const { return flashLit_; }
    int flashesStarted() const { return flashesStarted_; }

    void Start() override;
    void Update() override;
    void OnDisable() override;
    int executionOrder() const override { return DriveOrder::readers; }

  private:
    Light* sun() const;
    void startFlash();
    void endFlash();
    void lightSky(float amount);
    bool flashLit_ = false;
    int flashesStarted_ = 0;
    MaterialPtr sky_;              // the skybox the flash brightened
    Color skyZenith_, skyHorizon_; // its own colours
};

} // namespace velmora::game
