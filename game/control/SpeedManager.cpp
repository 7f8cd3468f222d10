#include "game/control/SpeedManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/control/InputController.h"
#include "game/control/ThrottleManager.h"
#include "game/drive/Game.h"
#include "game/route/SignalManager.h"
#include "game/scoring/MessageSystem.h"
#include "game/scoring/PenaltyManager.h"

#include <algorithm>
#include <string>

namespace velmora::game {
namespace {
bool inside(int route, int dir) {
    return route >= 0 && route <= 3 && dir >= 0 && dir <= 1;
}
} // namespace

int SpeedManager::limitAt(int route, int dir, int section) {
    return inside(route, dir) ? speedLimit[route][dir][std::clamp(section, 0, 18)] : 0;
}

int SpeedManager::distanceAt(int route, int dir, int section) {
    return inside(route, dir) ? speedDistance[route][dir][std::clamp(section, 0, 18)] : 0;
}

int SpeedManager::shown(int appliedLimit) {
    float half = Game::throttleManager ? Game::throttleManager->upperSpeedLimit * 0.5f : 50.0f;
    int v = static_cast<int>(static_cast<float>(appliedLimit) / half *
                             static_cast<float>(trainMaxSpeed[std::clamp(Game::train, 0, 17)]));
    if (Game::unit == 0) v = static_cast<int>(static_cast<float>(v) * 0.621371f);
    return v;
}

void SpeedManager::Initialize() {
    int st = std::clamp(Game::startingStation, 0, 5);
    speedCounter = inside(Game::route, Game::spline) ? speedCounterInit[Game::route][Game::spline][st] : 0;
    nextlimit = shown(limitAt(Game::route, Game::spline, speedCounter + 1));
}

void SpeedManager::Update() {
    if (!Game::isRunning || !Game::signalManager) return;
    const float trainPos = Game::signalManager->trainPos;
    InputController* hud = Game::inputController;
    limitChangeDistance = static_cast<float>(distanceAt(Game::route, Game::spline, speedCounter)) - trainPos;
    if (hud && hud->limitDistanceText) {
        if (limitChangeDistance < 200) {
            hud->limitDistanceText->gameObject()->SetActive(true);
            hud->limitDistanceText->text = std::to_string(static_cast<int>(limitChangeDistance));
        }
        if (limitChangeDistance < 1) hud->limitDistanceText->gameObject()->SetActive(false);
    }
    if (trainPos > static_cast<float>(distanceAt(Game::route, Game::spline, speedCounter)) &&
        speedCounter < 18) {
        ++speedCounter;
        // The limit-change chime comes with the sound manager's additional sources.
        if (hud && hud->limitLabelPack && Game::scriptObject)
            if (auto* hub = Game::scriptObject->GetComponent<Game>())
                hub->StartCoroutine(hub->blink(hud->limitLabelPack, 5));
        if (Game::route == 2) {
            const int begins = Game::spline == 0 ? 7 : 11;
            if (speedCounter == begins || speedCounter == begins + 1) {
                const bool entering = speedCounter == begins;
                Game::signalManager->withinHighSpeedZone = entering;
                if (Game::messageSystem) Game::messageSystem->messageQueue(entering ? 6 : 7);
            }
        }
        if (speedCounter <= 17) {
            nextlimit = shown(limitAt(Game::route, Game::spline, speedCounter + 1));
            if (hud && hud->nextLimitText) hud->nextLimitText->text = std::to_string(nextlimit);
        }
    }
    if (Game::throttleManager && Game::throttleManager->limit < Game::throttleManager->speed &&
        speedPenFlag) {
        speedPenFlag = false;
        StartCoroutine(overspeeding());
    }
}

Routine SpeedManager::overspeeding() {
    if (Game::messageSystem) Game::messageSystem->messageQueue(10);
    co_await seconds(5);
    if (Game::throttleManager && Game::throttleManager->limit < Game::throttleManager->speed &&
        Game::penaltyManager)
        Game::penaltyManager->setPenalty(3);
    speedPenFlag = true;
}

} // namespace velmora::game
