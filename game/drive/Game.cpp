/*
 * Runs a drive from the loaded scene to its last stop. Start finds the managers and launches
 * startGame, which settles stations and spline, initialises the managers over several frames and
 * hands over to OpeningSequence. That one waits for the doors and then sets isRunning and
 * initialized, which open Update and forward. Each frame Update measures the train's front against
 * the mark of stCount, the next station in the direction of travel, and forward turns those
 * distances into a stop, a skipped station or the end. Whatever changes stCount must also move the
 * stopper.
 */
#include "game/drive/Game.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/DeviceServices.h"
#include "engine/render/Camera.h"
#include "engine/spline/Spline.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/content/ResourcesManager.h"
#include "game/control/CabinManager.h"
#include "game/control/InputController.h"
#include "game/control/SpeedManager.h"
#include "game/control/ThrottleManager.h"
#include "game/drive/DriveResult.h"
#include "game/drive/LevelManagement.h"
#include "game/drive/SplineWalker.h"
#include "game/drive/TrainManager.h"
#include "game/frontend/MenuScript.h"
#include "game/frontend/PrefKey.h"
#include "game/frontend/SelectLanguage.h"
#include "game/route/BoundsManager.h"
#include "game/route/DoorsOpen.h"
#include "game/route/SignalManager.h"
#include "game/route/StationScript.h"
#include "game/scoring/CompletionManager.h"
#include "game/scoring/MessageSystem.h"
#include "game/scoring/PenaltyManager.h"
#include "game/scoring/TimingManager.h"
#include "game/services/AnalyticsService.h"
#include "game/services/Guard.h"
#include "game/services/PluginManager.h"
#include "game/world/AITrainManager.h"
#include "game/world/CalculateFrameRate.h"
#include "game/world/CameraManager.h"
#include "game/world/SoundManager.h"
#include "game/world/WeatherManager.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace velmora::game {
namespace {

// A manager the start sequence cannot do without; a missing one ends the sequence.
template <class T> T& need(const Ref<T>& r, const char* what) {
    if (!r) throw std::runtime_error(std::string("drive manager missing: ") + what);
    return *r;
}

void setActive(GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

} // namespace

// Route and direction index the table directly, hence the assertion; the station goes through
// stationSlot, which turns a number that is not on the route into the empty station 0.
float Game::markOf(int route, int dir, int station) {
    VELMORA_ASSERT(route >= 0 && route <= 3 && dir >= 0 && dir <= 1, "no route " + std::to_string(route));
    return stationPos[route][dir][stationSlot(station)];
}

// ------------------------------------------------------------------ start-up

void Game::Start() {
    // The lookups of the scene's fixed objects lie outside the handler: without them no drive.
    GameObject* group = GameObject::Find("Main Spline Group");
    auto* splines = group ? group->GetComponent<SplineGroup>() : nullptr;
    if (!splines) throw std::runtime_error("no spline group on \"Main Spline Group\"");
    if (splines->splines.empty()) splines->CollectChildren();
    allSplines[0] = splines->get(0);
    allSplines[1] = splines->get(1);
    scriptObject = GameObject::Find("ScriptObject");
    soundObject = GameObject::Find("SoundObject");
    // A missing SoundObject is not refused here; it leaves soundManager null, and startGame stops
    // when it asks for it.
    if (!scriptObject) throw std::runtime_error("no \"ScriptObject\"");

    guard(this, "Start", [&] {
        PluginManager::connectEngineReporter();
        GameObject& s = *scriptObject;
        // A component that is not there leaves a null reference; the start sequence reports it by
        // name when it reaches that manager.
        resourceManager = s.GetComponent<ResourcesManager>();
        cameraManager = s.GetComponent<CameraManager>();
        weatherManager = s.GetComponent<WeatherManager>();
        inputController = s.GetComponent<InputController>();
        trainManager = s.GetComponent<TrainManager>();
        throttleManager = s.GetComponent<ThrottleManager>();
        speedManager = s.GetComponent<SpeedManager>();
        messageSystem = s.GetComponent<MessageSystem>();
        boundsManager = s.GetComponent<BoundsManager>();
        completionManager = s.GetComponent<CompletionManager>();
        penaltyManager = s.GetComponent<PenaltyManager>();
        signalManager = s.GetComponent<SignalManager>();
        aiTrainManager = s.GetComponent<AITrainManager>();
        timingManager = s.GetComponent<TimingManager>();
        cabinManager = s.GetComponent<CabinManager>();
        selectLanguage = s.GetComponent<SelectLanguage>();
        soundManager = soundObject ? soundObject->GetComponent<SoundManager>() : nullptr;

        MenuScript::menuEntry = 0;
        Time::timeScale = 1;
        Application::targetFrameRate = 30;
        // Must be set before startGame is launched, since stationInit reads it to extend the
        // drive.
        freeRoamActive = MenuScript::gameType == 2 && MenuScript::roamCount == 1;
        // isRunning gates all of Update and initialized gates forward; both stay false until the
        // opening sequence has ended.
        isRunning = false;
        initialized = false;
        // Update starts the blinking only when it finds this false, so a drive that begins between
        // 15 and 300 m from its mark does not blink until it has once been outside that range.
        blinkFlag = true;
        DriveResult::begin();
        StartCoroutine(startGame(MenuScript::gameType));
    });
}

// ------------------------------------------------------------------ start sequence
// No handler of its own: an exception ends it and the loading overlay stays up.

Routine Game::startGame(int type) {
    if (type == 1)
        AnalyticsService::DoubleParameter("Game_Status", "Career Mode", "Game Start");
    else
        AnalyticsService::DoubleParameter("Game_Status", "Quick Mode", "Game_Start");
    AnalyticsService::DoubleParameter("Connectivity", "Game_Inside",
                                      DeviceServices::internetReachability() != 0 ? "Connect" : "DisConnect");
    need(resourceManager, "ResourcesManager").Initialize();
    co_await nextFrame();

    need(selectLanguage, "SelectLanguage").Initialize();
    optionInit();
    // The order matters: stationInit sets tier, scenario, route and stCount, splineInit uses the
    // first two, stopperInit needs the route, the spline and stCount, and noteSetup copies the
    // result.
    stationInit(type);
    splineInit(type);
    stopperInit(type);
    DriveResult::noteSetup();
    co_await nextFrame();

    WeatherManager& weather = need(weatherManager, "WeatherManager");
    weather.Initialize();
    weather.weatherInit(type);
    weather.timeInit(type);
    need(throttleManager, "ThrottleManager").Initialize();
    co_await nextFrame();

    need(speedManager, "SpeedManager").Initialize();
    co_await nextFrame();

    BoundsManager& bounds = need(boundsManager, "BoundsManager");
    // Runs as a coroutine of the BoundsManager and is not awaited, so the sequence goes on beside
    // it.
    bounds.StartCoroutine(bounds.Initialize());
    need(completionManager, "CompletionManager").Initialize();
    need(penaltyManager, "PenaltyManager").Initialize();

    // The trains may take any number of frames to arrive. The reference is tested again on each
    // pass because the manager could be gone after a wait.
    while (!resourceManager || !resourceManager->trainsFetched)
        co_await nextFrame();

    TrainManager& trains = need(trainManager, "TrainManager");
    // TrainManager gets its splines, model and direction before Initialize, as do the camera and
    // signal managers below with their own inputs.
    trains.route[0] = allSplines[0];
    trains.route[1] = allSplines[1];
    trains.train = train;
    trains.spline = spline;
    trains.Initialize();
    need(soundManager, "SoundManager").Initialize();
    CameraManager& cameras = need(cameraManager, "CameraManager");
    cameras.train = train;
    cameras.spline = spline;
    cameras.Initialize();
    SignalManager& signals = need(signalManager, "SignalManager");
    signals.startingStation = startingStation;
    signals.endingStation = endingStation;
    signals.Initialize();
    need(aiTrainManager, "AITrainManager").Initialize();
    need(timingManager, "TimingManager").initialized = true;
    need(cabinManager, "CabinManager").Initialize();
    MessageSystem& messages = need(messageSystem, "MessageSystem");
    messages.StartCoroutine(messages.Initialize());
    InputController& hud = need(inputController, "InputController");
    hud.Initialize();

    // The opening sequence switches HUD parts on and off, so it waits until InputController
    // reports itself ready, which need not be in the frame of the call.
    while (!inputController || !inputController->initialized)
        co_await nextFrame();
    StartCoroutine(OpeningSequence());
}

void Game::optionInit() {
    hint = prefs::hint.getInt();
    autohide = prefs::autohide.getInt();
    tutorial = prefs::tutorial.getInt();
    unit = prefs::unit.getInt();
    braking = prefs::braking.getInt();
    // Unit 0 means mph and any other value km/h, the same test DriveResult uses for its samples. A
    // label missing from the scene is passed over.
    for (const char* label : {"unit1", "unit4"})
        if (GameObject* g = GameObject::Find(label))
            if (auto* t = g->GetComponent<Text>()) t->text = unit != 0 ? "KMPH" : "MPH";
}

void Game::stationInit(int type) {
    if (type == 1) {
        // The choice comes from the menu or the command line: refused here, before any table
        // is read with it.
        if (LevelManagement::tier < 0 || LevelManagement::tier > 2 || LevelManagement::scenario < 0 ||
            LevelManagement::scenario > 14)
            throw std::runtime_error("no career scenario " + std::to_string(LevelManagement::tier + 1) + ":" +
                                     std::to_string(LevelManagement::scenario + 1));
        tier = LevelManagement::tier;
        scenario = LevelManagement::scenario;
        startingStation = LevelManagement::from[tier][scenario];
        endingStation = LevelManagement::to[tier][scenario];
        train = LevelManagement::train[tier][scenario];
    } else {
        startingStation = MenuScript::fromCount;
        endingStation = MenuScript::toCount;
        train = MenuScript::trainCount;
    }
    // Update indexes trainArrangement with this number, so a bad model is refused before the drive
    // is built.
    if (train < 1 || train > 12) throw std::runtime_error("no train model " + std::to_string(train));
    // Counts the legs as chosen, before free roam extends the drive; turning the numbers would not
    // change it: 5 to 2 and 2 to 5 both give 3.
    totalStation = std::abs(startingStation - endingStation);
    origSS = startingStation;
    origES = endingStation;
    // Against the first spline's numbering: the drive runs on direction 1, numbered its way.
    if (endingStation < startingStation) {
        // Mirrors the six stations, so 5 to 2 becomes 2 to 5. From here on station numbers rise
        // along the drive, which lets forward step stCount up whichever way the train runs.
        startingStation = 7 - startingStation;
        endingStation = 7 - endingStation;
    }
    route = MenuScript::loadedScene;
    // stCount is the station to stop at next, stCamCount the one the train stands at or last
    // passed; it trails by one until the final stop, where both reach endingStation.
    stCount = startingStation + 1;
    stCamCount = startingStation;
    StationScript::checkPeopleCall = true;
    if (freeRoamActive) endingStation = 6;
    for (int station : {startingStation, stCount, endingStation})
        if (stationSlot(station) != station) {
            // One such number is enough for the log, and the drive still goes on, with markOf
            // reading slot 0 for it.
            Log::error("station " + std::to_string(station) + " of a drive from " + std::to_string(origSS) +
                       " to " + std::to_string(origES) +
                       " is not on the route: it reads as the empty station 0");
            break;
        }
}

void Game::splineInit(int type) {
    // Outside career the direction comes from the menu's own numbers, because stationInit has
    // already turned startingStation and endingStation to rise: 2 to 4 gives spline 0, 4 to 2
    // gives spline 1.
    if (type == 1)
        spline = LevelManagement::spline[tier][scenario];
    else
        spline = MenuScript::fromCount >= MenuScript::toCount ? 1 : 0;
    guard(this, "splineInit", [&] {
        // Route 3's two tracks cross: only the travelled spline may stay live.
        if (MenuScript::loadedScene == 3)
            if (Spline* other = allSplines[spline == 0 ? 1 : 0]) other->setEnabled(false);
    });
}

void Game::stopperInit(int /*t*/) {
    guard(this, "stopperInit", [&] {
        stopper = GameObject::Find("Stopper");
        // Without a stopper in the scene stopperWalker_ is not set here, and moveStopper does
        // nothing while it is null.
        if (!stopper) return;
        SplineWalker* w = stopper->GetComponent<SplineWalker>();
        if (!w) w = stopper->AddComponent<SplineWalker>();
        w->Spline = allSplines[spline];
        // The walker starts at the mark of the first stop; later moves change only mDistance.
        w->InitialDistance = markOf(route, spline, stCount);
        w->mDistance = w->InitialDistance;
        stopperWalker_ = w;
    });
}

// Call it after each change of stCount, or the stopper stays at the mark already left behind.
void Game::moveStopper() {
    if (stopperWalker_) stopperWalker_->mDistance = markOf(route, spline, stCount);
}

// ------------------------------------------------------------------ opening sequence

Routine Game::OpeningSequence() {
    CameraManager& cameras = need(cameraManager, "CameraManager");
    InputController& hud = need(inputController, "InputController");
    CabinManager& cab = need(cabinManager, "CabinManager");
    DoorsOpen& doors = need(need(trainManager, "TrainManager").doorsOpen, "DoorsOpen");
    CompletionManager& completion = need(completionManager, "CompletionManager");

    cameras.setStationCam();
    // Only for the values 1 and 2 does this step take the loading overlay away and switch the main
    // camera's listener on; for others it leaves both as they are.
    if (getTier() == 1 || getTier() == 2) {
        setActive(hud.loadingMenu, false);
        if (cameras.mainCamera)
            if (auto* listener = cameras.mainCamera->GetComponent<AudioListener>())
                listener->setEnabled(true);
    }
    // The first wait below ends when doorState leaves -1, so it has to be set before the button
    // can be pressed.
    doors.doorState = -1;
    cab.doorFunction();
    if (cab.doorB) cab.doorB->interactable = true;

    // The doors open and close at the player's command; passengers walk while they are open.
    co_await until(
        [] { return !trainManager || !trainManager->doorsOpen || trainManager->doorsOpen->doorState != -1; });
    // Boarding stays on for at least three seconds and then until doorState is no longer 1. Both
    // waits also end if the train manager or its doors disappear, so the sequence cannot hang on
    // them.
    completion.loadPeople = true;
    co_await seconds(3);
    co_await until(
        [] { return !trainManager || !trainManager->doorsOpen || trainManager->doorsOpen->doorState != 1; });
    completion.loadPeople = false;
    co_await seconds(3);

    if (cab.doorB) setActive(cab.doorB->gameObject(), false);
    if (hud.CameraHUD) setActive(hud.CameraHUD->gameObject(), true);
    setActive(hud.TextMenu, true);
    setActive(hud.buttonRegion, true);
    if (cab.reverseB) setActive(cab.reverseB->gameObject(), true);
    if (hud.nextLimitText && speedManager) hud.nextLimitText->text = std::to_string(speedManager->nextlimit);
    // camRepos takes no argument, so the view saved from the last drive is put in camCount first.
    cameras.camCount = prefs::lastUsedCam.getInt();
    cameras.camRepos();
    need(signalManager, "SignalManager").openingShotSignal();
    // Nothing suspends between this and initialized, so the first Update that runs finds both
    // flags set.
    isRunning = true;
    frInit();
    if (freeRoamActive) hud.setFreeRoamActive();
    initialized = true;
    co_await nextFrame();
}

// ------------------------------------------------------------------ each frame

void Game::Update() {
    if (!isRunning) return;
    guard(this, "Update", [&] {
        InputController& hud = need(inputController, "InputController");
        if (completionManager && completionManager->timeSpinFlag && hud.timeText && timingManager)
            hud.timeText->text = std::to_string(static_cast<int>(timingManager->timeLeft));

        TrainManager& trains = need(trainManager, "TrainManager");
        SignalManager& signals = need(signalManager, "SignalManager");
        VELMORA_ASSERT(train >= 1 && train <= 12, "no train model " + std::to_string(train));
        // The walker gives the engine's distance along the spline; the model's first arrangement
        // value shifts it to the train's front. Without a walker the last position stays.
        if (trains.engineSplineWalker)
            signals.trainPos = trains.trainArrangement[train][0] + trains.engineSplineWalker->mDistance;
        float mark = markOf(route, spline, stCount);
        // Falls below 100 once the front is more than 300 m past the mark: with the mark at 1000,
        // a front at 1301 gives 99. stationDistance has no sign, so 10 m short and 10 m past both
        // read 10.
        limitDistance = mark + 400 - signals.trainPos;
        stationDistance = std::fabs(mark - signals.trainPos);
        if (hud.distanceText) hud.distanceText->text = std::to_string(static_cast<int>(stationDistance));
        if (throttleManager)
            DriveResult::noteRunning(Time::time, signals.trainPos, throttleManager->speed,
                                     throttleManager->limit);

        if (stationDistance > 15 && stationDistance < 300) {
            // The flag makes one chain start on entering the range; clearing it outside the range
            // is what ends that chain.
            if (!blinkFlag) {
                blinkFlag = true;
                StartCoroutine(blink(hud.distanceLabelPack));
            }
        } else {
            blinkFlag = false;
        }

        if (hud.distanceText) {
            // Only yellow and green are exchanged, so a text given another colour elsewhere keeps
            // it.
            Color& c = hud.distanceText->color;
            if (stationDistance < 15 && c == yellow)
                c = green;
            else if (stationDistance >= 15 && c == green)
                c = yellow;
        }

        if (cabinManager && throttleManager) {
            // The two ranges leave a gap: at an applied speed of 5 neither button is enabled.
            cabinManager->revButtonInteractable(throttleManager->appliedSpeed < 0.1f);
            cabinManager->brakeButtonInteractable(throttleManager->appliedSpeed > 10);
        }
        // Comes last because it decides on the two distances measured above.
        forward();
    });
}

void Game::forward() {
    if (!initialized) return;
    guard(this, "forward", [&] {
        ThrottleManager& throttle = need(throttleManager, "ThrottleManager");
        CompletionManager& completion = need(completionManager, "CompletionManager");
        // A stop counts up to 15 m on either side of the mark, at the speed the throttle model
        // treats as rest. It is counted once: afterwards either stCount points at the next mark or
        // initialized is false.
        if (stationDistance > 0 && stationDistance <= 15 && throttle.appliedSpeed < 0.01f) {
            throttle.appliedSpeed = 0;
            throttle.inputFlag = false;
            stCamCount += 1;
            // Both checks run before stCount moves on, while it still names the station stopped
            // at.
            completion.accuracyCheck();
            completion.timeliCheck();
            // On a drive from 2 to 5 stCount starts at 3; the stops at 3 and 4 move it to 4 and 5,
            // and the stop at 5 sets finalStation.
            if (stCount < endingStation) {
                stCount += 1;
                moveStopper();
            } else if (stCount == endingStation) {
                completion.finalStation = true;
                // Ends the stop logic only: isRunning stays true, so Update goes on measuring and
                // recording.
                initialized = false;
            }
            // Started last, so the routine begins with finalStation and the station counters
            // already settled.
            StartCoroutine(completion.stopRoutine());
        }
        // A stop in this same frame cannot fall in here: within 15 m of the mark limitDistance,
        // still the value for that mark, is at least 385.
        if (limitDistance < 100) {
            if (!freeRoamActive) {
                need(messageSystem, "MessageSystem").messageQueue(11);
                // Halts the whole of Update, with its measuring and recording, not just forward.
                isRunning = false;
            } else if (stCount != 6) {
                // A station passed without stopping is skipped.
                stCount += 1;
                stCamCount += 1;
                moveStopper();
            }
        }
    });
}

// One round hides the object for 0.4 s and shows it for 0.5 s, then starts the next. The flag is
// read only between rounds, so a chain ends with the object visible. The reference is tested again
// after the wait because the object may have been destroyed.
Routine Game::blink(Ref<GameObject> g) {
    if (!blinkFlag || !g) co_return;
    g->SetActive(false);
    co_await seconds(0.4);
    if (g) g->SetActive(true);
    co_await seconds(0.5);
    StartCoroutine(blink(g));
}

// Ignores blinkFlag and ends by itself with the object visible: a count of 3 takes about 2.7 s,
// and 0 does nothing.
Routine Game::blink(Ref<GameObject> g, int count) {
    for (int i = 0; i < count && g; ++i) {
        g->SetActive(false);
        co_await seconds(0.4);
        if (g) g->SetActive(true);
        co_await seconds(0.5);
    }
}

// The career tier counts from 0, so tier 0 gives 1; other modes return the menu's routeCount as it
// is.
int Game::getTier() {
    return MenuScript::gameType == 1 ? LevelManagement::tier + 1 : MenuScript::routeCount;
}

// ------------------------------------------------------------------ frame-rate check

void Game::frInit() {
    // frameRateCheck sets graphicDefault when it lowers the detail, so the check does not run
    // again after that.
    if (prefs::graphicDefault.getInt() != 0 || !scriptObject) return;
    auto* sampler = scriptObject->GetComponent<CalculateFrameRate>();
    if (!sampler) sampler = scriptObject->AddComponent<CalculateFrameRate>();
    sampler->running = true;
    StartCoroutine(frameRateCheck());
}

Routine Game::frameRateCheck() {
    co_await seconds(20);
    // The average is in seconds per frame: 0.05 gives 20 frames a second and lowers the detail,
    // 0.04 gives 25 and changes nothing. On this early return graphicDefault stays 0, so a later
    // drive checks again.
    if (1.0f / CalculateFrameRate::average >= 24) co_return;
    prefs::graphics.setInt(1);
    prefs::graphicDefault.setInt(1);
    // Besides the stored setting, routes 1 and 3 are lightened at once in the running scene, by a
    // nearer far plane or by removing the detailed scenery.
    if (route == 1 && cameraManager && cameraManager->mainCamera)
        cameraManager->mainCamera->farClipPlane = 300;
    if (route == 3)
        if (GameObject* high = GameObject::Find("High Detail(Clone)")) Destroy(high);
    PluginManager::showMessage("GRAPHIC SETTING CHANGED",
                               "Your level of detail was reduced. Change it in Advanced Options menu.");
    // Looked up afresh, since the objects may have gone during the twenty seconds.
    if (scriptObject)
        if (auto* sampler = scriptObject->GetComponent<CalculateFrameRate>()) Destroy(sampler);
}

} // namespace velmora::game
