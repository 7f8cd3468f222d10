#include "game/world/CameraManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/control/CabinManager.h"
#include "game/control/InputController.h"
#include "game/drive/Game.h"
#include "game/frontend/PrefKey.h"
#include "game/route/BoundsManager.h"
#include "game/route/Signal.h"
#include "game/route/SignalManager.h"
#include "game/world/SoundManager.h"
#include "game/world/WeatherManager.h"

#include <algorithm>
#include <cmath>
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

// The driver looks a little down the line: the desk fills the bottom of the picture, the
// windscreen the rest.
constexpr float kCabPitch = 6;

// The station view starts on the platform ahead of its anchor, a little above head height, and
// looks back along the train past the waiting passengers.
constexpr float kStationAlong = 0.94f, kStationOut = 0.25f, kStationUp = 0.2f;

// Pitch limits of the views that turn: the cab, the orbit around the engine, the station.
constexpr float kCabPitchMin = -15, kCabPitchMax = 5;
constexpr float kOrbitPitchMin = 10, kOrbitPitchMax = 80;
constexpr float kStationPitchMin = 0, kStationPitchMax = 90;

Vector3 flat(Vector3 v) {
    v.y = 0;
    const float l = glm::length(v);
    return l > 1e-4f ? v / l : Vector3(0);
}

bool storm() {
    const int w = Game::weatherManager ? Game::weatherManager->weatherIndex : 1;
    return w == 4 || w == 5;
}

Signal* approachedSignal() {
    SignalManager* s = Game::signalManager;
    if (!s || s->signalCounter < 0 || s->signalCounter >= static_cast<int>(s->routeSignal.size()))
        return nullptr;
    return s->routeSignal[static_cast<size_t>(s->signalCounter)].get();
}

} // namespace

std::optional<int> CameraManager::viewOfNumber(int number) {
    constexpr int views[] = {0, 1, 2, 3, 4, 5, -1, 6};
    if (number < 1 || number > 8) return std::nullopt;
    return views[number - 1];
}

float CameraManager::pinchZoom(float fov, Vector2 p0, Vector2 d0, Vector2 p1, Vector2 d1, float speed) {
    const float before = glm::length((p0 - d0) - (p1 - d1));
    const float now = glm::length(p0 - p1);
    return std::clamp(fov + (before - now) * speed, kMinFov, kMaxFov);
}

float CameraManager::wheelZoom(float fov, float notches) {
    return std::clamp(fov - notches * kWheelStep, kMinFov, kMaxFov);
}

Vector3 CameraManager::signalViewPoint(Vector3 signal, Vector3 towardsTrain, Vector3 outward) {
    // Twelve metres before the signal, four out from the line, three up: the camera watches the
    // train come, and turning after it as it passes, looks at the signal's lit face (from beyond
    // the signal it would see the back of the head).
    Vector3 f = flat(towardsTrain);
    if (f == Vector3(0)) f = {0, 0, 1};
    Vector3 out = flat(outward - f * glm::dot(outward, f));
    if (out == Vector3(0)) out = {f.z, 0, -f.x};
    return signal + f * 12.0f + out * 4.0f + Vector3(0, 3, 0);
}

void CameraManager::Initialize() {
    signalCamFlag = false;
    for (int n = 1; n <= 6; ++n)
        stopCamPos[n] =
            GameObject::Find("StopCam" + std::string(path[spline == 1 ? 1 : 0]) + std::to_string(n));
    if (GameObject* g = GameObject::Find("Main Camera")) mainCamera = g->GetComponent<Camera>();
    camCount = prefs::lastUsedCam.getInt();
    if (startView) {
        holdStation_ = *startView == 6;
        if (!holdStation_) {
            startAsked_ = true;
            camCount = *startView;
            prefs::lastUsedCam.setInt(camCount);
        }
        startView.reset(); // this drive's only
    }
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
    if (switching_ == 0) cycleFrom_ = camCount;
    if (camCount == 6 && holdStation_) {
        // Leaving the station view the command line asked for: on to the cycle from its start.
        holdStation_ = false;
        camCount = -1;
    }
    if (camCount >= 0 && camCount <= 3)
        ++camCount;
    else if (camCount == -1)
        camCount = 0;
    else if (camCount == 4)
        camCount = storm() ? -1 : 5;
    else if (camCount == 5)
        camCount = -1;
    checkIfSelected();
}

void CameraManager::checkIfSelected() {
    if (camCount == 6) return;
    const bool admitted =
        prefs::angleisOn.getInt(cycleKey(camCount)) == 1 && !(needsOpenAir(camCount) && insideTunnel);
    if (admitted || switching_ >= 7) {
        // After a whole cycle with no view admitted the camera stays in the view it had.
        if (!admitted) camCount = cycleFrom_;
        switching_ = 0;
        camRepos();
        return;
    }
    ++switching_;
    camSwitch();
}

