/*
 * Builds the player's train from a model template and lines its cars up along the route's spline.
 * Initialize settles the number of middle cars and calls trainSetup, which works from the front
 * backwards: each car's distance is derived from one placed before it, and each car gets its own
 * follower. The train's length must be known before the first car is placed, since a start at
 * station 1 depends on it. Doors are collected last, when all cars exist.
 */
#include "game/drive/TrainManager.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/content/ResourcesManager.h"
#include "game/drive/Game.h"
#include "game/drive/LevelManagement.h"
#include "game/drive/SplineWalker.h"
#include "game/frontend/MenuScript.h"
#include "game/route/DoorsOpen.h"
#include "game/route/HumanMovement.h"
#include "game/world/CameraManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace velmora::game {
namespace {

GameObject& child(GameObject& parent, const char* name, int train) {
    Transform* t = parent.transform.Find(name);
    if (!t) throw std::runtime_error("train " + std::to_string(train) + " has no \"" + name + "\"");
    return *t->gameObject();
}

// These are the models with a non-zero c3 in trainArrangement. Models 9, 10 and 11 also have a
// second car, but it takes the middle-car length c1.
bool hasSecondCarLength(int train) {
    return train == 1 || train == 2 || train == 3 || train == 8 || train == 12;
}

} // namespace

bool TrainManager::isTrainSymmetric(int t) {
    return t == 7 || ifTrainHasSecondCar(t);
}

bool TrainManager::ifTrainHasSecondCar(int t) {
    return t == 1 || t == 2 || t == 3 || t == 8 || t == 9 || t == 10 || t == 11 || t == 12;
}

void TrainManager::Initialize() {
    doorOpenInited = false;
    for (auto& m : MidCar)
        m = nullptr;
    compartments = MenuScript::gameType == 1
                       ? LevelManagement::carCount[LevelManagement::tier][LevelManagement::scenario]
                       : MenuScript::carCount;
    // The middle-car slots hold six cars and a drive always has at least one; the count comes
    // from the menu or the command line.
    if (compartments < 1 || compartments > 6) {
        // Asking for 0 gives 1 and asking for 9 gives 6. Later code relies on both limits:
        // MidCar[n] must be a real car, and MidCar has no slot above 6.
        const int chosen = compartments;
        compartments = std::clamp(compartments, 1, 6);
        Log::error(std::to_string(chosen) + " middle cars asked for: the train has " +
                   std::to_string(compartments));
    }
    trainSetup(train);
}

SplineWalker* TrainManager::addFollower(GameObject& car, float distance) {
    auto* w = car.AddComponent<SplineWalker>();
    w->Spline = route[spline];
    w->InitialDistance = distance;
    return w;
}

