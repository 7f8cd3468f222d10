#include "game/route/SignalManager.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/control/ThrottleManager.h"
#include "game/drive/Game.h"
#include "game/drive/SplineWalker.h"
#include "game/drive/TrainManager.h"
#include "game/scoring/MessageSystem.h"
#include "game/scoring/TimingManager.h"
#include "game/services/Guard.h"

#include <string>

namespace velmora::game {

void SignalManager::Initialize() {
    signalCounter = 0;
    if (!signalDisp) signalDisp = GameObject::Find("SignalDisp");
    TrainManager* trains = Game::trainManager;
    VELMORA_ASSERT(Game::train >= 1 && Game::train <= 12, "no train model " + std::to_string(Game::train));
    if (trains && trains->engineSplineWalker)
        trainPos =
            TrainManager::trainArrangement[Game::train][0] + trains->engineSplineWalker->InitialDistance;
}

void SignalManager::openingShotSignal() {
    signalDisplay(true);
    if (Game::timingManager) Game::timingManager->initTime = static_cast<float>(Time::time);
    signalCounter = initCounter[Game::stationSlot(startingStation)];
    if (Game::throttleManager) Game::throttleManager->appliedSpeed = 0;
    ChangeSignalState(signalCounter, green);
    ApproachingStation = true;
    MissedStation = true;
}

void SignalManager::ChangeSignalState(int counter, state s) {
    if (Game::freeRoamActive) return;
    // The signal objects come with the signals; until then the change is only logged.
    Log::info("signal " + std::to_string(counter) +
              (s == green    ? " green"
               : s == yellow ? " yellow"
                             : " red"));
}

void SignalManager::signalDisplay(bool on) {
    if (signalDisp) signalDisp->SetActive(on);
}

void SignalManager::Update() {
    if (!Game::isRunning) return;
    guard(this, "Update", [&] { bufferCheck(); });
}

void SignalManager::bufferCheck() {
    VELMORA_ASSERT(Game::route >= 1 && Game::route <= 3 && Game::spline >= 0 && Game::spline <= 1,
                   "no route " + std::to_string(Game::route));
    const BufferLimits& b = bufferLimits[Game::route][Game::spline];
    const float length = Game::trainManager ? Game::trainManager->trainlength : 0;
    const int dir = SplineWalker::mDir[2];
    if ((dir == -1 && trainPos - length < b.rear) || (dir == 1 && trainPos > b.front))
        crash();
    else
        stopTrain = false;
}

void SignalManager::crash() {
    if (stopTrain) return;
    ThrottleManager* throttle = Game::throttleManager;
    // The crash sounds come with the sound manager.
    if (throttle && throttle->appliedSpeed > 20 && Game::messageSystem) {
        Game::messageSystem->messageQueue(13);
        Game::messageSystem->messageQueue(11);
    }
    stopTrain = true;
    if (throttle) throttle->trainSpeed = 0;
}

} // namespace velmora::game
