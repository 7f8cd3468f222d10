#include "game/drive/SplineWalker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/control/ThrottleManager.h"
#include "game/drive/Game.h"
#include "game/route/SignalManager.h"

#include <cmath>

namespace velmora::game {
namespace {
bool isStill(const std::string& tag) {
    return tag == "StaticObjects" || tag == "Signal";
}
} // namespace

void SplineWalker::Start() {
    StartCoroutine(startWalking());
}

Routine SplineWalker::startWalking() {
    const std::string& t = tag();
    if (isStill(t)) {
        walkerIndex = 0;
        mDir[0] = 1;
        Speed[0] = 0;
    } else if (t == "DummyTrain") {
        walkerIndex = 1;
        mDir[1] = 1;
        Speed[1] = static_cast<float>(Random::Range(15, 30));
    } else {
        walkerIndex = 2;
        mDir[2] = 1;
        Speed[2] = 0;
    }
    mDistance = InitialDistance;
    if (!Spline) co_return;
    while (Spline && !Spline->initialized())
        co_await nextFrame();
    if (!Spline) co_return;
    if (t != "Signal") place(InitialDistance);
}

void SplineWalker::place(float metres) {
    Transform& t = transform();
    if (placed_.transform == &t && placed_.spline == Spline.get() && placed_.metres == metres &&
        placed_.oriented == SetOrientation && placed_.worldChanges == t.worldChanges())
        return;
    float p = Spline->DistanceToParameter(metres);
    t.setPosition(Spline->GetPosition(p));
    if (SetOrientation) t.setRotation(Spline->GetOrientation(p));
    // Read once, so that any later change here or above shows in worldChanges().
    t.localToWorldMatrix();
    placed_ = {&t, Spline.get(), metres, SetOrientation, t.worldChanges()};
}

void SplineWalker::Update() {
    const std::string& t = tag();
    if (!isStill(t) && t != "DummyTrain") {
        bool held = Game::signalManager && Game::signalManager->stopTrain;
        walkerIndex = held ? 0 : 2;
    }
    if (Game::throttleManager) Speed[2] = std::fabs(Game::throttleManager->appliedSpeed);
    tempSpeed = Speed[walkerIndex];
    tempDir = mDir[walkerIndex];
    if (!Spline || !Spline->initialized() || t == "Signal") return;
    // Carried in metres: a float curve parameter steps 0.8 mm near the end of a route, which
    // would swallow a creeping train's movement.
    int dir = tempDir; // a ping-pong turn is the object's own, not its slot's
    mDistance = Spline->ClampDistance(mDistance + tempSpeed * Time::deltaTime * static_cast<float>(tempDir),
                                      Clamping, &dir);
    place(mDistance);
}

} // namespace velmora::game
