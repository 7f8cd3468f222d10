#include "engine/physics/PhysicsSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/physics/BoxCollider.h"

#include <algorithm>

namespace velmora {

namespace {
struct Begin {
    Ref<BoxCollider> a, b;
    Vector3 point;
};

// Every component of the object hears it, as in other engines, also disabled ones (so a
// contact can switch behaviour on).
void notify(GameObject* go, BoxCollider* other, Vector3 point, bool trigger) {
    std::vector<Ref<Component>> comps;
    for (const auto& c : go->components())
        comps.emplace_back(c.get());
    Collision col{other->gameObject(), other, point};
    for (auto& ref : comps) {
        Component* c = ref.get();
        if (!c || c->gameObject() != go) continue;
        guarded(c, trigger ? "OnTriggerEnter" : "OnCollisionEnter", [&] {
            if (trigger)
                c->OnTriggerEnter(col);
            else
                c->OnCollisionEnter(col);
        });
    }
}
} // namespace

void PhysicsSystem::afterUpdate() {
    items_.clear();
    for (BoxCollider* c : Physics::colliders()) {
        if (!c->isActiveAndEnabled()) continue;
        OrientedBox box = c->worldBox();
        items_.push_back({c, box, box.bounds()});
    }

    // Sweep along the axis the boxes spread most on: a route runs far along one direction.
    int axis = 0;
    if (!items_.empty()) {
        Vector3 mean(0), sq(0);
        for (auto& it : items_) {
            Vector3 c = it.bounds.center();
            mean += c;
            sq += c * c;
        }
        float n = static_cast<float>(items_.size());
        Vector3 var = sq / n - (mean / n) * (mean / n);
        axis = var.x >= var.y && var.x >= var.z ? 0 : (var.y >= var.z ? 1 : 2);
    }
    std::sort(items_.begin(), items_.end(),
              [axis](const Item& l, const Item& r) { return l.bounds.min[axis] < r.bounds.min[axis]; });

    std::vector<Pair> now;
    std::vector<Begin> begins;
    narrowTests_ = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& a = items_[i];
        for (size_t j = i + 1; j < items_.size() && items_[j].bounds.min[axis] <= a.bounds.max[axis]; ++j) {
            const Item& b = items_[j];
            bool apart = false;
            for (int k = 0; k < 3; ++k)
                if (a.bounds.min[k] > b.bounds.max[k] || b.bounds.min[k] > a.bounds.max[k]) apart = true;
            if (apart || a.collider->gameObject() == b.collider->gameObject()) continue;
            if (!Physics::canCollide(*a.collider, *b.collider)) continue;
            ++narrowTests_;
            if (!a.box.overlaps(b.box)) continue;
            uint64_t ia = a.collider->id(), ib = b.collider->id();
            Pair p = ia < ib ? Pair{ia, ib} : Pair{ib, ia};
            now.push_back(p);
            if (!std::binary_search(contacts_.begin(), contacts_.end(), p)) {
                Vector3 lo = glm::max(a.bounds.min, b.bounds.min), hi = glm::min(a.bounds.max, b.bounds.max);
                begins.push_back({a.collider, b.collider, (lo + hi) * 0.5f});
            }
        }
    }
    std::sort(now.begin(), now.end());
    contacts_ = std::move(now);

    // Callbacks may destroy or move anything; each side is checked before it is told.
    for (auto& e : begins) {
        if (!e.a || !e.b) continue;
        bool trigger = e.a->isTrigger || e.b->isTrigger;
        notify(e.a->gameObject(), e.b.get(), e.point, trigger);
        if (!e.a || !e.b) continue;
        notify(e.b->gameObject(), e.a.get(), e.point, trigger);
    }
}

void installPhysicsSystem() {
    Engine& e = Engine::instance();
    if (!e.system<PhysicsSystem>()) e.addSystem(std::make_unique<PhysicsSystem>());
}

} // namespace velmora
