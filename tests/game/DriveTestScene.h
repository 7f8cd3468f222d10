#pragma once
// Small stand-ins for the route scenes and train models, built the way the real ones are: a
// route scene "Route" + n with straight splines of the route's lengths, the stopper and the
// main camera, then the drive objects; train templates with exactly the children and tags the
// train assembly relies on.
#include <string>

namespace velmora {
class GameObject;
}

namespace velmora::gametest {

// Spline lengths of the routes [route][direction].
inline constexpr float routeLength[4][2] = {{0, 0}, {12836.7f, 12859.8f}, {12000, 11992}, {12868, 12868}};

// A template "Train" + model: cars of the model's family, each with two door leaves tagged
// "trainDoor" on either side (one level deeper for model 6), camera anchors, light, cab, body.
GameObject* buildTestTrain(int model);
// A container with "GameTrain" holding the given models.
GameObject* buildTestContainer(const char* name, std::initializer_list<int> models);
// The built-in containers "tier1trains" {1, 2} and "addltrain" {12}.
void registerTestTrains();
// Silent clips of 2 s under every name of the sound bank: the sources play and end as real
// ones do, without the bank's synthesis in every test.
void registerTestSounds();
// What a route scene holds beside its splines: the stopper, the main camera and an inactive
// "Environment" with its three pieces, which it returns (for the drive objects).
GameObject* buildTestStage();
// "Route" + route for the drive tests; `withDriveObjects` false leaves out the drive objects.
void registerTestRoute(int route, bool withDriveObjects = true);
// The spline group of a test route, standing alone (for tests of single components).
GameObject* buildTestSplines(int route);

// The menu's choice of a drive.
void chooseQuickDrive(int route, int train, int cars, int from, int to, bool roam = false);
void chooseCareerDrive(int tier, int scenario);

} // namespace velmora::gametest
