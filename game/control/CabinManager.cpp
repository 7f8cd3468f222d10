/*
 * Looks up the cab's buttons, lamps and lights by name once, then turns button presses into
 * changes of the train's state. Whether a light is on, which way the train faces and how the doors
 * stand is read from the objects that own it, so the button pictures are worked out afresh after a
 * change. Initialize has to run first; until then, or when an object was not found, the references
 * are null and the operations that need them do nothing.
 */
#include "game/control/CabinManager.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/control/ThrottleManager.h"
#include "game/drive/Game.h"
#include "game/drive/SplineWalker.h"
#include "game/drive/TrainManager.h"
#include "game/route/DoorsOpen.h"
#include "game/services/Guard.h"
#include "game/world/CameraManager.h"
#include "game/world/SoundManager.h"

namespace velmora::game {
namespace {

Button* buttonNamed(const char* name) {
    GameObject* g = GameObject::Find(name);
    return g ? g->GetComponent<Button>() : nullptr;
}

// Takes null, so a button that was not found can be passed straight in.
Image* imageOf(Button* b) {
    return b ? b->gameObject()->GetComponent<Image>() : nullptr;
}

DoorsOpen* playerDoors() {
    return Game::trainManager ? Game::trainManager->doorsOpen.get() : nullptr;
}

} // namespace

void CabinManager::Initialize() {
    guard(this, "Initialize", [&] {
        pause_ = buttonNamed("PauseB");
        doorB = buttonNamed("DoorB");
        if (doorB) doorB->interactable = false;
        reverseB = buttonNamed("ReverseB");
        if (reverseB) reverseB->gameObject()->SetActive(false);
        // With both flags set, the first call of revButtonInteractable takes effect whichever way
        // it goes.
        revCheck1 = revCheck2 = true;
        lightB = buttonNamed("LightB");
        cabinB = buttonNamed("CabinB");
        brakeB = buttonNamed("BrakeB");
        // The authored tints are read before lightButtonsColor below paints over them; the
        // head-light button's tint also serves as the cab button's off tint.
        if (Image* img = imageOf(lightB)) lampOffTint_ = img->color;
        if (Image* img = imageOf(brakeB)) brakeTint_ = img->color;

        GameObject* first = Game::trainManager ? Game::trainManager->FirstCar.get() : nullptr;
        if (first) {
            if (Transform* l = first->transform.Find("Light")) {
                headlight = l->gameObject();
                headlight->name = "LightMain";
                headlight->SetActive(false);
                origVLightPos = l->localPosition();
            }
            // The beam comes from the lamps on the nose in the cab view too: from any point
            // lower or further back it would light a short patch of ballast, or the cab.
            cabinVLightPos = origVLightPos;
            if (Transform* c = first->transform.Find("CabinView")) {
                cabinView = c->gameObject();
                cabinView->name = "cabinViewMain";
                cabinView->SetActive(false);
            }
        }
        // Cleared first, so a car without Body/Lamps leaves no renderer behind and showHeadLamps
        // does nothing.
        noseLamps_ = nullptr;
        if (first)
            if (Transform* body = first->transform.Find("Body"))
                if (Transform* lamps = body->Find("Lamps"))
                    noseLamps_ = lamps->gameObject()->GetComponent<MeshRenderer>();
        if (noseLamps_ && noseLamps_->material()) {
            lampsLit_ = noseLamps_->material();
            // Darkening a clone leaves the lit material as it was, so the two can be swapped back
            // and forth.
            lampsDark_ = lampsLit_->clone();
            lampsDark_->name = lampsLit_->name + " dark";
            lampsDark_->lit = true;
            lampsDark_->emission = Color::black();
        }
        // The cab light must exist before the buttons are tinted, and the head-light must already
        // be switched off, because the calls below read both states.
        cabinLightInit();
        showHeadLamps();
        lightButtonsColor();
        doorFunction();
        initialized = true;
    });
}

void CabinManager::cabinLightInit() {
    guard(this, "cabinLightInit", [&] {
        GameObject* anchor = Game::cameraManager ? Game::cameraManager->camPos0.get() : nullptr;
        GameObject* go = GameObject::Create("Cabin Light", anchor);
        go->transform.setLocalPosition({0, 0, 0});
        Light* light = go->AddComponent<Light>();
        const int t = Game::train;
        light->color = t == 1   ? Color::bytes(255, 255, 255)
                       : t == 6 ? Color::bytes(144, 144, 144)
                                : Color::bytes(255, 242, 186);
        light->type = LightType::Point;
        light->intensity = 1;
        light->range = 50;
        // The mask decides which layers the light falls on, whatever else lies within its range.
        light->cullingMask = onlyCabin;
        light->setEnabled(false);
        cabinLight = light;
    });
}

void CabinManager::doorFunction() {
    guard(this, "doorFunction", [&] {
        DoorsOpen* doors = playerDoors();
        Image* img = imageOf(doorB);
        if (!doors || !img) return;
        // Maps the door state to a picture: -1 gives 0 (closed), 0 gives 1 (moving), anything else
        // gives 2 (open).
        const int i = doors->doorState == -1 ? 0 : doors->doorState == 0 ? 1 : 2;
        img->sprite = doorButton[i];
    });
}

// The two flags let only a change through, so repeated calls with the same value cost nothing.
// After a first call with false, revCheck1 is true and revCheck2 false: another false returns
// early, while true passes and swaps them.
void CabinManager::revButtonInteractable(bool b) {
    if (!reverseB) return;
    Image* img = imageOf(reverseB);
    if (b) {
        if (!revCheck1) return;
        reverseB->interactable = true;
        if (img) img->color = Color::bytes(255, 255, 255, 255);
        revCheck1 = false;
        revCheck2 = true;
    } else {
        if (!revCheck2) return;
        reverseB->interactable = false;
        if (img) img->color = Color::bytes(255, 255, 255, 100);
        revCheck1 = true;
        revCheck2 = false;
    }
}

void CabinManager::brakeButtonInteractable(bool b) {
    if (!brakeB || brakeB->interactable == b) return;
    brakeB->interactable = b;
    if (Image* img = imageOf(brakeB)) {
        // Starts again from the authored tint, so dimming replaces only the alpha (100 of 255,
        // about 0.39) and enabling brings the authored alpha back.
        img->color = brakeTint_;
        if (!b) img->color.a = 100 / 255.0f;
    }
}

void CabinManager::lightButtonsColor() {
    if (Image* img = imageOf(lightB))
        img->color = headlight && headlight->activeSelf() ? lampOnTint : lampOffTint_;
    if (Image* img = imageOf(cabinB))
        img->color = cabinLight && cabinLight->enabled() ? lampOnTint : lampOffTint_;
}

void CabinManager::revButtonColor() {
    // A direction of exactly zero counts as facing backwards.
    if (Image* img = imageOf(reverseB)) img->sprite = SplineWalker::mDir[2] <= 0 ? fwdRev[0] : fwdRev[1];
}

void CabinManager::cabinLightToggle() {
    if (cabinLight) cabinLight->setEnabled(!cabinLight->enabled());
    lightButtonsColor();
}

void CabinManager::doorOpenButton() {
    DoorsOpen* doors = playerDoors();
    if (!doors) return;
    // A press while the doors are moving (state 0) is ignored, so a movement under way is not
    // reversed.
    if (doors->doorState == -1)
        doors->openDoors();
    else if (doors->doorState == 1)
        doors->closeDoors();
}

int CabinManager::hornOf(int train) {
    switch (train) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
        return 3;
    case 6:
        return 1;
    // Also covers train 1, trains from 8 up and any number outside the table.
    default:
        return 2;
    }
}

