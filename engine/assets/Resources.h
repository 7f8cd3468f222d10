#pragma once
// Built-in resources by name: prefab objects (kept under a hidden, inactive root, so they are
// never updated, drawn or found) and shared assets of any type (fonts, textures, clips).
#include <any>
#include <functional>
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
    // An asset made by `make` when it is first loaded (sounds a silent run never plays); the
    // made asset then stands in its place.
    template <class T>
    static void RegisterLazy(const std::string& name, std::function<std::shared_ptr<T>()> make) {
        assets()[name] = Lazy<T>{std::move(make)};
    }
    template <class T> static std::shared_ptr<T> Load(const std::string& name) {
        auto it = assets().find(name);
        if (it == assets().end()) return nullptr;
        if (auto* p = std::any_cast<std::shared_ptr<T>>(&it->second)) return *p;
        if (auto* lazy = std::any_cast<Lazy<T>>(&it->second)) {
            std::shared_ptr<T> made = lazy->make ? lazy->make() : nullptr;
            assets()[name] = made; // `make` may have registered more: look the name up again
            return made;
        }
        return nullptr;
    }
    static bool Has(const std::string& name);
    static void resetStatics();

  private:
    template <class T> struct Lazy { std::function<std::shared_ptr<T>()> make; };
    static std::map<std::string, std::any>& assets();
};

} // namespace velmora
