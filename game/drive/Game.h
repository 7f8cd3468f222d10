#pragma once
// The hub of a drive. At creation it finds every drive manager on "ScriptObject" (the sound
// manager on "SoundObject") and keeps them in the registry below, through which every manager
// reaches every other; it runs the start sequence and the opening sequence; each frame of a
// running drive it computes the train's front, the distance to the stopping mark and its
// read-out, detects a completed stop and advances the target station.
//
// The registry and the drive state are statics: they outlive the game scene, so the menu's
// debriefing can read the last drive (references to managers then test false).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "game/drive/DriveOrder.h"

namespace velmora {
class Spline;
}

namespace velmora::game {

class ResourcesManager;
class CameraManager;
class WeatherManager;
class InputController;
class TrainManager;
class ThrottleManager;
class SpeedManager;
class MessageSystem;
class BoundsManager;
class CompletionManager;
class PenaltyManager;
class SignalManager;
class AITrainManager;
class TimingManager;
class CabinManager;
class SoundManager;
class SelectLanguage;
class SplineWalker;

// Stopping marks in metres along the spline, by [route][direction][station]; route 0 and
// station 0 are empty.
// clang-format off
inline constexpr float stationPosTable[4][2][7] = {
    {{0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}},
    //   -   st1   st2     st3   st4   st5    st6
    {{0, 150, 2314,   4951, 7078, 9696,  12827},   // route 1, direction 0
     {0, 200, 3294,   5901, 8056, 10674, 12848}},  // route 1, direction 1
    {{0, 204, 1576.9f, 5514, 7492, 9297,  11878},  // route 2, direction 0
     {0, 260, 2900,   4647, 6679, 10617, 11924}},  // route 2, direction 1
    {{0, 150, 2244,   4934, 7085, 9688,  12761},   // route 3, direction 0
     {0, 250, 3300,   5906, 8056, 10737, 12800}},  // route 3, direction 1
};
// clang-format on

class Game : public Component {
  public:
    // ---- manager registry
    static inline Ref<ResourcesManager> resourceManager;
    static inline Ref<CameraManager> cameraManager;
    static inline Ref<WeatherManager> weatherManager;
    static inline Ref<InputController> inputController;
    static inline Ref<TrainManager> trainManager;
    static inline Ref<ThrottleManager> throttleManager;
    static inline Ref<SpeedManager> speedManager;
    static inline Ref<MessageSystem> messageSystem;
    static inline Ref<BoundsManager> boundsManager;
    static inline Ref<CompletionManager> completionManager;
    static inline Ref<PenaltyManager> penaltyManager;
    static inline Ref<SignalManager> signalManager;
    static inline Ref<AITrainManager> aiTrainManager;
    static inline Ref<TimingManager> timingManager;
    static inline Ref<CabinManager> cabinManager;
    static inline Ref<SoundManager> soundManager;
    static inline Ref<SelectLanguage> selectLanguage;
    static inline Ref<GameObject> scriptObject, soundObject;

    // ---- drive state
    static inline int hint = 0;               // 1: advisory HUD messages shown
    static inline int autohide = 0;           // 1: the HUD side bar hides itself
    static inline int tutorial = 0;           // 1: help messages this drive
    static inline int unit = 0;               // 1: km/h, 0: mph
    static inline int braking = 0;            // 1: simple braking, 0: separate brake lever
    static inline int route = 0;              // 1-3
    static inline int spline = 0;             // direction: 0 along the first spline, 1 along the second
    static inline int stCount = 0;            // station whose mark is the current target
    static inline int stCamCount = 0;         // station of the last stop (starts at the first station)
    static inline int train = 0;              // model 1-12
    static inline int startingStation = 0;    // in the direction of travel
    static inline int endingStation = 0;      // in the direction of travel; 6 in free roam
    static inline int totalStation = 0;       // number of legs
    static inline int tier = 0;               // career tier 0-2
    static inline int scenario = 0;           // career scenario 0-14
    static inline int origSS = 0, origES = 0; // first and last station as chosen
    static inline float stationDistance = 0;  // |current mark - train front|
    static inline float limitDistance = 0;    // current mark + 400 - train front
    static inline bool freeRoamActive = false;
    static inline bool isRunning = false;   // the drive runs
    static inline bool initialized = false; // stop detection armed
    static constexpr const float (&stationPos)[4][2][7] = stationPosTable;

    // ---- instance
    Ref<velmora::Spline> allSplines[2];            // "Main Spline Group" splines: [direction]
    Ref<GameObject> stopper;                       // "Stopper", kept on the current stopping mark
    bool blinkFlag = true;                         // latch of the distance-label blinking
    Color yellow = Color::bytes(255, 207, 0, 255); // read-out far from the mark
    Color green = Color::bytes(134, 255, 0, 255);  // read-out within 15 m

    // ---- engine callbacks
    void Start() override; // the start-up
    void Update() override;
    int executionOrder() const override { return DriveOrder::hub; }

    // ---- the start sequence and its steps
    Routine startGame(int type);
    void optionInit();
    void stationInit(int type);
    void splineInit(int type);
    void stopperInit(int t);
    Routine OpeningSequence();

    // ---- running drive
    void forward();
    Routine blink(Ref<GameObject> g);
    Routine blink(Ref<GameObject> g, int count);
    // The route as the menu chose it: career tier + 1, else the quick-mode route.
    static int getTier();
    // A station's place in the station tables: numbers outside 0-6 (a bad choice from the menu
    // or the command line, logged when the drive starts) read the empty station 0.
    static int stationSlot(int station) { return station >= 0 && station <= 6 ? station : 0; }
    // The stopping mark of `station` on `route` (0-3) in direction `dir` (0-1).
    static float markOf(int route, int dir, int station);

    // ---- frame-rate check
    void frInit();
    Routine frameRateCheck();

    static void resetStatics() {
        resourceManager = nullptr;
        cameraManager = nullptr;
        weatherManager = nullptr;
        inputController = nullptr;
        trainManager = nullptr;
        throttleManager = nullptr;
        speedManager = nullptr;
        messageSystem = nullptr;
        boundsManager = nullptr;
        completionManager = nullptr;
        penaltyManager = nullptr;
        signalManager = nullptr;
        aiTrainManager = nullptr;
        timingManager = nullptr;
        cabinManager = nullptr;
        soundManager = nullptr;
        selectLanguage = nullptr;
        scriptObject = soundObject = nullptr;
        hint = autohide = tutorial = unit = braking = 0;
        route = spline = stCount = stCamCount = train = 0;
        startingStation = endingStation = totalStation = tier = scenario = origSS = origES = 0;
        stationDistance = limitDistance = 0;
        freeRoamActive = isRunning = initialized = false;
    }

  private:
    Ref<SplineWalker> stopperWalker_;
    void moveStopper();

  private:
    static inline const bool staticsRegistered_ =
        Statics::registerReset(StaticsKind::Level, "Game", &Game::resetStatics);
};

} // namespace velmora::game
