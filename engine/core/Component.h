#pragma once
// Behaviour attached to a GameObject. The engine calls the virtual hooks in the frame order
// written above Engine::tick().
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace velmora {

class GameObject;
class Transform;
struct Collision;

class Component : public Object {
  public:
    Component() = default;
    // A copy (Instantiate) keeps the fields but belongs to no object yet and has not awoken.
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* AddComponent();

    // ---- engine callbacks
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(const Collision&) {}

    // ---- routines
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine c);
    void StopAllCoroutines();

    // Diagnostic name of the concrete class ("ThrottleManager").
    std::string typeName() const;

    // Where Start, Update, LateUpdate and OnGUI of this component run among all others': lower
    // first, equal ones in the order they were added. The engine reads it once, when the
    // component is added; a class that must run before or after others overrides it.
    virtual int executionOrder() const { return 0; }

    // Which per-frame callbacks a class overrides; the engine calls only those (a scene holds
    // thousands of renderers and colliders that have none).
    enum Callback : uint8_t { kStart = 1, kUpdate = 2, kLateUpdate = 4, kOnGUI = 8 };
    template <class T> static constexpr uint8_t callbacksOf() {
        using Base = void (Component::*)();
        return uint8_t((std::is_same_v<decltype(&T::Start), Base> ? 0 : kStart) |
                       (std::is_same_v<decltype(&T::Update), Base> ? 0 : kUpdate) |
                       (std::is_same_v<decltype(&T::LateUpdate), Base> ? 0 : kLateUpdate) |
                       (std::is_same_v<decltype(&T::OnGUI), Base> ? 0 : kOnGUI));
    }

  private:
    friend class GameObject;
    friend class Engine;
    friend GameObject* Instantiate(const GameObject&, GameObject*);
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // OnEnable delivered and not yet matched by OnDisable
    bool pendingDestroy_ = false;
    uint8_t callbacks_ = kStart | kUpdate | kLateUpdate | kOnGUI;
    int order_ = 0; // executionOrder() as read when added
    int registryIndex_ = -1;
    int listIndex_[4] = {-1, -1, -1, -1}; // place in the engine's start/update/late/GUI lists
};

void Destroy(Component* c);

} // namespace velmora

#include "engine/core/GameObject.h"
