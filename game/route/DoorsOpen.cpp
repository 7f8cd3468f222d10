/*
 * Moves the leaves on the platform side of a train, one coroutine per leaf, when a key is released
 * or another object calls. Start reads each leaf's closed position and directions into arrays that
 * share the index of `door`, and the open and close routines work from those values, so Start has
 * to run first. A request sets doorState to 0, and the leaf routines set it to 1 or -1 when they
 * finish. On the player's train each change of state also refreshes the cab button.
 */
#include "game/route/DoorsOpen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/control/CabinManager.h"
#include "game/drive/Game.h"
#include "game/services/Guard.h"
#include "game/world/SoundManager.h"

#include <string>

namespace velmora::game {

void DoorsOpen::Start() {
    guard(this, "Start", [&] {
        doorState = -1;
        const size_t n = door.size();
        // The defaults stay in place for an empty entry in `door`, so the arrays keep the same
        // index for every leaf.
        type.assign(n, 1);
        doorLR.assign(n, 2);
        doorFB.assign(n, 0);
        origX.assign(n, 0);
        origZ.assign(n, 0);
        for (size_t i = 0; i < n; ++i) {
            GameObject* leaf = door[i];
            if (!leaf) continue;
            Transform* parent = leaf->transform.parent();
            type[i] = parent && parent->gameObject()->name == "Double" ? 2 : 1;
            Vector3 p = leaf->transform.localPosition();
            origX[i] = p.x;
            origZ[i] = p.z;
            doorLR[i] = p.x < 0 ? 1 : 2;
            // A single leaf slides from its own half towards the other: one closed at z = 1.2 gets
            // 1 and moves towards -z. Leaves of a double door take their direction from their name
            // instead.
            if (type[i] == 1)
                doorFB[i] = p.z > 0 ? 1 : 2;
            else
                doorFB[i] = leaf->name == "DoorL" ? 1 : leaf->name == "DoorR" ? 2 : 0;
            // Renaming comes last because the old name decides the direction just above.
            leaf->name = "Door " + std::to_string(i);
        }
    });
}

void DoorsOpen::Update() {
    if (Input::GetKeyUp(KeyCode::O)) openDoors();
    if (Input::GetKeyUp(KeyCode::C)) closeDoors();
}

bool DoorsOpen::isPlayerTrain() const {
    return !CompareTag("DummyTrain");
}

int DoorsOpen::number() const {
    return isPlayerTrain() ? Game::train : trainNumber;
}

int DoorsOpen::getDoorSide() {
    if (Game::route == 1) return 2;
    // On route 3 one stCamCount value flips the side: 4 gives side 1 while spline is 0, and 3
    // gives side 2 otherwise.
    if (Game::route == 3) {
        if (Game::spline == 0) return Game::stCamCount == 4 ? 1 : 2;
        return Game::stCamCount == 3 ? 2 : 1;
    }
    return 1;
}

bool DoorsOpen::isLastCarLeaf(size_t i) const {
    GameObject* leaf = door[i];
    Transform* p = leaf ? leaf->transform.parent() : nullptr;
    Transform* pp = p ? p->parent() : nullptr;
    // The match is on the grandparent, so the leaf has to sit exactly two levels below
    // LastCarMain.
    return pp && pp->gameObject()->name == "LastCarMain";
}

void DoorsOpen::refreshButton() {
    if (isPlayerTrain() && Game::cabinManager) Game::cabinManager->doorFunction();
}

void DoorsOpen::settle(int state) {
    // No leaf on the platform side: the train would report "moving" for ever and hold the stop.
    doorState = state;
    refreshButton();
}

void DoorsOpen::openDoors() {
    doorState = 0;
    refreshButton();
    const int side = getDoorSide();
    int started = 0;
    for (size_t i = 0; i < door.size() && i < doorLR.size(); ++i) {
        // On train 6 the leaves of the last car move whatever the platform side, and with side 2
        // passed in they go out towards +x.
        if (number() == 6) {
            if (isLastCarLeaf(i)) {
                StartCoroutine(DoorOpen(door[i], 2, doorFB[i], origX[i], origZ[i], 0));
                ++started;
            } else if (doorLR[i] == side) {
                StartCoroutine(DoorOpen(door[i], doorLR[i], doorFB[i], origX[i], origZ[i], 0));
                ++started;
            }
        } else if (doorLR[i] == side) {
            StartCoroutine(DoorOpen(door[i], doorLR[i], doorFB[i], origX[i], origZ[i], travelKind()));
            ++started;
        }
    }
    if (started == 0) settle(1);
}

void DoorsOpen::closeDoors() {
    doorState = 0;
    refreshButton();
    // The side is worked out afresh, so the leaves that close are those that opened only while
    // route, spline and stCamCount still give the same side.
    const int side = getDoorSide();
    int started = 0;
    for (size_t i = 0; i < door.size() && i < doorLR.size(); ++i) {
        if (number() == 6 && isLastCarLeaf(i)) {
            StartCoroutine(DoorClose(door[i], 2, doorFB[i], origX[i], origZ[i]));
            ++started;
        } else if (doorLR[i] == side) {
            StartCoroutine(DoorClose(door[i], doorLR[i], doorFB[i], origX[i], origZ[i]));
            ++started;
        }
    }
    if (started == 0) settle(-1);
}

Routine DoorsOpen::DoorOpen(Ref<GameObject> d, int DLR, int DFB, float OGX, float OGZ, int kind) {
    if (isPlayerTrain() && Game::soundManager) Game::soundManager->playNotification(3);
    // At 0.5 units per second, kind 0 takes 0.2 s to move out 0.1 and 1.78 s to slide 0.89; kind 1
    // takes 0.04 s and 0.44 s.
    const float out = outDistance[kind], slide = slideDistance[kind];
    auto pos = [&] { return d->transform.localPosition(); };
    auto set = [&](float x, float z) {
        Vector3 p = pos();
        d->transform.setLocalPosition({x, p.y, z});
    };
    // Both helpers use the leaf without a test. It can disappear during any wait, so it is tested
    // again after each one before they are called.
    if (!d) co_return;
    if (DLR == 1) {
        while (d && pos().x > OGX - out) {
            set(pos().x - incrementValue * Time::deltaTime, pos().z);
            co_await nextFrame();
        }
        // The last step can pass the target by up to one frame's travel, so the leaf is then set
        // exactly on it.
        if (!d) co_return;
        set(OGX - out, pos().z);
    } else {
        while (d && pos().x < OGX + out) {
            set(pos().x + incrementValue * Time::deltaTime, pos().z);
            co_await nextFrame();
        }
        if (!d) co_return;
        set(OGX + out, pos().z);
    }
    // The slide starts only once the outward move is complete. Direction 0 is treated like 2, here
    // and in DoorClose.
    if (DFB == 1) {
        while (d && pos().z > OGZ - slide) {
            set(pos().x, pos().z - incrementValue * Time::deltaTime);
            co_await nextFrame();
        }
        if (!d) co_return;
        set(pos().x, OGZ - slide);
    } else {
        while (d && pos().z < OGZ + slide) {
            set(pos().x, pos().z + incrementValue * Time::deltaTime);
            co_await nextFrame();
        }
        if (!d) co_return;
        set(pos().x, OGZ + slide);
    }
    doorState = 1;
    refreshButton();
    co_await nextFrame();
}

Routine DoorsOpen::DoorClose(Ref<GameObject> d, int DLR, int DFB, float OGX, float OGZ) {
    if (isPlayerTrain() && Game::soundManager) Game::soundManager->playNotification(4);
    auto pos = [&] { return d->transform.localPosition(); };
    auto set = [&](float x, float z) {
        Vector3 p = pos();
        d->transform.setLocalPosition({x, p.y, z});
    };
    if (!d) co_return;
    // The slide is undone before the leaf moves in. A leaf already at its closed position skips
    // both loops and finishes at once.
    if (DFB == 1) {
        while (d && pos().z < OGZ) {
            set(pos().x, pos().z + incrementValue * Time::deltaTime);
            co_await nextFrame();
        }
    } else {
        while (d && pos().z > OGZ) {
            set(pos().x, pos().z - incrementValue * Time::deltaTime);
            co_await nextFrame();
        }
    }
    if (!d) co_return;
    set(pos().x, OGZ);
    if (DLR == 1) {
        while (d && pos().x < OGX) {
            set(pos().x + incrementValue * Time::deltaTime, pos().z);
            co_await nextFrame();
        }
    } else {
        while (d && pos().x > OGX) {
            set(pos().x - incrementValue * Time::deltaTime, pos().z);
            co_await nextFrame();
        }
    }
    if (!d) co_return;
    set(OGX, pos().z);
    doorState = -1;
    refreshButton();
    co_await nextFrame();
}

} // namespace velmora::game