void CabinManager::pressHorn() {
    if (SoundManager* sound = Game::soundManager.get())
        SoundManager::play(sound->horn_s[static_cast<size_t>(hornOf(Game::train))].get());
}

void CabinManager::pressCam() {
    if (Game::cameraManager) Game::cameraManager->camSwitch();
}

void CabinManager::pressLight() {
    // Switched before the two calls below, since both the nose lamps and the button tint follow
    // the head-light's active flag.
    if (headlight) headlight->SetActive(!headlight->activeSelf());
    showHeadLamps();
    lightButtonsColor();
}

void CabinManager::showHeadLamps() {
    if (!noseLamps_ || !lampsLit_ || !lampsDark_) return;
    noseLamps_->setMaterial(headlight && headlight->activeSelf() ? lampsLit_ : lampsDark_);
}

void CabinManager::pressReverse() {
    // Flips only the sign, so 1 becomes -1 and back; the value is shared through SplineWalker, not
    // kept here.
    SplineWalker::mDir[2] = -SplineWalker::mDir[2];
    revButtonColor();
}

void CabinManager::pressBrake() {
    if (Game::throttleManager) Game::throttleManager->onEmergencyBrake();
}

void CabinManager::pressCabin() {
    cabinLightToggle();
}

} // namespace velmora::game
