#pragma once
// Train models 1-12, generated from parameters: the cars of each model's family with the
// arrangement table's lengths, door leaves tagged "trainDoor", camera points and the cab.
namespace velmora {
class GameObject;
}

namespace velmora::authoring {

// A template tree named "Train" + model (a root object in the active scene; callers reparent it).
// `forMenu`: the lighter showroom variant used by the menu.
GameObject* buildTrainModel(int model, bool forMenu = false);
// A train container: root with "MenuTrain" and "GameTrain", each holding "Train" + n for the
// given models (built-in "tier1trains" = {1, 2}, "addltrain" = {12}; bundles 3-6 and 7-11).
GameObject* buildTrainContainer(const char* name, const int* models, int count);

// The trains of the two downloadable train bundles, built in as containers of the same shape
// and named after them, until content delivery exists.
inline constexpr const char* kTier2TrainsContainer = "tier2trains";
inline constexpr int kTier2Trains[] = {3, 4, 5, 6};
inline constexpr const char* kTier3TrainsContainer = "tier3trains";
inline constexpr int kTier3Trains[] = {7, 8, 9, 10, 11};

// Registers every built-in container as a prefab resource (each once): "tier1trains",
// "addltrain" and the bundle stand-ins.
void registerBuiltInTrains();
// Registers only the stand-ins "tier2trains" (3-6) and "tier3trains" (7-11), once each; packing
// them into bundles later means dropping this call.
void registerBuiltInBundleTrains();

} // namespace velmora::authoring
