#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and the hierarchy.
// Every GameObject has exactly one, reached as `go.transform`.
#include "engine/core/Math.h"

#include <cstdint>
#include <string_view>

namespace velmora {

class GameObject;

enum class Space { Self, World };

class Transform {
  public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }

    // ---- local values
    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 p) {
        localPosition_ = p;
        changed();
    }
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(Quaternion q);
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 s) {
        localScale_ = s;
        changed();
    }
    // Degrees; reads back exactly what was last set while the rotation is unchanged since.
    Vector3 localEulerAngles() const;
    void setLocalEulerAngles(Vector3 degrees);

    // ---- world values
    Vector3 position() const;
    void setPosition(Vector3 p);
    Quaternion rotation() const;
    void setRotation(Quaternion q);
    Vector3 eulerAngles() const;
    void setEulerAngles(Vector3 degrees);
    Vector3 lossyScale() const;
    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;
    Matrix4 localMatrix() const;

    void Translate(Vector3 delta, Space space = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 worldTarget, Vector3 worldUp = {0, 1, 0});
    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const;
    Vector3 InverseTransformDirection(Vector3 d) const;

    // ---- hierarchy
    Transform* parent() const;
    Transform* root() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // A direct child by name, or a path of names "a/b/c".
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform* other) const;

    // Copies the local values of another transform (used by Instantiate).
    void copyLocalFrom(const Transform& o);

    // Grows whenever the world values may have changed since one of them was last read (this
    // transform's local values or any parent's, or the parent itself): a cache of something
    // derived from them reads them, then compares this.
    uint64_t worldChanges() const { return worldChanges_; }

  private:
    friend class GameObject;
    // The world values are kept once worked out, until a change here or above: marks this
    // transform and those below stale. A stale transform has only stale ones below it, so the
    // walk stops at the first it meets.
    void changed() {
        if (stale_ != kStaleAll) markStale();
    }
    void markStale();
    enum : uint8_t { kStaleMatrix = 1, kStaleInverse = 2, kStaleRotation = 4, kStaleAll = 7 };

    GameObject* owner_;
    Vector3 localPosition_{0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1};
    Vector3 eulerHint_{0};
    bool eulerHintValid_ = true;
    mutable uint8_t stale_ = kStaleAll;
    uint64_t worldChanges_ = 0;
    mutable Matrix4 world_{1};
    mutable Matrix4 worldInverse_{1};
    mutable Quaternion worldRotation_{1, 0, 0, 0};
};

} // namespace velmora
