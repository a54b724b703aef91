#pragma once
// Colliders: the shape of their object for contacts and ray casts. On an object with a RigidBody
// they are that body's shape; on one without, they are static (they never move unless code moves
// their object, and then they follow at the next step). The object's world scale scales the shape.
// Give the shape to the constructor (AddComponent<BoxCollider>(size)); after editing the fields of a
// woken collider, call ShapeChanged().
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"

class btCollisionObject;
class btCollisionShape;
class btCompoundShape;

namespace gf {

class Mesh;
class RigidBody;

class Collider : public Component {
 public:
  ~Collider() override;

  // The shape fields changed: the body or static object takes the new shape.
  void ShapeChanged();

  // For the adapter: the shape with this object's scale and centre applied (owned here).
  btCollisionShape* Shape();
  btCollisionObject* StaticObject() const { return m_static.get(); }
  // A RigidBody on this object took over (or let go of) the shape.
  void BodyAppeared();
  void BodyLeft();

 protected:
  Collider();
  // The shape in the object's frame before scale and centre.
  virtual std::unique_ptr<btCollisionShape> MakeShape() const = 0;
  virtual glm::vec3 Center() const { return glm::vec3(0.0f); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  void AddStatic();
  void RemoveStatic();
  void SyncStatic();

  std::unique_ptr<btCollisionShape> m_shape;
  std::unique_ptr<btCompoundShape> m_compound;  // only when the centre is off the origin
  std::unique_ptr<btCollisionObject> m_static;
  glm::vec3 m_shapeScale{1.0f};
  glm::mat4 m_staticPose{0.0f};
  bool m_staticInWorld = false;
  bool m_remake = false;  // ShapeChanged: the next Shape() builds anew
};

// A box of `m_size` (world units before scale) centred on `m_center` in the object's frame.
class BoxCollider : public Collider {
 public:
  explicit BoxCollider(glm::vec3 size = glm::vec3(1.0f), glm::vec3 center = glm::vec3(0.0f)) : m_size(size), m_center(center) {}
  glm::vec3 m_size;
  glm::vec3 m_center;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape() const override;
  glm::vec3 Center() const override { return m_center; }
};

// The convex hull of a mesh's vertices (the mesh may be concave: its hull is what collides).
class ConvexMeshCollider : public Collider {
 public:
  explicit ConvexMeshCollider(std::shared_ptr<const Mesh> mesh = nullptr) : m_mesh(std::move(mesh)) {}
  std::shared_ptr<const Mesh> m_mesh;

 protected:
  std::unique_ptr<btCollisionShape> MakeShape() const override;
};

}  // namespace gf
