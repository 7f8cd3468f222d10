/*
 * Leads the drive from one line-side signal to the next. Initialize empties the tables and
 * openingShotSignal then fills them by name, picks the first signal and starts the aspect cycle,
 * so they must run in that order. From then on Update measures the gap to the signal in slot
 * signalCounter; passing it judges its aspect and moves the counter on. The cycle routine runs
 * alongside and shares CaughtInCaution with the passing code, which keeps the aspects still while
 * the train is between a caution signal and its intermediate.
 */
#include "game/route/SignalManager.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/control/InputController.h"
#include "game/control/ThrottleManager.h"
#include "game/drive/Game.h"
#include "game/drive/SplineWalker.h"
#include "game/drive/TrainManager.h"
#include "game/frontend/MenuScript.h"
#include "game/scoring/MessageSystem.h"
#include "game/scoring/PenaltyManager.h"
#include "game/scoring/TimingManager.h"
#include "game/services/Guard.h"
#include "game/world/CameraManager.h"
#include "game/world/SoundManager.h"

#include <string>

namespace velmora::game {
namespace {

void queue(int message) {
    if (Game::messageSystem) Game::messageSystem->messageQueue(message);
}

void penalty(int kind) {
    if (Game::penaltyManager) Game::penaltyManager->setPenalty(kind);
}

} // namespace

// Gathers no signals yet. The counter rests on slot 0, which is empty, so track() has nothing to
// measure until openingShotSignal picks a real slot.
void SignalManager::Initialize() {
    signallightColor[green] = greenColor;
    signallightColor[yellow] = yellowColor;
    signallightColor[red] = redColor;
    signalTextures[green] = greenTexture;
    signalTextures[yellow] = yellowTexture;
    signalTextures[red] = redTexture;
    signalCounter = 0;
    lastPassed_ = false;
    if (!signalDisp) signalDisp = GameObject::Find("SignalDisp");
    GameObject* lamp = GameObject::Find("SignalLight");
    signalLight = lamp ? lamp->GetComponent<Image>() : nullptr;
    routeSignal = {};
    interSignal.clear();
    cautionSignal.clear();
    TrainManager* trains = Game::trainManager;
    // Game::train indexes trainArrangement just below, so a number outside 1 to 12 is stopped
    // here.
    VELMORA_ASSERT(Game::train >= 1 && Game::train <= 12, "no train model " + std::to_string(Game::train));
    if (trains && trains->engineSplineWalker)
        trainPos =
            TrainManager::trainArrangement[Game::train][0] + trains->engineSplineWalker->InitialDistance;
}

void SignalManager::openingShotSignal() {
    signalDisplay(true);
    if (Game::timingManager) Game::timingManager->initTime = static_cast<float>(Time::time);
    // The table turns the starting station's slot into its first signal: slot 3 gives signal 7.
    signalCounter = initCounter[Game::stationSlot(startingStation)];
    // Night drives dim the signals' bodies; the lit lenses keep their glow.
    const Color tint = MenuScript::timeCount == 5 ? Color::bytes(100, 100, 100) : Color::white();
    const std::string prefix = Game::spline == 0 ? "SignalForward" : "SignalReverse";
    int missing = 0;
    for (int i = 1; i <= 18; ++i) {
        GameObject* g = GameObject::Find(prefix + std::to_string(i));
        Signal* s = g ? g->GetComponent<Signal>() : nullptr;
        // A signal that is not found leaves its slot empty and the loop goes on, so slot numbers
        // keep matching the numbers in the names.
        routeSignal[static_cast<size_t>(i)] = s;
        if (!s) {
            ++missing;
            continue;
        }
        if (auto* r = g->GetComponent<MeshRenderer>(); r && !r->materials.empty() && r->materials[0])
            r->materials[0]->color = tint;
        if (s->signalType == Signal::intermediate) interSignal.emplace_back(s);
        if (s->signalType == Signal::caution) cautionSignal.emplace_back(s);
    }
    if (missing > 0)
        Log::error("the route has " + std::to_string(missing) + " of its 18 " + prefix + " missing");
    if (Game::throttleManager) Game::throttleManager->appliedSpeed = 0;
    // The cycle takes its phase from interSignal[0], so it starts after the loop has filled the
    // lists.
    StartCoroutine(IntermediateSignalRefresh());
    ChangeSignalState(signalCounter, green);
    // The panel is already up and no stop is pending, so both flags start set: track() announces
    // nothing for the departure signal.
    ApproachingStation = true;
    MissedStation = true;
}

// The state is written even without a renderer or a second material, because judging reads
// currentState and not the texture.
void SignalManager::setAspect(Signal* s, state st) {
    if (!s) return;
    s->currentState = st;
    auto* r = s->gameObject()->GetComponent<MeshRenderer>();
    if (r && r->materials.size() >= 2 && r->materials[1] && signalTextures[st])
        r->materials[1]->mainTexture = signalTextures[st];
}

// Also shows the aspect on the HUD lamp, whichever slot is given, even one behind the train. Slot
// 0 passes the range check but is empty, so nothing changes.
void SignalManager::ChangeSignalState(int counter, state s) {
    if (Game::freeRoamActive) return;
    VELMORA_ASSERT(counter >= 0 && counter < static_cast<int>(routeSignal.size()),
                   "no signal slot " + std::to_string(counter));
    Signal* signal = routeSignal[static_cast<size_t>(counter)].get();
    if (!signal) return;
    setAspect(signal, s);
    HUDsignalChange(s);
}

void SignalManager::signalDisplay(bool on) {
    if (signalDisp) signalDisp->SetActive(on);
}

// Through lampHeight green sits at (135 - 67.13) * 40 / 135.7317, about 20, yellow at about -20
// and red at about 0.8. An aspect without a sprite keeps the previous one.
void SignalManager::HUDsignalChange(int aspect) {
    VELMORA_ASSERT(aspect >= 0 && aspect <= 2, "no aspect " + std::to_string(aspect));
    if (!signalLight) return;
    signalLight->gameObject()->transform.setLocalPosition({0, lampHeight(aspect), 0});
    signalLight->color = signallightColor[aspect];
    if (lampSprites[aspect]) signalLight->sprite = lampSprites[aspect];
}

void SignalManager::Update() {
    if (!Game::isRunning) return;
    guard(this, "Update", [&] {
        if (!Game::freeRoamActive) track();
        bufferCheck();
    });
}

void SignalManager::track() {
    VELMORA_ASSERT(signalCounter >= 0 && signalCounter < static_cast<int>(routeSignal.size()),
                   "no signal slot " + std::to_string(signalCounter));
    Signal* current = routeSignal[static_cast<size_t>(signalCounter)].get();
    if (current) {
        signalDistance = current->position - trainPos;
        if (signalDistance < 600) {
            // Acts when the train comes within 600 m with the panel still hidden; showing the
            // panel then ends the condition.
            if (signalDisp && !signalDisp->activeSelf() && !ApproachingStation) {
                if (current->signalType == Signal::station &&
                    signalCounter != initCounter[Game::stationSlot(startingStation)]) {
                    queue(4);
                    // A stop is now owed: while this stays false, passing the signal at red counts
                    // as a missed station.
                    MissedStation = false;
                    ApproachingStation = true;
                }
                signalDisplay(true);
                HUDsignalChange(current->currentState);
            }
            InputController* hud = Game::inputController;
            if (hud && hud->signalText)
                hud->signalText->text = std::to_string(static_cast<int>(signalDistance));
        }
        // True from just under a metre short of the signal, and also when a long frame carries the
        // train beyond it.
        if (signalDistance < 1 && !lastPassed_) passSignal(*current);
    }
    ThrottleManager* throttle = Game::throttleManager;
    if (ApproachingRedSignal && throttle && throttle->appliedSpeed < 0.1f) {
        queue(9);
        // Cleared as the wait is started, so a train standing for many frames does not start one
        // wait per frame.
        ApproachingRedSignal = false;
        StartCoroutine(StoppedAtRedLight());
    }
}

void SignalManager::passSignal(Signal& s) {
    switch (s.signalType) {
    case Signal::station:
        if (s.currentState == green) queue(3);
        if (s.currentState == red) {
            // "STATION MISSED" goes first: queued after it, the high-priority message would
            // sweep the broken signal's message off the queue before the player saw it.
            if (!MissedStation) {
                queue(8);
                if (Game::soundManager) Game::soundManager->playNotification(0);
            }
            queue(2);
            penalty(1);
            if (!MissedStation) {
                penalty(2);
                MissedStation = true;
            }
        }
        break;
    case Signal::intermediate:
        if (s.currentState == green) queue(3);
        if (s.currentState == red) {
            queue(2);
            penalty(1);
        }
        // The pair is behind the train: the cycle may change aspects again, and no stop is
        // expected even if the train ran through red.
        CaughtInCaution = false;
        ApproachingRedSignal = false;
        break;
    case Signal::caution:
        if (s.currentState == green) queue(3);
        if (s.currentState == yellow) {
            queue(1);
            ApproachingRedSignal = true;
        }
        // Set at green too, so the cycle cannot turn the intermediate signal red after the train
        // was shown a clear caution signal.
        CaughtInCaution = true;
        break;
    }
    signalDisplay(false);
    if (signalCounter <= 15) {
        ++signalCounter;
        ApproachingStation = false;
    } else {
        // The counter stops here: this signal stays the current one, judged once.
        lastPassed_ = true;
    }
    if (Game::cameraManager) Game::cameraManager->signalCamFlag = true;
}

// With w = 24 and more than a second left, the leg gains 24 s and green comes after 2 + 24 = 26 s;
// otherwise the leg gains nothing and green comes after 24 s.
Routine SignalManager::StoppedAtRedLight() {
    const int w = Random::Range(20, 30);
    TimingManager* timing = Game::timingManager;
    if (timing && timing->timeLeft > 1) {
        // The wait is added to the leg's allowance, shown for a moment under the leg's time.
        Text* shown = Game::inputController ? Game::inputController->adTimeText.get() : nullptr;
        if (shown) {
            shown->text = std::to_string(w);
            shown->gameObject()->SetActive(true);
        }
        co_await seconds(2);
        if (Game::timingManager)
            Game::timingManager->travelTime[Game::route][Game::spline][Game::stCount] += float(w);
        if (shown) shown->gameObject()->SetActive(false);
    }
    co_await seconds(w);
    ChangeSignalState(signalCounter, green);
    co_await nextFrame();
}

// Each pass of the cycle ends by starting a fresh copy of itself.
void SignalManager::restartCycle() {
    StartCoroutine(IntermediateSignalRefresh());
}

Routine SignalManager::IntermediateSignalRefresh() {
    const auto all = [&](state inter, state caution) {
        for (const Ref<Signal>& s : interSignal)
            setAspect(s.get(), inter);
        for (const Ref<Signal>& s : cautionSignal)
            setAspect(s.get(), caution);
    };
    // The first intermediate signal stands for the phase of the whole line.
    const bool firstClear = !interSignal.empty() && interSignal[0] && interSignal[0]->currentState == green;
    if (withinHighSpeedZone) {
        if (!firstClear) all(green, green);
        // Leaving the zone does not resume the changes by itself: the hold lasts until the train
        // passes an intermediate signal.
        CaughtInCaution = true;
        co_await seconds(1);
        restartCycle();
        co_return;
    }
    // Tested before the aspects change, so a hold that begins during the long wait below still
    // takes effect in time.
    if (CaughtInCaution) {
        co_await seconds(1);
        restartCycle();
        co_return;
    }
    if (!firstClear)
        all(green, green);
    else
        all(red, yellow);
    // setAspect leaves the HUD alone, so the new aspect of a caution signal being approached is
    // copied to the lamp here.
    Signal* current = routeSignal[static_cast<size_t>(signalCounter)].get();
    if (current && current->signalType == Signal::caution) HUDsignalChange(current->currentState);
    // The line holds its aspects for 20-29 s, counted down in tenths.
    const int tenths = Random::Range(20, 30) * 10;
    for (int i = 0; i < tenths; ++i)
        co_await seconds(0.1);
    co_await seconds(1);
    restartCycle();
}

// On route 1 forward, a 120 m train reversing with its front at 122 has its tail at 2, below the
// limit of 3, and crashes. Once neither test holds, stopTrain is cleared and a later hit counts
// anew.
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

// Called again in each frame the train stays past the limit; stopTrain lets only the first call
// play a sound and queue messages.
void SignalManager::crash() {
    if (stopTrain) return;
    ThrottleManager* throttle = Game::throttleManager;
    SoundManager* sound = Game::soundManager;
    if (throttle && throttle->appliedSpeed > 20) {
        if (sound) SoundManager::play(sound->crash.get());
        queue(13);
        queue(11);
    } else if (sound) {
        SoundManager::play(sound->crashSmall.get());
    }
    stopTrain = true;
    if (throttle) throttle->trainSpeed = 0;
}

} // namespace velmora::game
