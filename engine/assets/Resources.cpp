/*
 * Keeps prefabs and other assets in two maps keyed by name; prefab objects also move under one
 * inactive root made on first need.
 */
#include "engine/assets/Resources.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace velmora {
namespace {
std::map<std::string, Ref<GameObject>>& prefabs() {
    static std::map<std::string, Ref<GameObject>> p;
    return p;
}
GameObject* hiddenRoot() {
    static Ref<GameObject> root;
    if (!root) {
        root = GameObject::Create("__Resources");
        root->SetActive(false);
        // Keeps the root, and the prefabs under it, through scene changes.
        DontDestroyOnLoad(root.get());
    }
    return root.get();
}
} // namespace

std::map<std::string, std::any>& Resources::assets() {
    static std::map<std::string, std::any> a;
    return a;
}

void Resources::RegisterPrefab(const std::string& name, GameObject* prefab) {
    if (!prefab) return;
    prefab->transform.SetParent(&hiddenRoot()->transform, false);
    prefabs()[name] = prefab;
}

GameObject* Resources::Load(const std::string& name) {
    auto it = prefabs().find(name);
    // An entry can hold a null reference, which counts as not found.
    if (it == prefabs().end() || !it->second) return nullptr;
    return it->second.get();
}

bool Resources::Has(const std::string& name) {
    // Only looks for the asset's entry, so asking does not run a lazy asset's maker.
    return Load(name) || assets().count(name);
}

void Resources::resetStatics() {
    prefabs().clear();
    assets().clear();
}

} // namespace velmora
