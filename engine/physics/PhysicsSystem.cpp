/*
 * Keeps one cached Item per collider taking part and, once a frame, turns overlapping boxes into
 * enter callbacks. afterUpdate first lets refreshItems bring the list and boxes up to date, then
 * sorts, sweeps and tests the pairs. The sorted id lists contacts_ and overlapping_ carry the
 * result into the next step, where they tell new contacts from old ones and spare still boxes a
 * second test. Callbacks run last, when no loop over items_ is open any more.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/physics/BoxCollider.h"

#include <algorithm>

namespace velmora {

namespace {
// A contact to report after the sweep. It holds Refs because an earlier callback may destroy
// either collider before its turn comes.
struct Begin {
    Ref<BoxCollider> a, b;
    Vector3 point;
};

// Every component of the object hears it, as in other engines, also disabled ones (so a
// contact can switch behaviour on).
void notify(GameObject* go, BoxCollider* other, Vector3 point, bool trigger) {
    // The components are copied first, since a callback may add or remove some while the loop
    // runs.
    std::vector<Ref<Component>> comps;
    for (const auto& c : go->components())
        comps.emplace_back(c.get());
    Collision col{other->gameObject(), other, point};
    for (auto& ref : comps) {
        Component* c = ref.get();
        // Skips a component that an earlier callback destroyed or that no longer belongs to this
        // object.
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

void PhysicsSystem::refreshItems() {
    if (colliderChanges_ != Physics::colliderChanges()) {
        colliderChanges_ = Physics::colliderChanges();
        // Boxes already worked out are kept: only the list of who takes part changed.
        std::vector<Item> old = std::move(items_);
        // Sorted by address so that each collider's old item is found by binary search.
        std::sort(old.begin(), old.end(),
                  [](const Item& l, const Item& r) { return l.collider < r.collider; });
        items_.clear();
        for (BoxCollider* c : Physics::colliders()) {
            auto it = std::lower_bound(old.begin(), old.end(), c,
                                       [](const Item& l, const BoxCollider* r) { return l.collider < r; });
            // The id is compared as well as the address, because a new collider can be allocated
            // where a deleted one stood and must not inherit its box.
            if (it != old.end() && it->collider == c && it->id == c->id())
                items_.push_back(*it);
            else
                items_.push_back({c, c->id(), {}, {}, 0, Vector3(0), Vector3(0), false, false, false});
        }
        axis_ = -1; // sort in full
    }
    boxesUpdated_ = 0;
    for (Item& it : items_) {
        BoxCollider* c = it.collider;
        const bool wasLive = it.live;
        it.live = c->isActiveAndEnabled();
        it.steady = false;
        if (!it.live) continue;
        const Transform& t = c->transform();
        // An unchanged box is kept, but it is steady only if it was live in the last step too. A
        // collider that was off then has no entry in overlapping_ and needs the real test.
        if (it.fresh && it.worldChanges == t.worldChanges() && it.center == c->center && it.size == c->size) {
            it.steady = wasLive;
            continue;
        }
        it.box = c->worldBox();
        it.bounds = it.box.bounds();
        it.worldChanges = t.worldChanges();
        it.center = c->center;
        it.size = c->size;
        it.fresh = true;
        ++boxesUpdated_;
    }
}

void PhysicsSystem::afterUpdate() {
    refreshItems();

    // Sweep along the axis the boxes spread most on: a route runs far along one direction.
    int axis = 0;
    size_t live = 0;
    Vector3 mean(0), sq(0);
    for (const Item& it : items_)
        if (it.live) {
            Vector3 c = it.bounds.center();
            mean += c;
            sq += c * c;
            ++live;
        }
    if (live > 0) {
        float n = static_cast<float>(live);
        // Variance as the mean of the squares minus the square of the mean: centres at x = 0 and x
        // = 10 give 50 - 25 = 25.
        Vector3 var = sq / n - (mean / n) * (mean / n);
        axis = var.x >= var.y && var.x >= var.z ? 0 : (var.y >= var.z ? 1 : 2);
    }
    auto before = [axis](const Item& l, const Item& r) {
        const float a = l.bounds.min[axis], b = r.bounds.min[axis];
        return a < b || (a == b && l.id < r.id);
    };
    if (axis != axis_) {
        std::sort(items_.begin(), items_.end(), before);
        axis_ = axis;
    } else {
        // Items that are not live are moved too, since the sweep stops at the first start beyond
        // a's end and so needs the whole list in order.
        for (size_t i = 1; i < items_.size(); ++i)
            for (size_t j = i; j > 0 && before(items_[j], items_[j - 1]); --j)
                std::swap(items_[j], items_[j - 1]);
    }

    std::vector<Pair> now, overlapping;
    std::vector<Begin> begins;
    narrowTests_ = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& a = items_[i];
        if (!a.live) continue;
        for (size_t j = i + 1; j < items_.size() && items_[j].bounds.min[axis] <= a.bounds.max[axis]; ++j) {
            const Item& b = items_[j];
            if (!b.live) continue;
            bool apart = false;
            for (int k = 0; k < 3; ++k)
                if (a.bounds.min[k] > b.bounds.max[k] || b.bounds.min[k] > a.bounds.max[k]) apart = true;
            if (apart || a.collider->gameObject() == b.collider->gameObject()) continue;
            const Pair p = a.id < b.id ? Pair{a.id, b.id} : Pair{b.id, a.id};
            // Two boxes that stood still since the last step overlap as they did then.
            bool overlap;
            // overlapping_ still holds the last step's pairs here; it is replaced only after the
            // sweep.
            if (a.steady && b.steady) {
                overlap = std::binary_search(overlapping_.begin(), overlapping_.end(), p);
            } else {
                ++narrowTests_;
                overlap = a.box.overlaps(b.box);
            }
            if (!overlap) continue;
            // Recorded before the ignore rules, so that when an ignored pair of still boxes is
            // allowed again, its overlap is known and the contact begins.
            overlapping.push_back(p);
            if (!Physics::canCollide(*a.collider, *b.collider)) continue;
            now.push_back(p);
            if (!std::binary_search(contacts_.begin(), contacts_.end(), p)) {
                // The contact point is the middle of the region both bounds share: spans 0..2 and
                // 1..4 on an axis give 1.5.
                Vector3 lo = glm::max(a.bounds.min, b.bounds.min), hi = glm::min(a.bounds.max, b.bounds.max);
                begins.push_back({a.collider, b.collider, (lo + hi) * 0.5f});
            }
        }
    }
    std::sort(now.begin(), now.end());
    // Stored before any callback runs, so contactCount() already tells this step's number inside
    // one.
    contacts_ = std::move(now);
    std::sort(overlapping.begin(), overlapping.end());
    overlapping_ = std::move(overlapping);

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