void CameraManager::setStationCam() {
    if (startAsked_) {
        // The command line's view from the first picture on, the opening's station view too.
        startAsked_ = false;
        camRepos();
        return;
    }
    camCount = 6;
    camRepos();
}

void CameraManager::camRepos() {
    if (!initialized || !Game::weatherManager || !Game::weatherManager->initialized || !Game::cabinManager ||
        !Game::cabinManager->initialized || !Game::soundManager || !Game::soundManager->initialized)
        return;
    // The station view the command line asked for stays until the player moves on.
    if (holdStation_) camCount = 6;
    WeatherManager& weather = *Game::weatherManager;
    CabinManager& cab = *Game::cabinManager;
    SoundManager& sound = *Game::soundManager;
    if (weather.overheadRain) weather.overheadRain->SetActive(true);
    if (cab.headlight) cab.headlight->transform.setLocalPosition(cab.origVLightPos);
    if (cab.cabinView) cab.cabinView->SetActive(false);
    Transform* body = FirstCar ? FirstCar->transform.Find("Body") : nullptr;
    if (body) body->gameObject()->SetActive(true);
    if (!mainCamera) return;
    Transform& cam = mainCamera->gameObject()->transform;
    cam.SetParent(nullptr, true);
    mainCamera->fieldOfView = 60;
    smoothFollow.enabled = smoothLookAt.enabled = camRotate.enabled = mouseOrbit.enabled = false;
    AudioSource* overheadSound =
        sound.addlAudioSources.size() > 2 ? sound.addlAudioSources[2].get() : nullptr;
    if (overheadSound && overheadSound->isPlaying()) overheadSound->Stop();
    if (camCount != 6) prefs::lastUsedCam.setInt(camCount);

    smoothFollow.a = smoothFollow.b = 0;
    auto follow = [&](GameObject* anchor, float distance, float height) {
        smoothFollow.start(anchor ? &anchor->transform : nullptr, distance, height);
    };
    bool outside = true;
    switch (camCount) {
    case 0:
        outside = false;
        if (body) body->gameObject()->SetActive(false);
        if (cab.headlight) cab.headlight->transform.setLocalPosition(cab.cabinVLightPos);
        if (camPos0) {
            cam.SetParent(&camPos0->transform, false);
            cam.setLocalPosition(Vector3(0));
        }
        camRotate.enabled = true;
        camRotate.yMinLimit = storm() ? 0 : kCabPitchMin;
        camRotate.yMaxLimit = storm() ? 0 : kCabPitchMax;
        // A fresh look straight down the line, a little down; none at all in a storm.
        camRotate.x = 0;
        camRotate.y = CamRotate::clampAngle(kCabPitch, camRotate.yMinLimit, camRotate.yMaxLimit);
        if (storm() && weather.overheadRain) weather.overheadRain->SetActive(false);
        if (cab.cabinView) cab.cabinView->SetActive(true);
        break;
    case 1:
        follow(camPos1, 0.1f, 0);
        break;
    case 2:
        smoothFollow.a = kChaseRise;
        follow(camPos2, 12.4f, 0.4f);
        break;
    case 3:
        follow(camPos3, 1, 0);
        break;
    case 4:
        smoothLookAt.target = FirstCar ? &FirstCar->transform : nullptr;
        smoothLookAt.enabled = true;
        if (FirstCar) {
            Transform& car = FirstCar->transform;
            Signal* s = approachedSignal();
            const Vector3 at = s ? s->transform().position() : car.position() + car.forward() * 60.0f;
            // Out from the line on the signal's own side of the train's track.
            const float side = glm::dot(at - car.position(), car.right()) < 0 ? -1.0f : 1.0f;
            cam.setPosition(signalViewPoint(at, car.position() - at, car.right() * side));
            if (s) signalAt_ = s->position;
        }
        // The first picture already looks at the train; the damping then keeps it on it.
        if (smoothLookAt.target) cam.LookAt(smoothLookAt.target->position());
        break;
    case 5:
        follow(camPos2, 10, 130);
        if (overheadSound) overheadSound->Play();
        break;
    case -1:
        if (FirstCar) {
            mouseOrbit.yMinLimit = kOrbitPitchMin;
            mouseOrbit.yMaxLimit = kOrbitPitchMax;
            Transform& t = FirstCar->transform;
            // Ahead and to the right of the engine, looking down on its nose and along the train.
            const Vector3 from =
                math::euler({0, yawOf(t.rotation()) + 60, 0}) * Vector3(0, 0, 1) + Vector3(0, 0.8f, 0);
            mouseOrbit.start(&t, 15, from);
            mouseOrbit.enabled = true;
        }
        break;
    case 6: {
        const int st = Game::stCamCount;
        GameObject* anchor = stopCamPos[Game::stationSlot(st)].get(); // station 0 has none
        if (!anchor) anchor = FirstCar.get();
        if (anchor) {
            mouseOrbit.yMinLimit = kStationPitchMin;
            mouseOrbit.yMaxLimit = kStationPitchMax;
            const Vector3 at = anchor->transform.position();
            Vector3 along{0, 0, 1}, out{1, 0, 0};
            if (FirstCar) {
                // The platform side is the anchor's side of the track.
                Transform& car = FirstCar->transform;
                along = flat(car.forward());
                out = at - car.position();
                out = flat(out - along * glm::dot(out, along));
                if (out == Vector3(0)) out = flat(car.right());
            }
            mouseOrbit.start(&anchor->transform, st == 1 || st == 6 ? 10.0f : 20.0f,
                             along * kStationAlong + out * kStationOut + Vector3(0, kStationUp, 0));
            mouseOrbit.enabled = true;
        }
        outside = Game::isRunning;
        break;
    }
    default:
        break;
    }
    if (camCount != 6 || Game::isRunning) sound.volumeControl(outside);
    place();
}

