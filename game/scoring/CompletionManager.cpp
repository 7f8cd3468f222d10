/*
 * Grades a stop and runs it from arrival to departure. accuracyCheck records the stop and
 * timeliCheck completes the latest record, so they go in that order, and both before stopRoutine,
 * which turns their grades into messages. stopRoutine then raises loadPeople, the shared flag that
 * makes the platform's figures board, and lowers it after the doors close. Departure goes through
 * clearForDeparture, either directly or at the end of TimeSpin; a final station ends the drive
 * instead.
 */
#include "game/scoring/CompletionManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/control/CabinManager.h"
#include "game/control/InputController.h"
#include "game/drive/DriveResult.h"
#include "game/drive/Game.h"
#include "game/drive/TrainManager.h"
#include "game/frontend/MenuScript.h"
#include "game/route/DoorsOpen.h"
#include "game/route/SignalManager.h"
#include "game/scoring/MessageSystem.h"
#include "game/scoring/TimingManager.h"
#include "game/world/CameraManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace velmora::game {
namespace {

void show(GameObject* g, bool on) {
    if (g) g->SetActive(on);
}
template <class T> void showOwner(T* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

// No train or no doors also reads as -1, the value stopRoutine waits to see change.
int doorState() {
    DoorsOpen* d = Game::trainManager ? Game::trainManager->doorsOpen.get() : nullptr;
    return d ? d->doorState : -1;
}

void queue(int m) {
    if (Game::messageSystem) Game::messageSystem->messageQueue(m);
}

int stationIndex() {
    return Game::stationSlot(Game::stCount);
}

} // namespace

// Points peak around 10 s left and fall by one per second either way, while the grade runs from 1
// for early to 5 for late. With 45.5 s left, a is 35: grade 1, 65 points. With 10.5 s left, a is
// cut to 0: grade 4, 100 points. Only the two outer bands can go below zero, so only they are
// clamped.
CompletionManager::Timeliness CompletionManager::timelinessFor(float timeLeft) {
    const int a = static_cast<int>(timeLeft - 10);
    if (a >= 21) return {1, 17, std::max(100 - a, 0)};
    if (a >= 11) return {2, 18, 100 - a};
    if (a >= 1) return {3, 19, 100 - a};
    if (a >= -10) return {4, 20, 100 + a};
    return {5, 21, std::max(100 + a, 0)};
}

// 95 and up is grade 1, 90 to 94 is grade 2, anything lower is grade 3.
int CompletionManager::accuracyGrade(int points) {
    if (points > 94) return 1;
    if (points > 89) return 2;
    return 3;
}

void CompletionManager::Initialize() {
    std::fill(std::begin(timeliness), std::end(timeliness), 0);
    std::fill(std::begin(accuracy), std::end(accuracy), 0);
    stoppedOnce = loadPeople = timeSpinFlag = finalStation = false;
}

void CompletionManager::accuracyCheck() {
    const int points = accuracyFor(Game::stationDistance);
    accuracy[stationIndex()] = points;
    accuracyScore = accuracyGrade(points);
    DriveResult::Stop stop;
    // The record keeps the station number itself, while the score arrays are indexed by its slot.
    stop.station = Game::stCount;
    stop.distance = Game::stationDistance;
    stop.accuracy = points;
    stop.accuracyGrade = accuracyScore;
    DriveResult::recordStop(stop);
}

void CompletionManager::timeliCheck() {
    // Without a timing manager the stop counts as 0 s left, which gives grade 4 and 90 points.
    const float left = Game::timingManager ? Game::timingManager->timeLeft : 0;
    const Timeliness t = timelinessFor(left);
    timelinessScore = t.score;
    timeliness[stationIndex()] = t.points;
    if (!DriveResult::stops.empty()) {
        DriveResult::stops.back().timeliness = t.points;
        DriveResult::stops.back().timeLeft = static_cast<int>(left);
        DriveResult::stops.back().timelinessGrade = t.score;
    }
}

// The door button and the time text are left out because stopRoutine switches them at moments of
// their own.
void CompletionManager::showDriveHud(bool on) {
    InputController* hud = Game::inputController;
    CabinManager* cab = Game::cabinManager;
    if (hud) show(hud->buttonRegion, on);
    if (cab) showOwner(cab->reverseB.get(), on);
    if (hud) showOwner(hud->CameraHUD.get(), on);
    if (hud) show(hud->TextMenu, on);
}

// A stop, as a straight sequence: station view, results, doors, departure.
Routine CompletionManager::stopRoutine() {
    stoppedOnce = true;
    CameraManager* cameras = Game::cameraManager;
    // Remembered so that the player's own view can be restored after the doors close.
    const int previousView = cameras ? cameras->camCount : 0;
    if (cameras) {
        cameras->camCount = 6;
        cameras->camRepos();
    }
    queue(5);
    // The grades pick the text: accuracy 1 to 3 gives messages 14 to 16, timeliness 1 to 5 gives
    // 17 to 21.
    queue(13 + accuracyScore);
    queue(16 + timelinessScore);
    showDriveHud(false);

    CabinManager* cab = Game::cabinManager;
    // At the last station the doors are not used and nobody boards; the messages get 7 s before
    // the drive ends.
    if (finalStation) {
        queue(22);
        if (Game::inputController) showOwner(Game::inputController->timeText.get(), false);
        if (cab) showOwner(cab->doorB.get(), false);
        co_await seconds(7);
        endGame(1);
        co_return;
    }

    if (cab) showOwner(cab->doorB.get(), true);
    co_await until([] { return doorState() != -1; });
    loadPeople = true;
    // Boarding lasts at least 8 s, even if the doors are closed sooner.
    co_await seconds(8);
    co_await until([] { return doorState() != 1; });
    if (Game::cabinManager) showOwner(Game::cabinManager->doorB.get(), false);
    loadPeople = false;
    // Longer than the 0.1 s at which the platform polls loadPeople, so the leftover figures can
    // vanish before the view changes.
    co_await seconds(1);

    if (Game::cameraManager) {
        Game::cameraManager->camCount = previousView;
        Game::cameraManager->camRepos();
    }
    if (Game::timingManager && Game::timingManager->timeLeft > 5) {
        StartCoroutine(TimeSpin());
        // Setting the flag after the start is sound: TimeSpin waits at least a second before it
        // clears it.
        timeSpinFlag = true;
    } else {
        clearForDeparture();
    }
    showDriveHud(true);
    co_await nextFrame();
}

void CompletionManager::clearForDeparture() {
    loadPeople = false;
    SignalManager* signals = Game::signalManager;
    // If the train overran the station signal, the counter has already moved on: signal 4 is then
    // reached as 5 - 1. If it stopped short, the counter still says 4.
    if (signals)
        signals->ChangeSignalState(signals->MissedStation ? signals->signalCounter - 1
                                                          : signals->signalCounter,
                                   SignalManager::green);
    if (Game::timingManager) Game::timingManager->initTime = static_cast<float>(Time::time);
    if (signals)
        Game::stationDistance =
            std::fabs(Game::markOf(Game::route, Game::spline, Game::stCount) - signals->trainPos);
    if (signals && !Game::freeRoamActive && !signals->MissedStation) {
        signals->signalDisplay(true);
        // Changed last, because the choice of signal above depends on it. It marks the stop as no
        // longer owed.
        signals->MissedStation = true;
    }
}

// Runs the spare time down at 2 s per tenth of a second, then lets the train go. From 45 s it
// takes 23 steps, about 2.3 s, and ends at -1, which is why timeLeft is set to 0 afterwards.
Routine CompletionManager::TimeSpin() {
    Text* text = Game::inputController ? Game::inputController->timeText.get() : nullptr;
    const Vector3 home = text ? text->gameObject()->transform.localPosition() : Vector3(0);
    if (text) text->gameObject()->transform.setLocalPosition({0, 1326, home.z});
    while (Game::timingManager && Game::timingManager->timeLeft > 0) {
        Game::timingManager->timeLeft -= 2;
        co_await seconds(0.1);
    }
    co_await seconds(1);
    if (Game::inputController && Game::inputController->timeText)
        Game::inputController->timeText->gameObject()->transform.setLocalPosition(home);
    timeSpinFlag = false;
    if (Game::timingManager) Game::timingManager->timeLeft = 0;
    clearForDeparture();
}

// State 1 is a completed drive, 3 a crash, and other values a failure. The outcome is stored
// before the scene is left, and successState is 1 only for a completed drive.
void CompletionManager::endGame(int state) {
    if (Game::inputController) show(Game::inputController->loadingMenu, true);
    MenuScript::menuEntry = 1;
    successState = state == 1 ? 1 : 0;
    DriveResult::finish(state == 1   ? DriveResult::Outcome::completed
                        : state == 3 ? DriveResult::Outcome::crashed
                                     : DriveResult::Outcome::failed);
    Log::info(std::string("drive ended: ") + DriveResult::outcomeName(DriveResult::result));
    // The bundles held for the drive are released by the downloader, which comes with the content.
    if (Game::inputController)
        Game::inputController->exitToMenu(-1);
    else
        SceneManager::LoadScene("MainMenu");
}

// Unlike Initialize, this also clears the grades and successState.
void CompletionManager::resetStatics() {
    accuracyScore = timelinessScore = successState = 0;
    std::fill(std::begin(timeliness), std::end(timeliness), 0);
    std::fill(std::begin(accuracy), std::end(accuracy), 0);
    stoppedOnce = loadPeople = timeSpinFlag = finalStation = false;
}

} // namespace velmora::game
