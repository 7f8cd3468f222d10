/*
 * Builds in code what a drive needs: silent clips, train templates and route scenes. The register
 * functions hand these to Resources and SceneManager, and loading "Route" + n later runs the
 * stored builder, which lays the splines, sets the stage and then adds the drive objects. The
 * choose functions only write static menu and level state, so they must run before the scene name
 * is made from loadedScene.
 */
#include "tests/game/DriveTestScene.h"

#include "authoring/drive/DriveObjects.h"
#include "authoring/sound/SoundBank.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/spline/Spline.h"
#include "game/drive/LevelManagement.h"
#include "game/drive/TrainManager.h"
#include "game/frontend/MenuScript.h"

#include <string>

namespace velmora::gametest {
namespace {

using game::TrainManager;

GameObject* child(const char* name, GameObject* parent, Vector3 at = {0, 0, 0}) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform.setLocalPosition(at);
    return g;
}

void doorLeaves(GameObject* car, int model) {
    GameObject* holder = model == 6 ? child("Doors", car) : car;
    // Two x by two z values give four leaves a car, a pair on each side.
    for (float x : {-1.4f, 1.4f})
        for (float z : {-3.0f, 3.0f})
            child("Leaf", holder, {x, 1, z})->tag = "trainDoor";
}

GameObject* car(const char* name, GameObject* train, int model) {
    GameObject* c = child(name, train);
    child("Body", c);
    doorLeaves(c, model);
    return c;
}

} // namespace

void registerTestSounds() {
    for (const authoring::BuiltInSound& s : authoring::kBuiltInSounds) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = std::string(s.name);
        clip->sampleRate = 1000;
        // 2000 samples at 1000 a second make the 2 s; the low rate keeps each clip small.
        clip->samples.assign(2000, 0);
        Resources::Register<AudioClip>(clip->name, clip);
    }
}

GameObject* buildTestTrain(int model) {
    GameObject* t = GameObject::Create("Train" + std::to_string(model));
    GameObject* first = car("FirstCar", t, model);
    child("CamPos0", first, {0, 2.5f, 8});
    child("CamPos1", first, {0, 3, 12});
    child("CamPos2", first, {3, 3, -6});
    child("Light", first, {0, 1, 9});
    child("CabinView", first);
    GameObject* mid = car("MidCar", t, model);
    child("CamObject", mid, {0, 3, -9});
    // The first and middle car are there for every model. This check adds two cars and the
    // symmetric one below adds a last car, so a model has two cars if it passes neither and five
    // if it passes both.
    if (TrainManager::ifTrainHasSecondCar(model)) {
        car("SecondCar", t, model);
        car("SecondLastCar", t, model);
    }
    if (TrainManager::isTrainSymmetric(model)) child("CamPos3", car("LastCar", t, model), {0, 3, -9});
    return t;
}

GameObject* buildTestContainer(const char* name, std::initializer_list<int> models) {
    GameObject* root = GameObject::Create(name);
    GameObject* game = GameObject::Create("GameTrain", root);
    for (int m : models)
        buildTestTrain(m)->transform.SetParent(&game->transform, false);
    return root;
}

void registerTestTrains() {
    // The container is built only while its name is free, so a repeated call leaves a registered
    // one alone; each name is checked on its own.
    if (!Resources::Has("tier1trains"))
        Resources::RegisterPrefab("tier1trains", buildTestContainer("tier1trains", {1, 2}));
    if (!Resources::Has("addltrain"))
        Resources::RegisterPrefab("addltrain", buildTestContainer("addltrain", {12}));
}

GameObject* buildTestSplines(int route) {
    GameObject* group = GameObject::Create("Main Spline Group");
    // Direction 0 runs up +z; direction 1 runs back down on the neighbouring track.
    for (int d = 0; d < 2; ++d) {
        GameObject* g = GameObject::Create(d == 0 ? "Forward" : "Reverse", group);
        auto* s = g->AddComponent<Spline>();
        const float L = routeLength[route][d];
        const float x = d == 0 ? 0.0f : 4.5f;
        // Route 1 forward gets z 0, 6418.35 and 12836.7 at x 0; its reverse starts at z 12859.8
        // and ends at 0, at x 4.5. The route must be 0 to 3, the rows of routeLength, and 0 puts
        // all points of a spline together.
        s->controlPoints = d == 0 ? std::vector<Vector3>{{x, 0, 0}, {x, 0, L * 0.5f}, {x, 0, L}}
                                  : std::vector<Vector3>{{x, 0, L}, {x, 0, L * 0.5f}, {x, 0, 0}};
        s->Build();
    }
    auto* sg = group->AddComponent<SplineGroup>();
    sg->CollectChildren();
    return group;
}

GameObject* buildTestStage() {
    GameObject* stopper = GameObject::Create("Stopper");
    stopper->tag = "StaticObjects";
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->AddComponent<AudioListener>()->setEnabled(false);
    GameObject* env = GameObject::Create("Environment");
    for (const char* piece : {"Terrain", "High Detail", "Stations"})
        GameObject::Create(piece, env);
    env->SetActive(false);
    return env;
}

void registerTestRoute(int route, bool withDriveObjects) {
    // Both arguments are captured by value because the builder runs when the scene loads, after
    // this call has returned.
    SceneManager::registerBuilder("Route" + std::to_string(route), [route, withDriveObjects](Scene&) {
        buildTestSplines(route);
        GameObject* env = buildTestStage();
        if (withDriveObjects) authoring::buildDriveObjects(route, env);
    });
}

void chooseQuickDrive(int route, int train, int cars, int from, int to, bool roam) {
    game::MenuScript::gameType = 2;
    game::MenuScript::routeCount = route;
    game::MenuScript::loadedScene = route;
    game::MenuScript::trainCount = train;
    game::MenuScript::carCount = cars;
    game::MenuScript::fromCount = from;
    game::MenuScript::toCount = to;
    // Weather and time are fixed at 1, whatever the arguments.
    game::MenuScript::weatherCount = 1;
    game::MenuScript::timeCount = 1;
    game::MenuScript::roamCount = roam ? 1 : 0;
}

void chooseCareerDrive(int tier, int scenario) {
    game::MenuScript::gameType = 1;
    game::LevelManagement::tier = tier;
    game::LevelManagement::scenario = scenario;
    // The scene comes from the scenario table, so tier and scenario must be valid indices into it;
    // the train, station and roam choices in MenuScript keep what they held.
    game::MenuScript::loadedScene = game::LevelManagement::route[tier][scenario];
}

} // namespace velmora::gametest
