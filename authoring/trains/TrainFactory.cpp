#include "authoring/trains/TrainFactory.h"

#include "authoring/trains/CarBuilder.h"
#include "authoring/trains/TrainLayout.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"

#include <string>

namespace velmora::authoring {

GameObject* buildTrainModel(int model, bool forMenu) {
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

void registerBuiltInTrains() {
    static constexpr int kTier1[] = {1, 2};
    static constexpr int kAdditional[] = {12};
    if (!Resources::Load("tier1trains"))
        Resources::RegisterPrefab("tier1trains", buildTrainContainer("tier1trains", kTier1, 2));
    if (!Resources::Load("addltrain"))
        Resources::RegisterPrefab("addltrain", buildTrainContainer("addltrain", kAdditional, 1));
}

} // namespace velmora::authoring
