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
// Registers the built-in containers "tier1trains" and "addltrain" as prefab resources (once).
void registerBuiltInTrains();

} // namespace velmora::authoring
