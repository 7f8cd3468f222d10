#include "game/world/DummyTrainWalker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace velmora::game {

int DummyTrainWalker::takeSlot() {
    for (int i = 1; i < kSlots; ++i)
        if (!taken_[i]) {
            taken_[i] = true;
            Speed[i] = 0;
            return i;
        }
    return -1;
}

void DummyTrainWalker::freeSlot(int slot) {
    if (slot <= 0 || slot >= kSlots) return;
    taken_[slot] = false;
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

void DummyTrainWalker::place(float metres) {
    Transform& t = transform();
    float p = Spline->DistanceToParameter(metres);
    t.setPosition(Spline->GetPosition(p));
    if (SetOrientation) t.setRotation(Spline->GetOrientation(p));
    placed_ = true;
}

void DummyTrainWalker::Update() {
    tempSpeed = slotSpeed(walkerIndex);
    if (!placed_ || !Spline || !Spline->initialized()) return;
    // A train standing at its platform is not placed again every frame.
    if (tempSpeed == 0) return;
    int dir = mDir;
    mDistance = Spline->ClampDistance(mDistance + tempSpeed * Time::deltaTime * float(mDir), Clamping, &dir);
    place(mDistance);
}

} // namespace velmora::game
