#include "game/world/CameraManager.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/control/CabinManager.h"
#include "game/drive/Game.h"
#include "game/frontend/PrefKey.h"
#include "game/world/SoundManager.h"
#include "game/world/WeatherManager.h"

#include <string>

namespace velmora::game {
namespace {

GameObject* renamedChild(GameObject* car, const char* name, const char* newName) {
    if (!car) return nullptr;
    Transform* t = car->transform.Find(name);
    if (!t) return nullptr;
    t->gameObject()->name = newName;
    return t->gameObject();
}

// The driver's eye sits a little forward of and above the cab anchor and looks slightly down
// the line (within the look-around's pitch range): the windscreen then fills most of the view
// and the desk only its bottom fifth.
constexpr Vector3 kCabEye{0, 0.08f, 0.13f};
constexpr float kCabPitch = 4;

// The station view stands on the platform ahead of its anchor, above head height, and looks
// back along the train past the waiting passengers.
constexpr float kStationAlong = 0.97f, kStationOut = 0.02f, kStationUp = 0.08f; // x the view distance
constexpr float kStationLookIn = 1.5f; // metres from the anchor towards the track

Vector3 flat(Vector3 v) {
    v.y = 0;
    const float l = glm::length(v);
    return l > 1e-4f ? v / l : Vector3(0);
}

} // namespace

void CameraManager::Initialize() {
    signalCamFlag = false;
    for (int n = 1; n <= 6; ++n)
        stopCamPos[n] =
            GameObject::Find("StopCam" + std::string(path[spline == 1 ? 1 : 0]) + std::to_string(n));
    if (GameObject* g = GameObject::Find("Main Camera")) mainCamera = g->GetComponent<Camera>();
    camCount = prefs::lastUsedCam.getInt();
    camPos0 = renamedChild(FirstCar, "CamPos0", "CamPos0Main");
    camPos1 = renamedChild(FirstCar, "CamPos1", "CamPos1Main");
    camPos2 = renamedChild(FirstCar, "CamPos2", "CamPos2Main");
    camPos3 = GameObject::Find("CamPos3Main");
    if (mainCamera) mainCamera->farClipPlane = prefs::graphics.getInt() == 1 ? 300.0f : 600.0f;
    initialized = true;
}

// View -> the stored key that admits it to the cycle.
int CameraManager::cycleKey(int view) {
    switch (view) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 2:
        return 3;
    case 3:
        return 2;
    case 4:
        return 4;
    case 5:
        return 6;
    case -1:
        return 5;
    default:
        return -1;
    }
}

bool CameraManager::needsOpenAir(int view) {
    return view == 2 || view == 4 || view == 5 || view == -1;
}

void CameraManager::camSwitch() {
    const int weather = Game::weatherManager ? Game::weatherManager->weatherIndex : 1;
    if (camCount >= 0 && camCount <= 3)
        ++camCount;
    else if (camCount == -1)
        camCount = 0;
    else if (camCount == 4)
        camCount = weather == 4 || weather == 5 ? -1 : 5;
    else if (camCount == 5)
        camCount = -1;
    checkIfSelected();
}

void CameraManager::checkIfSelected() {
    if (camCount == 6) return;
    const bool admitted =
        prefs::angleisOn.getInt(cycleKey(camCount)) == 1 && !(needsOpenAir(camCount) && insideTunnel);
    if (admitted || switching_ >= 7) {
        // After a whole cycle with no view admitted the camera stays where the cycle stopped.
        switching_ = 0;
        camRepos();
        return;
    }
    ++switching_;
    camSwitch();
}

void CameraManager::setStationCam() {
    camCount = 6;
    camRepos();
}

void CameraManager::camRepos() {
    if (!initialized || !Game::weatherManager || !Game::weatherManager->initialized || !Game::cabinManager ||
        !Game::cabinManager->initialized || !Game::soundManager || !Game::soundManager->initialized)
        return;
    CabinManager& cab = *Game::cabinManager;
    if (cab.headlight) cab.headlight->transform.setLocalPosition(cab.origVLightPos);
    if (cab.cabinView) cab.cabinView->SetActive(false);
    Transform* body = FirstCar ? FirstCar->transform.Find("Body") : nullptr;
    if (body) body->gameObject()->SetActive(true);
    if (!mainCamera) return;
    Transform& cam = mainCamera->gameObject()->transform;
    cam.SetParent(nullptr, true);
    mainCamera->fieldOfView = 60;
    if (camCount != 6) prefs::lastUsedCam.setInt(camCount);

    mode_ = Mode::follow;
    pitch_ = 20;
    switch (camCount) {
    case 0:
        if (body) body->gameObject()->SetActive(false);
        if (cab.headlight) cab.headlight->transform.setLocalPosition(cab.cabinVLightPos);
        if (camPos0) {
            cam.SetParent(&camPos0->transform, false);
            cam.setLocalPosition(kCabEye);
            cam.setLocalRotation(math::euler({kCabPitch, 0, 0}));
        }
        if (cab.cabinView) cab.cabinView->SetActive(true);
        mode_ = Mode::cab;
        break;
    case 1:
        target_ = camPos1, distance_ = 0.1f, height_ = 0;
        break;
    case 2:
        target_ = camPos2, distance_ = 12.4f, height_ = 0.4f;
        break;
    case 3:
        target_ = camPos3, distance_ = 1, height_ = 0;
        break;
    case 4:
        target_ = FirstCar, distance_ = 25, height_ = 6;
        break;
    case 5:
        target_ = camPos2, distance_ = 10, height_ = 130;
        break;
    case -1:
        mode_ = Mode::orbit;
        target_ = FirstCar, distance_ = 15, pitch_ = 30;
        break;
    case 6: {
        const int st = Game::stCamCount;
        GameObject* anchor = stopCamPos[Game::stationSlot(st)].get(); // station 0 has none
        mode_ = Mode::orbit;
        target_ = anchor ? anchor : FirstCar.get();
        distance_ = st == 1 || st == 6 ? 10.0f : 20.0f;
        pitch_ = 20;
        break;
    }
    default:
        mode_ = Mode::none;
        break;
    }
    if (mode_ != Mode::cab && !target_) target_ = FirstCar;
    LateUpdate();
}

void CameraManager::LateUpdate() {
    if (!initialized || !mainCamera || !target_ || mode_ == Mode::none || mode_ == Mode::cab) return;
    Transform& cam = mainCamera->gameObject()->transform;
    Transform& t = target_->transform;
    const Vector3 at = t.position();
    if (mode_ == Mode::follow) {
        const Vector3 back = t.forward();
        cam.setPosition(at - back * distance_ + Vector3(0, height_, 0));
    } else if (camCount == 6 && FirstCar) {
        // Beside the stopped train: the platform side is the anchor's side of the track.
        Transform& car = FirstCar->transform;
        Vector3 along = flat(car.forward());
        Vector3 out = at - car.position();
        out = flat(out - along * glm::dot(out, along));
        if (out == Vector3(0)) out = flat(car.right());
        cam.setPosition(at + along * (distance_ * kStationAlong) + out * (distance_ * kStationOut) +
                        Vector3(0, distance_ * kStationUp, 0));
        cam.LookAt(at - out * kStationLookIn);
        return;
    } else {
        // A fixed orbit: half right, above, looking down at the anchor.
        const Quaternion q = math::euler({pitch_, math::eulerAngles(t.rotation()).y + 45, 0});
        cam.setPosition(at + q * Vector3(0, 0, -distance_));
    }
    cam.LookAt(at);
}

} // namespace velmora::game
