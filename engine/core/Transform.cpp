/*
 * Works out world position, rotation and matrices from local values by recursing up the parent
 * chain, and turns world-space writes back into local ones. The matrix, its inverse and the
 * rotation are cached behind one stale bit apiece; position and lossy scale are computed on each
 * call. Every setter here ends in changed(), directly or through another setter, so a new one that
 * writes a local value must do the same. The hierarchy itself lives in GameObject, and the parent
 * and child calls go through the owner.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

namespace velmora {

void Transform::markStale() {
    stale_ = kStaleAll;
    ++worldChanges_;
    for (const auto& c : owner_->children())
        c->transform.changed();
}

// Normalizing keeps repeated multiplication from drifting away from unit length, which would leak
// scale into the matrix. The typed angles no longer describe the rotation, so the hint is dropped.
void Transform::setLocalRotation(Quaternion q) {
    localRotation_ = glm::normalize(q);
    eulerHintValid_ = false;
    changed();
}

Vector3 Transform::localEulerAngles() const {
    return eulerHintValid_ ? eulerHint_ : math::eulerAngles(localRotation_);
}

// Keeps the angles as given, because a quaternion cannot hold them: 370 degrees reads back as 370,
// not as an equivalent angle.
void Transform::setLocalEulerAngles(Vector3 degrees) {
    localRotation_ = math::euler(degrees);
    eulerHint_ = degrees;
    eulerHintValid_ = true;
    changed();
}

// Translation times rotation times scale, so a point is scaled first, then rotated, then moved.
Matrix4 Transform::localMatrix() const {
    Matrix4 m = glm::translate(Matrix4(1), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

Matrix4 Transform::localToWorldMatrix() const {
    if (stale_ & kStaleMatrix) {
        Transform* p = parent();
        // Reading the parent's matrix clears its stale bit too. That keeps a fresh transform from
        // sitting below a fully stale one, where changed() would stop early and leave this cache
        // outdated.
        world_ = p ? p->localToWorldMatrix() * localMatrix() : localMatrix();
        stale_ &= uint8_t(~kStaleMatrix);
    }
    return world_;
}

Matrix4 Transform::worldToLocalMatrix() const {
    if (stale_ & kStaleInverse) {
        worldInverse_ = glm::inverse(localToWorldMatrix());
        stale_ &= uint8_t(~kStaleInverse);
    }
    return worldInverse_;
}

Vector3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vector3 pos) {
    Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(pos) : pos;
    changed();
}

Quaternion Transform::rotation() const {
    if (stale_ & kStaleRotation) {
        Transform* p = parent();
        worldRotation_ = p ? p->rotation() * localRotation_ : localRotation_;
        stale_ &= uint8_t(~kStaleRotation);
    }
    return worldRotation_;
}

void Transform::setRotation(Quaternion q) {
    Transform* p = parent();
    // World rotation is parent * local, so the local one is inverse(parent) * q.
    setLocalRotation(p ? glm::inverse(p->rotation()) * q : q);
}

Vector3 Transform::eulerAngles() const {
    return math::eulerAngles(rotation());
}

void Transform::setEulerAngles(Vector3 degrees) {
    // Without a parent, world and local angles are the same, so this path keeps the hint that
    // setRotation would discard.
    if (!parent()) {
        setLocalEulerAngles(degrees);
        return;
    }
    setRotation(math::euler(degrees));
}

Vector3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::Translate(Vector3 delta, Space space) {
    // Only rotation is applied to the delta, so the object's scale does not stretch the distance
    // moved.
    if (space == Space::Self) delta = TransformDirection(delta);
    setPosition(position() + delta);
}

void Transform::Rotate(Vector3 eulerDegrees, Space space) {
    Quaternion q = math::euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
    Quaternion q = math::angleAxis(degrees, axis);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = math::angleAxis(degrees, axis);
    // Turns the offset from the point, then the object itself by the same amount. With 180 degrees
    // about y around (1,0,0), an object at (2,0,0) ends at (0,0,0).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    setRotation(math::lookRotation(target - position(), worldUp));
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1));
}
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1));
}
Vector3 Transform::TransformDirection(Vector3 d) const {
    return rotation() * d;
}
Vector3 Transform::InverseTransformDirection(Vector3 d) const {
    return glm::inverse(rotation()) * d;
}

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform : nullptr;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent())
        t = p;
    return const_cast<Transform*>(t);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // The world values must be read before reparenting; afterwards they would be worked out
    // through the new parent.
    Vector3 pos = position();
    Quaternion rot = rotation();
    Vector3 scale = lossyScale();
    owner_->reparent(newParent ? newParent->gameObject() : nullptr);
    if (worldPositionStays) {
        setPosition(pos);
        setRotation(rot);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3(1);
        // A world scale of 6 under a parent of 2 gives a local 3. The floor avoids dividing by a
        // parent scale of zero.
        localScale_ = scale / glm::max(ps, Vector3(1e-6f));
        changed();
    }
}

int Transform::childCount() const {
    return static_cast<int>(owner_->children().size());
}

Transform* Transform::GetChild(int index) const {
    const auto& c = owner_->children();
    if (index < 0 || index >= static_cast<int>(c.size())) return nullptr;
    return &c[index]->transform;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    // For "a/b" the first pass finds child "a" and leaves "b", the second finds "b" and leaves
    // nothing. The first child with a matching name is taken and its later namesakes are not
    // tried; an unknown name ends the loop with null.
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& c : cur->owner_->children())
            if (c->name == part) {
                next = &c->transform;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // cur is still this only when the path was empty, which counts as not found.
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

int Transform::GetSiblingIndex() const {
    GameObject* p = owner_->parent();
    if (!p) return 0;
    const auto& c = p->children();
    for (size_t i = 0; i < c.size(); ++i)
        if (c[i].get() == owner_) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    owner_->setSiblingIndex(index);
}

// The walk starts at this transform, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == other) return true;
    return false;
}

void Transform::copyLocalFrom(const Transform& o) {
    localPosition_ = o.localPosition_;
    localRotation_ = o.localRotation_;
    localScale_ = o.localScale_;
    // The hint travels with the rotation, so the copy reads back the same angles as the source.
    eulerHint_ = o.eulerHint_;
    eulerHintValid_ = o.eulerHintValid_;
    changed();
}

} // namespace velmora
