/*
 * Moves the cars of AI trains: each car advances its own distance by its slot's speed and is then
 * put on the spline. Start launches a coroutine that waits for the spline and makes the first
 * placement; until then Update only reads the speed. The leading car measures how far it is from
 * the player's first car and writes that to the slot, and the other cars skip placement while the
 * slot is far.
 */
#include "game/world/DummyTrainWalker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/drive/Game.h"
#include "game/drive/TrainManager.h"

namespace velmora::game {

int DummyTrainWalker::takeSlot() {
    for (int i = 1; i < kSlots; ++i)
        if (!taken_[i]) {
            taken_[i] = true;
            near_[i] = true;
            Speed[i] = 0;
            return i;
        }
    return -1;
}

void DummyTrainWalker::freeSlot(int slot) {
    if (slot <= 0 || slot >= kSlots) return;
    taken_[slot] = false;
    near_[slot] = true;
    Speed[slot] = 0;
}

void DummyTrainWalker::Start() {
    mTransform = &transform();
    StartCoroutine(startWalking());
}

Routine DummyTrainWalker::startWalking() {
    while (Spline && !Spline->initialized())
        co_await nextFrame();
    if (!Spline) co_return;
    mDistance = InitialDistance;
    place(mDistance);
}

void DummyTrainWalker::place(float metres, bool orient) {
    Transform& t = transform();
    float p = Spline->DistanceToParameter(metres);
    t.setPosition(Spline->GetPosition(p));
    if (SetOrientation && orient) t.setRotation(Spline->GetOrientation(p));
    placed_ = true;
}

void DummyTrainWalker::Update() {
    tempSpeed = slotSpeed(walkerIndex);
    if (!placed_ || !Spline || !Spline->initialized()) return;
    if (tempSpeed != 0) {
        // ClampDistance gets a local copy to write to, so the mDir shared by all walkers stays
        // unchanged.
        int dir = mDir;
        mDistance =
            Spline->ClampDistance(mDistance + tempSpeed * Time::deltaTime * float(mDir), Clamping, &dir);
        stale_ = true;
    }
    if (leading) {
        // Far out of sight the first car is only placed now and then, and not turned: enough to
        // tell when it comes near.
        const bool near = slotNear(walkerIndex);
        // A near car never reaches the increment, so only frames on which the car is far and stale
        // count; the 15th of them places it.
        if (stale_ && (near || ++farFrames_ >= kFarEvery)) {
            place(mDistance, near);
            stale_ = false;
            farFrames_ = 0;
        }
        bool nowNear = true;
        if (TrainManager* tm = Game::trainManager)
            if (GameObject* player = tm->FirstCar.get())
                nowNear = glm::length(transform().position() - player->transform.position()) < kPlaceWithin;
        if (walkerIndex > 0 && walkerIndex < kSlots) near_[walkerIndex] = nowNear;
        return;
    }
    if (stale_ && slotNear(walkerIndex)) {
        place(mDistance);
        stale_ = false;
    }
}

} // namespace velmora::game
