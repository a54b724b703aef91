#include "engine/physics/Colliders.h"

#include <unordered_map>
#include <vector>

#include <BulletCollision/CollisionShapes/btShapeHull.h>

#include "engine/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"

namespace gf {
namespace {
constexpr float k_MIN_EXTENT = 1e-4f;  // half-size floor so a flat box still has a volume, units
constexpr float k_SCALE_CHANGE = 1e-5f;
}  // namespace

Collider::Collider() = default;

Collider::~Collider() {
  if (m_staticInWorld && PhysicsWorld::Current()) RemoveStatic();
}

void Collider::OnEnable() {
  if (RigidBody* body = GetGameObject().GetComponent<RigidBody>()) {
    body->RebuildShape();
    return;
  }
  AddStatic();
}

void Collider::OnDisable() {
  RemoveStatic();
  if (RigidBody* body = GetGameObject().GetComponent<RigidBody>()) body->RebuildShape();
}

void Collider::OnDestroy() { RemoveStatic(); }

void Collider::BodyAppeared() { RemoveStatic(); }

void Collider::BodyLeft() {
  // The IsDestroying() check keeps a dying object from putting itself back into the world.
  if (IsActiveAndEnabled() && !IsDestroying()) AddStatic();
}

btCollisionShape* Collider::Shape() {
  const glm::vec3 scale = GetTransform().LossyScale();
  if (!m_shape || m_remake) {
    // Only while no body or static object holds the old shape (ShapeChanged takes them out).
    m_compound.reset();
    m_shape = MakeShape();
    m_remake = false;
    const glm::vec3 centre = Center();
    if (centre != glm::vec3(0.0f)) {
      m_compound = std::make_unique<btCompoundShape>();
      m_compound->addChildShape(btTransform::getIdentity(), m_shape.get());
    }
    // A zero scale makes the test below succeed for any usable scale, so a new shape gets its
    // scaling and the compound's child its real offset.
    m_shapeScale = glm::vec3(0.0f);
  }
  // Compared with the scale last applied, not last seen, so tiny changes add up until they count.
  if (glm::length(scale - m_shapeScale) > k_SCALE_CHANGE) {
    // Rescaled in place: whoever holds the shape sees the new size at the next step.
    m_shapeScale = scale;
    m_shape->setLocalScaling(ToBt(scale));
    // The offset is scaled by hand because only the child shape carries the scaling: centre (0, 1,
    // 0) at scale 2 puts the child at (0, 2, 0).
    if (m_compound) m_compound->updateChildTransform(0, btTransform(btQuaternion::getIdentity(), ToBt(Center() * scale)));
  }
  return m_compound ? static_cast<btCollisionShape*>(m_compound.get()) : m_shape.get();
}

void Collider::ShapeChanged() {
  // If neither branch below applies, the flag waits and the next Shape() call does the rebuilding.
  m_remake = true;
  if (RigidBody* body = GetGameObject().GetComponent<RigidBody>(); body && body->InWorld()) {
    body->RebuildShape();
    return;
  }
  if (m_staticInWorld) {
    RemoveStatic();
    AddStatic();
  }
}

void Collider::AddStatic() {
  if (m_staticInWorld || !IsActiveAndEnabled()) return;
  PhysicsWorld& world = PhysicsWorld::Acquire();
  if (!m_static) m_static = std::make_unique<btCollisionObject>();
  m_static->setCollisionShape(Shape());
  m_static->setUserPointer(this);
  m_staticPose = GetTransform().LocalToWorld();
  m_static->setWorldTransform(ToBt(GetTransform().Position(), GetTransform().Rotation()));
  // Static objects are masked out of each other's contacts, since neither side could move.
  world.World().addCollisionObject(m_static.get(), btBroadphaseProxy::StaticFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  m_staticInWorld = true;
  world.AddStatic(this);
}

void Collider::RemoveStatic() {
  if (!m_staticInWorld) return;
  // Cleared before the world is touched, so a second call returns at once.
  m_staticInWorld = false;
  if (PhysicsWorld* world = PhysicsWorld::Current()) {
    world->World().removeCollisionObject(m_static.get());
    world->RemoveStatic(this);  // may free the world
  }
}

// Needs a collider that is in the world, as m_static and the current world are used unchecked. The
// matrix includes scale, so a pure change of size is noticed too.
void Collider::SyncStatic() {
  const glm::mat4& pose = GetTransform().LocalToWorld();
  if (pose == m_staticPose) return;
  m_staticPose = pose;
  Shape();  // follows a change of scale
  m_static->setWorldTransform(ToBt(GetTransform().Position(), GetTransform().Rotation()));
  // Refreshes the broadphase bounds at once, so the object can be found at its new place.
  PhysicsWorld::Current()->World().updateSingleAabb(m_static.get());
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape() const {
  // Size (2, 2, 0) gives half extents (1, 1, 0.0001).
  const glm::vec3 half = glm::max(m_size * 0.5f, glm::vec3(k_MIN_EXTENT));
  return std::make_unique<btBoxShape>(ToBt(half));
}

namespace {

// Reduced hulls by mesh version (unique to a mesh's content): the board's hundreds of road pieces
// share a dozen meshes, and a hull took about a millisecond each, all in the frame a match is built.
struct HullCache {
  struct Entry {
    std::weak_ptr<const Mesh> mesh;
    std::vector<btVector3> points;
  };
  std::unordered_map<uint64_t, Entry> entries;
  static constexpr size_t k_PRUNE_AT = 256;  // entries; the dead meshes' ones go then

  static HullCache& Get() {
    static HullCache s_cache;
    return s_cache;
  }
  const std::vector<btVector3>* Find(const std::shared_ptr<const Mesh>& mesh) const {
    auto it = entries.find(mesh->Version());
    return it != entries.end() && it->second.mesh.lock() == mesh ? &it->second.points : nullptr;
  }
  void Add(const std::shared_ptr<const Mesh>& mesh, std::vector<btVector3> points) {
    if (entries.size() >= k_PRUNE_AT) std::erase_if(entries, [](const auto& e) { return e.second.mesh.expired(); });
    entries[mesh->Version()] = {mesh, std::move(points)};
  }
};

}  // namespace

std::unique_ptr<btCollisionShape> ConvexMeshCollider::MakeShape() const {
  auto hull = std::make_unique<btConvexHullShape>();
  if (m_mesh) {
    if (const std::vector<btVector3>* points = HullCache::Get().Find(m_mesh)) {
      for (const btVector3& p : *points) hull->addPoint(p, false);
      hull->recalcLocalAabb();
      return hull;
    }
    for (const Vertex& v : m_mesh->vertices) hull->addPoint(ToBt(v.position), false);
  }
  if (hull->getNumPoints() == 0) hull->addPoint(btVector3(0, 0, 0), false);
  hull->recalcLocalAabb();
  // Rounded primitives have hundreds of vertices; a reduced hull collides the same, faster.
  if (hull->getNumPoints() > 64) {
    btShapeHull reduced(hull.get());
    reduced.buildHull(hull->getMargin());
    auto small = std::make_unique<btConvexHullShape>();
    for (int i = 0; i < reduced.numVertices(); ++i) small->addPoint(reduced.getVertexPointer()[i], false);
    small->recalcLocalAabb();
    hull = std::move(small);
  }
  if (m_mesh) {
    const btVector3* points = hull->getUnscaledPoints();
    HullCache::Get().Add(m_mesh, std::vector<btVector3>(points, points + hull->getNumPoints()));
  }
  return hull;
}

}  // namespace gf