void CameraManager::readInput() {
    // The camera key walks the cycle, as the camera button does while it is shown.
    if (Input::GetKeyDown(KeyCode::V) && Game::isRunning && (camCount != 6 || holdStation_)) camSwitch();
    if (!mainCamera) return;
    if (zooms()) {
        if (Input::touchCount() == 2) {
            const Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
            mainCamera->fieldOfView = pinchZoom(mainCamera->fieldOfView, a.position, a.deltaPosition,
                                                b.position, b.deltaPosition, perspectiveZoomSpeed);
        }
        if (const float wheel = Input::mouseScrollDelta(); wheel != 0)
            mainCamera->fieldOfView = wheelZoom(mainCamera->fieldOfView, wheel);
    }
    // One finger (or the held mouse) turns the cab and the orbits, away from the levers.
    if (Input::touchCount() == 1) {
        const Touch t = Input::GetTouch(0);
        if (t.phase == TouchPhase::Moved && CamRotate::dragsCamera(t.position, float(Screen::width))) {
            if (camRotate.enabled && !InputController::isOutPos)
                camRotate.drag(t.deltaPosition, Time::fixedDeltaTime);
            if (mouseOrbit.enabled) mouseOrbit.drag(t.deltaPosition, Time::fixedDeltaTime, camCount == 0);
        }
    }
}

void CameraManager::LateUpdate() {
    if (!initialized || !mainCamera) return;
    readInput();
    place();
}

void CameraManager::keepUnderCover(Transform& cam) const {
    // The cab has its own roof and the overhead view is meant to look down on the roofs.
    if (camCount == 0 || camCount == 5 || !Game::boundsManager) return;
    const Vector3 at = cam.position();
    Transform* target = mouseOrbit.enabled     ? mouseOrbit.Target
                        : smoothFollow.enabled ? smoothFollow.target
                        : smoothLookAt.enabled ? smoothLookAt.target
                                               : nullptr;
    // In a tunnel a view that rides with the train stays in its tube, not in the rock beside it
    // (the signal view stands where it stands).
    Vector3 under = target && camCount != 4
                        ? Game::boundsManager->insideTubeOf(target->position(), at, kRoofClearance)
                        : at;
    under = Game::boundsManager->underCover(under, kRoofClearance);
    if (under == at) return;
    // Keep looking at what the view looked at.
    const float reach = target ? std::max(1.0f, glm::length(target->position() - at)) : 10.0f;
    const Vector3 aim = at + cam.forward() * reach;
    cam.setPosition(under);
    cam.LookAt(aim);
}

void CameraManager::place() {
    if (!initialized || !mainCamera) return;
    Transform& cam = mainCamera->gameObject()->transform;
    const float dt = Time::deltaTime;
    if (camRotate.enabled) {
        if (camPos0) {
            float yaw = math::eulerAngles(camPos0->transform.localRotation()).y;
            camRotate.limitYawAround(yaw > 180 ? yaw - 360 : yaw);
        }
        cam.setLocalRotation(camRotate.localRotation());
    }
    if (smoothFollow.enabled) smoothFollow.apply(cam, dt);
    if (smoothLookAt.enabled) smoothLookAt.apply(cam, dt);
    if (mouseOrbit.enabled) mouseOrbit.apply(cam);
    keepUnderCover(cam);
    // The signal view moves on once the train has left the signal it watched well behind.
    if (camCount == 4 && signalCamFlag && Game::signalManager &&
        std::abs(Game::signalManager->trainPos - signalAt_) > 300) {
        signalCamFlag = false;
        camRepos();
    }
}

} // namespace velmora::game
