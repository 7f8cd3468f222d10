/*
 * Works out which covered zone the main camera stands in and sets rain, lightning, sun and ambient
 * light to match. Initialize gathers the volumes and the open-air values, then starts a test that
 * keeps restarting itself. Each test hands its zone to ReinitBounds, which drives rainStatus and
 * tunnelStatus; both return early when nothing changes, so a repeated zone does no work.
 * underCover and insideTubeOf read the same volumes but only compute positions and switch nothing.
 */
#include "game/route/BoundsManager.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "game/drive/Game.h"
#include "game/world/CameraManager.h"
#include "game/world/Lightning.h"
#include "game/world/WeatherManager.h"

#include <algorithm>
#include <cmath>

namespace velmora::game {

Routine BoundsManager::Initialize() {
    bounds.clear();
    if (GameObject* root = GameObject::Find("Bounds")) {
        const int n = root->transform.childCount();
        // The child count bounds the numbers tried, so names must run from 1 without gaps: with
        // only "Bound 1" and "Bound 3", n is 2 and the second is not collected.
        for (int i = 1; i <= n; ++i) {
            Transform* t = root->transform.Find("Bound " + std::to_string(i));
            BoxCollider* box = t ? t->gameObject()->GetComponent<BoxCollider>() : nullptr;
            if (box) bounds.push_back(box);
        }
    }
    WeatherManager* weather = Game::weatherManager.get();
    rainParent = nullptr;
    if (weather && weather->overheadRain) {
        Transform* up = weather->overheadRain->transform.parent();
        rainParent = up ? up->gameObject() : weather->overheadRain.get();
    }
    tunnelObjects = false;
    rainOutside = GameObject::Find("RainOutside");
    if (GameObject* sun = GameObject::Find("Directional light")) dirLight = sun->GetComponent<Light>();
    co_await nextFrame();

    if (rainOutside) rainOutside->SetActive(false);
    if (weather) weather->outsideRain = false;
    // Without a weather manager the index counts as 1, which is neither rain nor night.
    const int w = weather ? weather->weatherIndex : 1;
    itIsRaining = w == 4 || w == 5;
    itIsNight = w == 5;
    origColor = RenderSettings::ambientLight;
    initialized = true;
    // Testing starts only now because leaving a tunnel writes origColor back, so it must hold the
    // open-air value first.
    restartCheck();
}

// Each test ends by starting a fresh copy of itself.
void BoundsManager::restartCheck() {
    StartCoroutine(boundCheck());
}

Routine BoundsManager::boundCheck() {
    CameraManager* cameras = Game::cameraManager.get();
    if (cameras && cameras->mainCamera) ReinitBounds(zoneAt(cameras->mainCamera->transform().position()));
    ++checks;
    co_await seconds(kCheckInterval);
    restartCheck();
}

BoundsManager::boundStates BoundsManager::kindOf(const std::string& tag) {
    if (tag == "Station") return station;
    if (tag == "Tunnel") return tunnel;
    return misc;
}

// Where volumes overlap, the lower-numbered one decides the zone.
BoundsManager::boundStates BoundsManager::zoneAt(Vector3 world) const {
    for (const Ref<BoxCollider>& b : bounds)
        if (b && b->ContainsPoint(world)) return kindOf(b->tag());
    return free;
}

Vector3 BoundsManager::underCover(Vector3 world, float clearance) const {
    for (const Ref<BoxCollider>& b : bounds) {
        if (!b || kindOf(b->tag()) == misc) continue;
        const OrientedBox box = b->worldBox();
        const Vector3 d = world - box.center;
        const float x = glm::dot(d, box.axis[0]), y = glm::dot(d, box.axis[1]), z = glm::dot(d, box.axis[2]);
        // With half height 4 and clearance 0.5 the ceiling is 3.5: a point at y 6 moves down 2.5
        // along the box's own up axis, one at y 2 stays. There is no upper limit on y, but a point
        // below the floor is left alone.
        const float ceiling = box.half.y - clearance;
        if (std::abs(x) <= box.half.x && std::abs(z) <= box.half.z && y > -box.half.y && y > ceiling)
            return world - box.axis[1] * (y - ceiling);
    }
    return world;
}

Vector3 BoundsManager::insideTubeOf(Vector3 target, Vector3 camera, float clearance) const {
    for (const Ref<BoxCollider>& b : bounds) {
        // Only the target has to be inside the volume; the camera may be outside it.
        if (!b || kindOf(b->tag()) != tunnel || !b->ContainsPoint(target)) continue;
        const OrientedBox box = b->worldBox();
        const Vector3 d = camera - box.center;
        const float x = glm::dot(d, box.axis[0]), y = glm::dot(d, box.axis[1]);
        // With half width 3 and clearance 0.5, a camera at x 4 is moved to 2.5. A clearance wider
        // than the tube gives side 0, the centre line, and high is never less than low because
        // std::clamp requires ordered limits.
        const float side = std::max(0.0f, box.half.x - clearance), low = -box.half.y + clearance,
                    high = std::max(low, box.half.y - clearance);
        return camera + box.axis[0] * (std::clamp(x, -side, side) - x) +
               box.axis[1] * (std::clamp(y, low, high) - y);
    }
    return camera;
}

void BoundsManager::ReinitBounds(boundStates zone) {
    boundState = zone;
    switch (zone) {
    case tunnel:
        rainStatus(false);
        tunnelStatus(true);
        // Has to follow tunnelStatus, which records whether the lightning was on and reads
        // insideUG; run earlier, this call would already have changed both.
        insideUGStation();
        break;
    case station:
        rainStatus(false);
        tunnelStatus(true);
        break;
    case misc:
        rainStatus(false);
        tunnelStatus(false);
        break;
    case free:
        rainStatus(true);
        tunnelStatus(false);
        break;
    }
}

void BoundsManager::rainStatus(bool on) {
    WeatherManager* weather = Game::weatherManager.get();
    if (!itIsRaining || !weather || weather->cameraRain == on) return;
    weather->cameraRain = on;
    weather->outsideRain = !on;
    if (rainParent) rainParent->SetActive(on);
    if (rainOutside) rainOutside->SetActive(!on);
}

namespace {
Lightning* sunFlashes(const Light* sun) {
    return sun ? sun->GetComponent<Lightning>() : nullptr;
}
} // namespace

void BoundsManager::setLightning(bool on) const {
    if (Lightning* flashes = sunFlashes(dirLight.get())) flashes->setEnabled(on);
}

bool BoundsManager::lightningOn() const {
    const Lightning* flashes = sunFlashes(dirLight.get());
    return flashes && flashes->enabled();
}

void BoundsManager::tunnelStatus(bool on) {
    // Passing from station to tunnel asks for true twice; without this return the second call
    // would record the paused lightning as the state to give back.
    if (on == tunnelObjects) return;
    CameraManager* cameras = Game::cameraManager.get();
    tunnelObjects = on;
    if (cameras) cameras->insideTunnel = on;
    if (on) {
        // The flashes pause first (a flash under way ends): the sun's light recorded after that
        // is the storm's own, not a flash's.
        lightningBefore_ = lightningOn();
        if (itIsRaining) setLightning(false);
        dirLightBefore_ = !dirLight || dirLight->enabled();
        // Views that need open air give way; the cab and the views beside the train stay.
        if (cameras) {
            const int v = cameras->camCount;
            // View 6 stays only if a "Tunnel" volume was entered earlier, since insideUG is still
            // false during the first entry.
            const bool keep = v == 0 || v == 1 || v == 3 || (insideUG && v == 6);
            if (!keep) cameras->camSwitch();
        }
        // Route 1 keeps its ambient light and has the sun switched on; other routes darken the
        // ambient light and leave the sun as it was.
        if (Game::route == 1) {
            if (dirLight) dirLight->setEnabled(true);
            return;
        }
        RenderSettings::ambientLight = kTunnelAmbient;
        return;
    }
    // Leaving gives back what entering took: the flashes only where the weather had them, and
    // the drive's own light, in a storm too.
    if (itIsRaining) setLightning(lightningBefore_);
    if (dirLight) dirLight->setEnabled(dirLightBefore_);
    RenderSettings::ambientLight = origColor;
}

void BoundsManager::insideUGStation() {
    // Nothing here clears insideUG, so the orbit limit is set once and stays after the camera
    // leaves the tunnel.
    if (insideUG) return;
    if (itIsRaining) setLightning(false);
    if (Game::cameraManager) Game::cameraManager->mouseOrbit.yMaxLimit = kUndergroundOrbitPitchMax;
    insideUG = true;
}

} // namespace velmora::game
