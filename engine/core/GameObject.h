#pragma once
// A named scene object: tag, layer, active flag, parent and ordered children, one Transform
// and any number of components. Objects are owned by their parent or by their scene.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace velmora {

class Scene;
class GameObject;

// A scene object's name: reads as a std::string; assigning it (= or +=) keeps the engine's index
// of names current, which is why the string's other ways of changing it in place are closed.
class ObjectName : public std::string {
  public:
    // A copy is a plain name that belongs to no object.
    ObjectName(const ObjectName& o) : std::string(o) {}
    ObjectName& operator=(const ObjectName& o) {
        if (this != &o) rename(o);
        return *this;
    }
    template <class T>
    requires std::is_constructible_v<std::string, const T&> ObjectName& operator=(const T& v) {
        rename(std::string(v));
        return *this;
    }
    template <class T>
    requires std::is_constructible_v<std::string, const T&> ObjectName& operator+=(const T& v) {
        rename(static_cast<const std::string&>(*this) + std::string(v));
        return *this;
    }

    const_iterator begin() const { return std::string::begin(); }
    const_iterator end() const { return std::string::end(); }
    const char& operator[](size_t i) const { return std::string::operator[](i); }
    const char& front() const { return std::string::front(); }
    const char& back() const { return std::string::back(); }
    const char* data() const { return std::string::data(); }
    template <class... A> void append(A&&...) = delete;
    template <class... A> void assign(A&&...) = delete;
    template <class... A> void insert(A&&...) = delete;
    template <class... A> void erase(A&&...) = delete;
    template <class... A> void replace(A&&...) = delete;
    template <class... A> void resize(A&&...) = delete;
    template <class... A> void swap(A&&...) = delete;
    void push_back(char) = delete;
    void pop_back() = delete;
    void clear() = delete;

  private:
    friend class GameObject;
    ObjectName(GameObject* owner, std::string s) : std::string(std::move(s)), owner_(owner) {}
    void rename(std::string to);
    GameObject* owner_ = nullptr;
};

class GameObject : public Object {
  public:
    using ComponentCloner = std::unique_ptr<Component> (*)(const Component&);

    ObjectName name;
    std::string tag = "Untagged";
    int layer = 0;
    Transform transform{this};

    // A new root object in the active scene, or a child of `parent`.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);

    // ---- finding (only active objects are found, as a game engine does)
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    template <class T> static T* FindObjectOfType();

    // ---- activity
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return inHierarchy_; }
    void SetActive(bool on);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // ---- hierarchy
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    Scene* scene() const;

    // ---- components
    template <class T> T* AddComponent();
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool isPendingDestroy() const { return pendingDestroy_; }

    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

  private:
    friend class Transform;
    friend class Scene;
    friend class Engine;
    friend GameObject* Instantiate(const GameObject&, GameObject*);
    friend void Destroy(GameObject*);
    friend void DontDestroyOnLoad(GameObject*);
    explicit GameObject(std::string n);

    Component* addComponentImpl(std::unique_ptr<Component> c, ComponentCloner cloner, uint8_t callbacks);
    void reparent(GameObject* newParent);
    void setSiblingIndex(int index);
    std::unique_ptr<GameObject> detach();
    void attach(std::unique_ptr<GameObject> child, GameObject* newParent);
    template <class T> void collectInChildren(std::vector<T*>& out, bool includeInactive) const;

    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr; // for roots
    bool active_ = true;
    bool inHierarchy_ = true; // active_ here and in every parent; kept current on changes
    void refreshHierarchy();
    void forceRefreshHierarchy();
    bool pendingDestroy_ = false;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<ComponentCloner> cloners_;
    friend class ObjectName;
    void indexName();
    void unindexName();
    size_t nameSlot_ = 0; // place among the objects of its name in the index
};

// A deep copy of `original` with every component; the copy's root is named "<name>(Clone)".
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
// Destruction happens at the end of the frame; references then test false.
void Destroy(GameObject* obj);
void DontDestroyOnLoad(GameObject* obj);

// ---------------------------------------------------------------- template definitions

template <class T> T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    ComponentCloner cloner = nullptr;
    if constexpr (std::is_copy_constructible_v<T>)
        cloner = [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    return static_cast<T*>(addComponentImpl(std::make_unique<T>(), cloner, Component::callbacksOf<T>()));
}

template <class T> T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (!c->pendingDestroy_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->pendingDestroy_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T> void GameObject::collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !active_) return;
    for (const auto& c : components_)
        if (!c->pendingDestroy_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& ch : children_)
        ch->collectInChildren(out, includeInactive);
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    collectInChildren(out, includeInactive);
    return out;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    auto all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

template <class T> T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool inc) const {
    return owner_->GetComponentInChildren<T>(inc);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return owner_->GetComponentsInChildren<T>(inc);
}
template <class T> T* Component::AddComponent() {
    return owner_->AddComponent<T>();
}

} // namespace velmora

#include "engine/core/Scene.h"

namespace velmora {
template <class T> T* GameObject::FindObjectOfType() {
    T* found = nullptr;
    SceneManager::forEachRoot([&](GameObject& root) {
        if (!found) found = root.GetComponentInChildren<T>();
    });
    return found;
}
} // namespace velmora
