/*
 * Keeps the list of enabled colliders, casts rays against it and decides which pairs may collide.
 * Each collider stores its own place in the list, which makes adding and removing constant-time
 * but leaves the list in no fixed order. Pairs are ignored by collider id or by layer, and
 * canCollide() consults both; ray casts use only their layer mask.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"

namespace velmora {

void Physics::add(BoxCollider* c) {
    // A second add is a no-op, so a collider is listed once at most.
    if (c->registryIndex_ >= 0) return;
    c->registryIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
    ++colliderChanges_;
}

void Physics::remove(BoxCollider* c) {
    int i = c->registryIndex_;
    if (i < 0) return;
    BoxCollider* last = colliders_.back();
    // The last collider fills the gap: removing B from A, B, C gives A, C.
    colliders_[static_cast<size_t>(i)] = last;
    last->registryIndex_ = i;
    colliders_.pop_back();
    // Must come after the index written above, because c may itself be the last collider and would
    // otherwise still look registered.
    c->registryIndex_ = -1;
    ++colliderChanges_;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    float len = glm::length(ray.direction);
    if (!(len > 0)) return false;
    Ray unit{ray.origin, ray.direction / len};
    BoxCollider* best = nullptr;
    float bestT = maxDistance;
    Vector3 bestNormal(0);
    for (BoxCollider* c : colliders_) {
        GameObject* go = c->gameObject();
        if (go->layer < 0 || go->layer > 31 || !(layerMask & (1u << go->layer))) continue;
        if (!c->isActiveAndEnabled()) continue;
        OrientedBox box = c->worldBox();
        Vector3 n;
        float t = box.raycast(unit, &n);
        // bestT starts at the maximum distance and shrinks with each hit, so the nearest box wins.
        // hit stays untouched on a miss.
        if (t >= 0 && t <= bestT) {
            best = c;
            bestT = t;
            bestNormal = n;
        }
    }
    if (!best) return false;
    hit.collider = best;
    hit.gameObject = best->gameObject();
    hit.transform = &best->transform();
    hit.distance = bestT;
    hit.point = unit.point(bestT);
    hit.normal = bestNormal;
    return true;
}

namespace {
// Smaller id first, so both argument orders give the same key: 7 and 3 become {3, 7}.
std::pair<uint64_t, uint64_t> key(const BoxCollider* a, const BoxCollider* b) {
    return a->id() < b->id() ? std::pair{a->id(), b->id()} : std::pair{b->id(), a->id()};
}
bool validLayer(int l) {
    return l >= 0 && l < 32;
}
} // namespace

void Physics::IgnoreCollision(BoxCollider* a, BoxCollider* b, bool ignore) {
    if (!a || !b || a == b) return;
    if (ignore) {
        ignoredPairs_.insert(key(a, b));
        a->hasIgnores_ = b->hasIgnores_ = true;
    } else {
        // The flags stay set; they only mean that a pair may exist.
        ignoredPairs_.erase(key(a, b));
    }
}

bool Physics::GetIgnoreCollision(BoxCollider* a, BoxCollider* b) {
    return a && b && ignoredPairs_.count(key(a, b));
}

void Physics::forget(uint64_t id) {
    std::erase_if(ignoredPairs_, [id](const auto& p) { return p.first == id || p.second == id; });
}

void Physics::IgnoreLayerCollision(int la, int lb, bool ignore) {
    if (!validLayer(la) || !validLayer(lb)) return;
    if (ignore) {
        // Stored both ways so lookup order does not matter: layers 2 and 5 set bit 5 in row 2 and
        // bit 2 in row 5.
        ignoredLayers_[la] |= 1u << lb;
        ignoredLayers_[lb] |= 1u << la;
    } else {
        ignoredLayers_[la] &= ~(1u << lb);
        ignoredLayers_[lb] &= ~(1u << la);
    }
}

bool Physics::GetIgnoreLayerCollision(int la, int lb) {
    return validLayer(la) && validLayer(lb) && (ignoredLayers_[la] & (1u << lb));
}

bool Physics::canCollide(const BoxCollider& a, const BoxCollider& b) {
    if (GetIgnoreLayerCollision(a.gameObject()->layer, b.gameObject()->layer)) return false;
    // The flags avoid a set lookup for colliders that were never ignored.
    if ((a.hasIgnores_ && b.hasIgnores_) && ignoredPairs_.count(key(&a, &b))) return false;
    return true;
}

// The collider list is kept, since live colliders still hold their indexes into it.
void Physics::resetStatics() {
    ignoredPairs_.clear();
    for (auto& l : ignoredLayers_)
        l = 0;
}

} // namespace velmora
