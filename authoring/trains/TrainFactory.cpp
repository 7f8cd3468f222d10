/*
 * Assembles train templates from generated cars and registers them as prefabs under container
 * names. Each car is built as a child of its train, then moved along z to the centre the layout
 * gives for its role. A container holds every valid model twice, as a menu and a game variant.
 */
#include "authoring/trains/TrainFactory.h"

#include "authoring/trains/CarBuilder.h"
#include "authoring/trains/TrainLayout.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"

#include <string>

namespace velmora::authoring {

GameObject* buildTrainModel(int model, bool forMenu) {
    // Checked before anything is created, so a bad number leaves no object behind. Entry 0 of the
    // style table is only a placeholder.
    if (model < 1 || model > 12) return nullptr;
    GameObject* train = GameObject::Create("Train" + std::to_string(model));
    CarBuilder builder(model, forMenu);
    TrainLayout layout(model);
    for (CarRole role : builder.roles()) {
        GameObject* car = builder.build(role, train);
        car->transform.setLocalPosition({0, 0, layout.carCentre(role)});
    }
    return train;
}

GameObject* buildTrainContainer(const char* name, const int* models, int count) {
    GameObject* root = GameObject::Create(name);
    GameObject* menu = GameObject::Create("MenuTrain", root);
    GameObject* game = GameObject::Create("GameTrain", root);
    for (int i = 0; i < count; ++i) {
        if (GameObject* t = buildTrainModel(models[i], true)) t->transform.SetParent(&menu->transform, false);
        if (GameObject* t = buildTrainModel(models[i], false))
            t->transform.SetParent(&game->transform, false);
    }
    return root;
}

namespace {

template <int N> void registerContainer(const char* name, const int (&models)[N]) {
    // The lookup comes before the build, so a name that already loads costs no second object tree
    // and repeated registration is harmless.
    if (!Resources::Load(name)) Resources::RegisterPrefab(name, buildTrainContainer(name, models, N));
}

} // namespace

void registerBuiltInTrains() {
    static constexpr int kTier1[] = {1, 2};
    static constexpr int kAdditional[] = {12};
    registerContainer("tier1trains", kTier1);
    registerContainer("addltrain", kAdditional);
    registerBuiltInBundleTrains();
}

void registerBuiltInBundleTrains() {
    registerContainer(kTier2TrainsContainer, kTier2Trains);
    registerContainer(kTier3TrainsContainer, kTier3Trains);
}

} // namespace velmora::authoring
