#pragma once
// Transform: a scene object's place in the hierarchy and its pose relative to its parent.
//
// Conventions (the layout data of the game is written in them): y is up, z is forward, angles
// are in degrees, and Euler angles are applied z first, then x, then y, each about the parent's
// axes. A positive x angle pitches the forward axis down. World values are derived from the
// parent chain and cached until a local value above them changes.
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace gf {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : m_gameObject(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& GetGameObject() const { return m_gameObject; }

  // Hierarchy -------------------------------------------------------------------------------
  Transform* Parent() const { return m_parent; }
  // Moves this node under `parent` (null: to the scene root), appended after its siblings. With
  // `keepWorldPose` the world position, rotation and scale stay as they were; otherwise the local
  // values stay. A parent inside this node's own subtree is refused (asserts in debug builds).
  void SetParent(Transform* parent, bool keepWorldPose = true);
  int ChildCount() const { return static_cast<int>(m_children.size()); }
  Transform* GetChild(int index) const { return m_children[index]; }
  // Position among the parent's children; setting it reorders the siblings.
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // The descendant at a '/'-separated path of names ("Panel/StartButton"), or null.
  Transform* Find(std::string_view path) const;
  // True when this node is `other` or lies below it.
  bool IsChildOf(const Transform& other) const;
  Transform& Root();

  // Local pose ------------------------------------------------------------------------------
  const glm::vec3& LocalPosition() const { return m_localPosition; }
  const glm::quat& LocalRotation() const { return m_localRotation; }
  const glm::vec3& LocalScale() const { return m_localScale; }
  void SetLocalPosition(const glm::vec3& position);
  void SetLocalRotation(const glm::quat& rotation);
  void SetLocalScale(const glm::vec3& scale);
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  // World pose ------------------------------------------------------------------------------
  glm::vec3 Position() const;
  glm::quat Rotation() const;
  glm::vec3 EulerAngles() const;
  // The world scale, ignoring shear from rotated, non-uniformly scaled parents.
  glm::vec3 LossyScale() const;
  void SetPosition(const glm::vec3& position);
  void SetRotation(const glm::quat& rotation);
  void SetEulerAngles(const glm::vec3& degrees);
  const glm::mat4& LocalToWorld() const;
  glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }

  // Directions and conversions ----------------------------------------------------------------
  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(Rotation()) * world;
  }
  // Turns the node so that its forward axis points at `target` (world), its up axis toward `up`.
  void LookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));
  // Adds a rotation by Euler angles (degrees), about the node's own axes.
  void Rotate(const glm::vec3& degrees);
  void Translate(const glm::vec3& worldOffset) { SetPosition(Position() + worldOffset); }

 private:
  friend class GameObject;
  friend class Engine;
  void MarkDirty();
  void DetachFromParent();

  GameObject& m_gameObject;
  Transform* m_parent = nullptr;
  std::vector<Transform*> m_children;
  glm::vec3 m_localPosition{0.0f};
  glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 m_localScale{1.0f};
  mutable glm::mat4 m_localToWorld{1.0f};
  mutable bool m_dirty = true;
};

// Euler angles (degrees, z then x then y) to a rotation and back; angles come back in [0, 360).
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& rotation);

}  // namespace gf
