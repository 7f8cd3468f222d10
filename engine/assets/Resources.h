#pragma once
// Built-in resources by name: prefab objects (kept under a hidden, inactive root, so they are
// never updated, drawn or found) and shared assets of any type (fonts, textures, clips).
#include <any>
#include <map>
#include <memory>
#include <string>

namespace velmora {

class GameObject;

class Resources {
  public:
    // Takes `prefab` out of its scene and keeps it as the resource `name`.
    static void RegisterPrefab(const std::string& name, GameObject* prefab);
    static GameObject* Load(const std::string& name); // a prefab, or nullptr

    template <class T> static void Register(const std::string& name, std::shared_ptr<T> asset) {
        assets()[name] = std::move(asset);
    }
    template <class T> static std::shared_ptr<T> Load(const std::string& name) {
        auto it = assets().find(name);
        if (it == assets().end()) return nullptr;
        if (auto* p = std::any_cast<std::shared_ptr<T>>(&it->second)) return *p;
        return nullptr;
    }
    static bool Has(const std::string& name);
    static void resetStatics();

  private:
    static std::map<std::string, std::any>& assets();
};

} // namespace velmora