// The argument must equal the member train, because getTrainLength and doorInit read the member.
// The cars are renamed as they are found, so each template name can be looked up only once.
void TrainManager::trainSetup(int t) {
    if (t < 1 || t > 12) throw std::runtime_error("no train model " + std::to_string(t));
    const float c0 = trainArrangement[t][0], c1 = trainArrangement[t][1], c2 = trainArrangement[t][2],
                c3 = trainArrangement[t][3];
    const int n = compartments;
    const float X = hasSecondCarLength(t) ? c3 : c1;

    ResourcesManager* res = Game::resourceManager;
    GameObject* tmpl = res ? res->trains[t].get() : nullptr;
    if (!tmpl) throw std::runtime_error("train table has no template for train " + std::to_string(t));
    trainObject = Instantiate(*tmpl);
    trainObject->name = "User Train";
    GameObject& trainGo = *trainObject;

    GameObject& first = child(trainGo, "FirstCar", t);
    first.name = "FirstCarMain";
    FirstCar = &first;
    if (Game::cameraManager) Game::cameraManager->FirstCar = FirstCar;
    trainlength = getTrainLength();

    const int st = Game::startingStation;
    const int r = Game::route;
    VELMORA_ASSERT(r >= 0 && r <= 3 && spline >= 0 && spline <= 1, "no route " + std::to_string(r));
    // At station 1 the first car stands one train length beyond the buffer stop. Model 4 with
    // three middle cars is 72.38 m long, so on route 2, direction 0, it starts at 57.7 + 72.38 =
    // 130.08 m.
    const float D0 = st == 1 ? bufferDistance[r][spline] + trainlength : Game::markOf(r, spline, st);
    SplineWalker* engine = addFollower(first, D0);
    // The follower copies InitialDistance into mDistance only when it starts; setting it here
    // gives earlier readers the right position.
    engine->mDistance = D0;
    engineSplineWalker = engine;

    float D2 = 0;
    if (ifTrainHasSecondCar(t)) {
        GameObject& second = child(trainGo, "SecondCar", t);
        second.name = "SecondCarMain";
        SecondCar = &second;
        D2 = D0 - c0 - (X * 0.5f - c2);
        addFollower(second, D2);
    }

    GameObject& midTemplate = child(trainGo, "MidCar", t);
    float prev = 0;
    for (int k = 1; k <= n; ++k) {
        // The template itself becomes the last middle car, so no spare is left over, and the
        // copies are taken before it gets a name and follower of its own.
        GameObject* car = k < n ? Instantiate(midTemplate, &trainGo) : &midTemplate;
        car->name = "MidCar" + std::to_string(k);
        MidCar[k] = car;
        float d;
        if (k == 1) {
            if (hasSecondCarLength(t))
                d = D2 - c3 * 0.5f - c1 * 0.5f - c2;
            else if (t == 9 || t == 10 || t == 11)
                d = D2 - c0 - c1 * 0.5f - c2;
            else
                d = D0 - c0 - c1 * 0.5f - c2;
        } else {
            // For model 4 the step back is 19.74 + 0.2 = 19.94 m to car 2 and 19.74 + 0.3 = 20.04
            // m to car 3.
            d = prev - c1 - c2 * static_cast<float>(k); // the gap grows with the car's index
        }
        addFollower(*car, d);
        prev = d;
    }

    float secondLast = 0;
    if (ifTrainHasSecondCar(t)) {
        GameObject& sl = child(trainGo, "SecondLastCar", t);
        sl.name = "SecondLastCarMain";
        SecondLastCar = &sl;
        secondLast = prev - X - c2;
        addFollower(sl, secondLast);
    }

    // Either branch leaves one object named "CamPos3Main" at the rear: on the last car if the
    // model has one, otherwise on the last middle car.
    if (isTrainSymmetric(t)) {
        GameObject& last = child(trainGo, "LastCar", t);
        last.name = "LastCarMain";
        LastCar = &last;
        child(last, "CamPos3", t).name = "CamPos3Main";
        float d = t == 7 ? prev - c0 - (c1 * 0.5f - c2) : secondLast - c1 * 0.5f - c0 - c2;
        addFollower(last, d);
    } else {
        child(*MidCar[n], "CamObject", t).name = "CamPos3Main";
    }

    doorInit();
}

// Needs compartments and train to be set. The second and second-last cars count as two more middle
// cars, hence n + 2: model 9 with three middle cars gives 38.56 + 92.7 + 1 = 132.26 m.
float TrainManager::getTrainLength() const {
    const float c0 = trainArrangement[train][0], c1 = trainArrangement[train][1],
                c2 = trainArrangement[train][2];
    const float n = static_cast<float>(compartments);
    if (ifTrainHasSecondCar(train)) return 4 * c0 + (n + 2) * c1 + (n + 2) * c2;
    if (train == 7) return 4 * c0 + n * c1 + n * c2;
    return 2 * c0 + n * c1 + n * c2;
}

void TrainManager::doorInit() {
    temptrainDoor.clear();
    for (GameObject* d : GameObject::FindGameObjectsWithTag("trainDoor"))
        temptrainDoor.emplace_back(d);
    // A door leaf belongs to this train only if its ancestor exactly this many levels up is the
    // train object, so the depth must match the template's hierarchy.
    const int levels = train == 6 ? 3 : 2;
    for (const Ref<GameObject>& d : temptrainDoor) {
        Transform* up = &d->transform;
        for (int i = 0; i < levels && up; ++i)
            up = up->parent();
        if (up && up->gameObject() == trainObject.get()) trainDoor.push_back(d);
    }
    totalDoors = static_cast<int>(trainDoor.size());
    for (const Ref<GameObject>& d : trainDoor)
        d->tag = "MainTrainDoor";
    DoorsOpen* doors = trainObject->AddComponent<DoorsOpen>();
    doors->door = trainDoor;
    doorsOpen = doors;
    HumanMovement::possibleTargets = trainDoor;
    // Emptied only after the door controller and the passengers' targets have been given the list;
    // a later set-up appends to it and counts from its size.
    trainDoor.clear();
    doorOpenInited = true;
}

} // namespace velmora::game
