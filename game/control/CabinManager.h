#pragma once
// The driver's buttons other than the throttle: doors, reverse, horn, camera, head-light, cab
// light and emergency brake, and the engine's two lights. The HUD's buttons call the
// operations under "bound to HUD buttons".
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

#include <cstdint>

namespace velmora {
class Button;
class Light;
class MeshRenderer;
} // namespace velmora

namespace velmora::game {

class CabinManager : public Component {
  public:
    bool revCheck1 = true;                              // the reverse button may still be made usable
    bool revCheck2 = true;                              // the reverse button may still be made unusable
    Vector3 origVLightPos{0};                           // head-light position in outside views
    Vector3 cabinVLightPos{0, -0.14f, 23};              // head-light position in the cab view
    Ref<Light> cabinLight;                              // the cab light
    Ref<GameObject> cabinView;                          // "CabinView" of the first car, named "cabinViewMain"
    Ref<GameObject> headlight;                          // "Light" of the first car, named "LightMain"
    Ref<Button> doorB, reverseB, pause_;                // "DoorB", "ReverseB", "PauseB"
    Ref<Button> lightB, cabinB, brakeB;                 // "LightB", "CabinB", "BrakeB"
    Color lampOnTint = Color::bytes(196, 138, 22, 240); // a light button while its light is on
    TexturePtr doorButton[3];                           // closed, moving, open (authored)
    TexturePtr fwdRev[2];                               // [0] facing backwards, [1] forwards (authored)
    uint32_t onlyCabin = 0, onlyHeadlight = 0;          // layer masks (authored)
    bool initialized = false;

    // ---- called by the hub
    void Initialize();
    void revButtonInteractable(bool b);
    // The emergency brake acts only above an applied speed of 10; dimmed otherwise.
    void brakeButtonInteractable(bool b);
    // ---- door button image for the doors' state; called by the doors on every change
    void doorFunction();
    void revButtonColor();
    void cabinLightToggle();
    // Tints the head-light and cab light buttons by whether their lights are on.
    void lightButtonsColor();

    // ---- bound to HUD buttons
    void doorOpenButton();
    void pressHorn();
    void pressCam();
    void pressLight();
    void pressReverse();
    void pressBrake();
    void pressCabin();
    // The horn slot of the sound manager a train model sounds.
    static int hornOf(int train);

  private:
    void cabinLightInit();
    // The lamps on the first car's nose look lit while the head-light shines, dark otherwise.
    void showHeadLamps();
    Ref<MeshRenderer> noseLamps_;
    MaterialPtr lampsLit_, lampsDark_;
    Color lampOffTint_ = Color::white(); // the light buttons as authored
    Color brakeTint_ = Color::white();   // the brake button as authored
};

} // namespace velmora::game
