/*
 * Builds AI trains one at a time, each time the static waitFlag asks for a check. Update takes the
 * flag down, reads the player's front and calls spawn, which chooses a spline, draws a model,
 * places the cars and then adds doors and sound. The steps hand their results on through members
 * such as dSpline, trainIndex and dtrain, so their order matters. The flag goes up again when
 * tier3Wait ends or when AITrainRunning removes a train on route 1 or 2.
 */
#include "game/world/AITrainManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/spline/Spline.h"
#include "game/content/ResourcesManager.h"
#include "game/drive/Game.h"
#include "game/drive/SplineWalker.h"
#include "game/drive/TrainManager.h"
#include "game/route/DoorsOpen.h"
#include "game/route/SignalManager.h"
#include "game/services/Guard.h"
#include "game/world/AITrainRunning.h"
#include "game/world/DummySoundManager.h"
#include "game/world/DummyTrainWalker.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

namespace velmora::game {
namespace {

GameObject* childOf(GameObject& parent, const char* name) {
    Transform* t = parent.transform.Find(name);
    return t ? t->gameObject() : nullptr;
}

// For cars a train can't do without: the exception ends the set-up and reaches the guard around
// spawn, so doorInit and soundInit are not run. Optional parts use childOf and a null test
// instead.
GameObject& needChild(GameObject& parent, const char* name, int model) {
    GameObject* g = childOf(parent, name);
    if (!g) throw std::runtime_error("AI train " + std::to_string(model) + " has no \"" + name + "\"");
    return *g;
}

// Cars whose second car has a length of its own in the arrangement table.
bool hasSecondCarLength(int t) {
    return t == 1 || t == 2 || t == 3 || t == 8 || t == 12;
}

// `model` indexes the list unchecked, so callers keep to model numbers. Without a resource manager
// every model counts as not loaded.
bool loaded(int model) {
    return Game::resourceManager && Game::resourceManager->trains[model];
}

// A pack counts as present when every one of its models is loaded.
bool packPresent(int first, int last) {
    for (int m = first; m <= last; ++m)
        if (!loaded(m)) return false;
    return true;
}

} // namespace

void AITrainManager::Initialize() {
    guard(this, "Initialize", [&] {
        count = 0;
        for (auto& m : dMidCar)
            m = nullptr;
        dummy = nullptr;
        // A missing object and an object without a SplineGroup both leave dummy null; Update then
        // uses up its check and no train comes.
        if (GameObject* g = GameObject::Find("AI Spline Group")) {
            auto* group = g->GetComponent<SplineGroup>();
            if (group && group->splines.empty()) group->CollectChildren();
            dummy = group;
        }
        if (!dummy) Log::info("no \"AI Spline Group\": no other trains this drive");
        waitFlag = true;
        initialized = true;
    });
}

float AITrainManager::playerFront() {
    if (Game::isRunning && Game::signalManager) return Game::signalManager->trainPos;
    // Before the drive runs, the front is worked out from the first car's walker plus the model's
    // own offset. The range test on Game::train protects the table index; when it fails, the
    // signal manager's value is used, or 0 without one.
    TrainManager* tm = Game::trainManager;
    if (!tm || !tm->engineSplineWalker || Game::train < 1 || Game::train > 12)
        return Game::signalManager ? Game::signalManager->trainPos : 0;
    return TrainManager::trainArrangement[Game::train][0] + tm->engineSplineWalker->mDistance;
}

int AITrainManager::trainsMet() {
    return AITrainRunning::passedPlayer;
}

void AITrainManager::Update() {
    if (!initialized || !waitFlag) return;
    // Lowered before the work, so a check that throws or finds no room is not repeated every
    // frame.
    waitFlag = false;
    guard(this, "Update", [&] {
        if (!dummy) return;
        trainPos = playerFront();
        if (Game::getTier() == 3) {
            // A removed train can raise waitFlag during the interval. This test lets that check
            // lapse, so a second wait doesn't run beside the first.
            if (!tier3Running_) StartCoroutine(tier3Wait());
            return;
        }
        const int r = std::clamp(Game::route, 0, 3), d = std::clamp(Game::spline, 0, 1);
        // No train comes when the player has less than 500 m to go. On route 1, direction 0, the
        // limit is 12836.7 - 500 = 12336.7.
        if (trainPos < splineLength[r][d] - 500) spawn();
    });
}

Routine AITrainManager::tier3Wait() {
    tier3Running_ = true;
    // The guard sits around spawn alone, so a failed build still goes through the wait and raises
    // waitFlag for the next try.
    guard(this, "tier3Wait", [&] { spawn(); });
    co_await seconds(kTier3Interval);
    tier3Running_ = false;
    waitFlag = true;
}

// Routes other than 3 take the spline of the opposite direction. On route 3 the first band whose
// limit lies above the front wins: at 5000 in direction 0, 4000 fails and 6000 holds, giving
// spline 5, while direction 1 gives 2. A front exactly on a limit belongs to the next band, and
// from 12000 on `previous` stays.
int AITrainManager::aiSplineFor(int route, int direction, float front, int previous) {
    if (route != 3) return direction == 1 ? 0 : 1;
    struct Band {
        float below;
        int spline;
    };
    static constexpr Band forward[] = {{4000, 4}, {6000, 5}, {7400, 6}, {12000, 7}};
    static constexpr Band reverse[] = {{3300, 3}, {6000, 2}, {7500, 1}, {12000, 0}};
    for (const Band& b : direction == 0 ? forward : reverse)
        if (front < b.below) return b.spline;
    return previous;
}

float AITrainManager::firstCarDistance(int route, int aiSpline, float front, float a) {
    if (route == 3) {
        if (front > 0 && front < 2000) return 1200;
        if (front > 7500 && front < 9500) return 1500;
        return 200;
    }
    // The AI line is measured from its opposite end, so subtracting front + a puts the train about
    // `a` metres ahead of the player. On route 1, spline 1, with front 3000 and a 1500, it starts
    // at 12859.8 - 4500 = 8359.8. Near the end of the player's line the result could turn
    // negative, hence the floor of 200.
    const float len = AIsplineLength[std::clamp(route, 0, 3)][std::clamp(aiSpline, 0, 7)];
    return std::max(200.0f, len - (front + a));
}

// Each step depends on the one before: TrainInit leaves trainIndex 0 when no model was found, and
// trainSetup leaves dtrain null when no speed slot was free. doorInit and soundInit use dtrain
// without testing it, so they must come last.
void AITrainManager::spawn() {
    dSpline = aiSplineFor(Game::route, Game::spline, trainPos, dSpline);
    if (!dummy || !dummy->get(dSpline)) {
        Log::error("no AI spline " + std::to_string(dSpline));
        return;
    }
    TrainInit();
    if (trainIndex == 0) return;
    trainSetup();
    if (!dtrain) return;
    doorInit();
    soundInit();
}

void AITrainManager::TrainInit() {
    // Models of a pack that is not loaded are never drawn; 1, 2 and 12 are built in.
    trainIndex = 0;
    // An attempt that lands on an absent pack or model leaves 0 and draws again. The cap of 200
    // keeps the loop from hanging when nothing can be drawn.
    for (int attempt = 0; attempt < 200 && trainIndex == 0; ++attempt) {
        int m = 0;
        switch (Random::Range(0, 4)) {
        case 0:
            m = Random::Range(1, 3);
            break;
        case 1:
            m = packPresent(3, 6) ? Random::Range(3, 7) : 0;
            break;
        case 2:
            m = packPresent(7, 11) ? Random::Range(7, 12) : 0;
            break;
        default:
            m = 12;
            break;
        }
        if (m != 0 && loaded(m)) trainIndex = m;
    }
    if (trainIndex == 0) Log::error("no train template for an AI train");
}

void AITrainManager::trainSetup() {
    // Cleared first so that spawn doesn't take the previous train for a new one after an early
    // return.
    dtrain = nullptr;
    const int t = trainIndex;
    // A freed slot is taken again: a long drive never runs past the speed table.
    const int slot = DummyTrainWalker::takeSlot();
    if (slot < 0) {
        Log::error("every AI speed slot is taken: no AI train this time");
        return;
    }
    count += 1;
    GameObject* tmpl = Game::resourceManager ? Game::resourceManager->trains[t].get() : nullptr;
    if (!tmpl) {
        // The slot was taken before the template was looked up, so it has to be given back before
        // leaving.
        DummyTrainWalker::freeSlot(slot);
        throw std::runtime_error("no template for AI train " + std::to_string(t));
    }
    velmora::Spline* spline = dummy->get(dSpline);
    GameObject& train = *Instantiate(*tmpl);
    train.name = "DummyTrain" + std::to_string(count);
    train.tag = "DummyTrain";
    dtrain = &train;

    // All cars of a train get the same slot, the one AITrainRunning writes its speed to, so they
    // share one speed and keep their spacing.
    auto follow = [&](GameObject& car, float distance) {
        car.tag = "DummyTrain";
        auto* w = car.AddComponent<DummyTrainWalker>();
        w->Spline = spline;
        w->walkerIndex = slot;
        w->InitialDistance = distance;
        w->mDistance = distance;
        return w;
    };

    const float c0 = TrainManager::trainArrangement[t][0], c1 = TrainManager::trainArrangement[t][1],
                c2 = TrainManager::trainArrangement[t][2], c3 = TrainManager::trainArrangement[t][3];
    const float L2 = hasSecondCarLength(t) ? c3 : c1;
    const bool second = TrainManager::ifTrainHasSecondCar(t), symmetric = TrainManager::isTrainSymmetric(t);

    GameObject& first = needChild(train, "FirstCar", t);
    first.name = "FirstCarDummy";
    dFirstCar = &first;
    DummyTrainWalker* lead = follow(first, 0);
    lead->leading = true;
    // Must run before D0 is read: the 0 given to follow is a placeholder, and all the other cars
    // are placed backwards from the lead car's real distance.
    firstCarPosition(*lead);
    const float D0 = lead->InitialDistance;

    float D2 = 0;
    if (second) {
        GameObject& sc = needChild(train, "SecondCar", t);
        sc.name = "SecondCarDummy";
        dSecondCar = &sc;
        D2 = D0 - c0 - (L2 * 0.5f - c2);
        follow(sc, D2);
    }

    cars = symmetric ? 1 : 3;
    GameObject& midTemplate = needChild(train, "MidCar", t);
    float prev = 0;
    for (int n = 1; n <= cars; ++n) {
        // Copies serve for all but the last middle car, which is the template itself, so no spare
        // car is left in the train. It is used last because it gets a new name and a walker of its
        // own.
        GameObject* car = n < cars ? Instantiate(midTemplate, &train) : &midTemplate;
        car->name = "MidCarDummy" + std::to_string(n);
        dMidCar[n] = car;
        float d;
        // The first middle car is measured from the car in front of it, the second car if there is
        // one and otherwise the lead car; later ones step back from prev. With no second car and,
        // say, D0 = 1000, c0 = 10, c1 = 20 and c2 = 1, it lands at 1000 - 10 - 10 - 1 = 979.
        if (n == 1)
            d = second && hasSecondCarLength(t) ? D2 - c3 * 0.5f - c1 * 0.5f - c2
                : second                        ? D2 - c0 - c1 * 0.5f - c2
                                                : D0 - c0 - c1 * 0.5f - c2;
        else
            d = prev - c1 - c2 * float(n);
        follow(*car, d);
        prev = d;
    }

    // Only symmetric trains get a tail car. They have a single middle car, so prev is that car's
    // distance here.
    if (symmetric) {
        float secondLast = 0;
        if (second) {
            GameObject& sl = needChild(train, "SecondLastCar", t);
            sl.name = "SecondLastCarDummy";
            dSecondLastCar = &sl;
            secondLast = prev - L2 - c2;
            follow(sl, secondLast);
        }
        GameObject& last = needChild(train, "LastCar", t);
        last.name = "LastCarDummy";
        dLastCar = &last;
        follow(last, second ? secondLast - c1 * 0.5f - c0 - c2 : prev - c0 - (c1 * 0.5f - c2));
    }

    // Set before the first Update of AITrainRunning, which reads its current speed from this slot;
    // the train thus starts at cruising speed.
    DummyTrainWalker::Speed[slot] = AITrainRunning::kCruise;
    auto* run = train.AddComponent<AITrainRunning>();
    run->firstCar = lead;
    run->splineNumber = dSpline;
    run->trainNumber = count;
    run->model = t;
    run->speedSlot = slot;
    // Set last, as AITrainRunning::Update does nothing until then and needs the fields above.
    run->initialized = true;

    if (GameObject* light = childOf(first, "Light")) {
        light->name = "DummyLight";
        light->SetActive(false);
        dummyLight = light;
    }
    // Nobody sits in an AI train's cab: its interior is switched off for good.
    if (GameObject* cab = childOf(first, "CabinView")) cab->SetActive(false);
}

void AITrainManager::firstCarPosition(DummyTrainWalker& w) {
    const float a = float(Random::Range(1000, 2000));
    const float b = firstCarDistance(Game::route, dSpline, trainPos, a);
    w.InitialDistance = b;
    w.mDistance = b;
}

void AITrainManager::doorInit() {
    guard(this, "doorInit", [&] {
        temptrainDoor.clear();
        trainDoor.clear();
        // The leaves tagged "trainDoor" whose parent's parent is the train (one level deeper on
        // model 6): looked for in the train itself rather than in the whole scene.
        const int levels = trainIndex == 6 ? 3 : 2;
        // Only objects exactly `levels` below the train are tested, and branches are followed no
        // deeper. With levels 2, the train's children are entered at depth 0 and their children
        // are compared with the tag at depth 1.
        std::function<void(Transform&, int)> collect = [&](Transform& t, int depth) {
            for (int i = 0; i < t.childCount(); ++i) {
                Transform& c = *t.GetChild(i);
                if (depth + 1 == levels) {
                    if (c.gameObject()->CompareTag("trainDoor")) temptrainDoor.emplace_back(c.gameObject());
                } else {
                    collect(c, depth + 1);
                }
            }
        };
        collect(dtrain->transform, 0);
        trainDoor = temptrainDoor;
        totalDoors = int(trainDoor.size());
        // The new tag keeps these leaves out of later searches for "trainDoor".
        for (const Ref<GameObject>& d : trainDoor)
            d->tag = "DummyTrainDoor";
        auto* doors = dtrain->AddComponent<DoorsOpen>();
        doors->door = trainDoor;
        // The leaves travel as the model's doors do.
        doors->trainNumber = trainIndex;
        // Until this is set the train stops without moving doors, so a failure above costs the
        // doors but not the train.
        if (auto* run = dtrain->GetComponent<AITrainRunning>()) run->doors = doors;
        temptrainDoor.clear();
        trainDoor.clear();
    });
}

void AITrainManager::soundInit() {
    guard(this, "soundInit", [&] {
        GameObject* source = GameObject::Find("DummySoundObject");
        // Without a source the train runs silent; AITrainRunning tests its sound pointer before
        // each use.
        if (!source || !dFirstCar) return;
        // Made a child of the first car so that the sound travels with it.
        GameObject* s = Instantiate(*source, dFirstCar.get());
        s->name = "DummySound" + std::to_string(count);
        s->SetActive(true);
        s->transform.setLocalPosition({0, 0, 0});
        dsoundObject = s;
        auto* sound = s->AddComponent<DummySoundManager>();
        dFirstCar->AddComponent<AudioSource>();
        if (auto* run = dtrain->GetComponent<AITrainRunning>()) run->sound = sound;
    });
}

} // namespace velmora::game
