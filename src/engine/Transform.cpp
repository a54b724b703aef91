/*
 * Keeps the node tree and derives world poses from local ones. Changes to the local pose or the
 * parent mark the subtree dirty, and LocalToWorld rebuilds a dirty matrix on the next read,
 * bringing the parent's up to date first. World rotation and scale bypass that cache and are
 * multiplied up the parent chain on every call. The world setters convert into the parent's space
 * and then go through the local setters.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"

namespace gf {
namespace {

// Maps an angle into [0, 360): 370 gives 10 and -30 gives 330.
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // fmod of a value just below 0 can round up to exactly 360
  return d >= 360.0f ? 0.0f : d;
}

}  // namespace

glm::quat QuatFromEuler(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // The rightmost factor acts first. For (90, 0, 0) the forward axis (0, 0, 1) becomes (0, -1, 0).
  return qy * qx * qz;
}

// The result is the same rotation but not always the same angles: asin limits the pitch to -90 to
// 90 before wrapping, so (120, 0, 0) comes back as about (60, 180, 180).
glm::vec3 EulerFromQuat(const glm::quat& rotation) {
  // R = Ry * Rx * Rz: row 1, column 2 is -sin(x); glm matrices are indexed [column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  // Rounding can push the element slightly past 1, where asin would return NaN.
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx), y, z;
  if (std::abs(sx) < 0.99999f) {
    // Both arguments of each atan2 carry the factor cos(x), which cancels while it is above zero.
    // Beyond about 89.7 degrees of pitch it is too small to rely on, hence the other branch.
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: only y + z (or y - z) is defined; put it all in y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  const glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
  return {Wrap360(d.x), Wrap360(d.y), Wrap360(d.z)};
}

// Hierarchy ---------------------------------------------------------------------------------

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
  if (parent == m_parent) return;
  assert((!parent || !parent->IsChildOf(*this)) && "SetParent: the new parent lies below this node");
  // Still refuses the move where the assert is compiled out; a cycle would make the walks up the
  // parent chain endless.
  if (parent && parent->IsChildOf(*this)) return;

  // The activity and world pose must be read before detaching, because both depend on the old
  // parent.
  const bool wasActive = m_gameObject.ActiveInHierarchy();
  const glm::vec3 worldPosition = Position();
  const glm::quat worldRotation = Rotation();
  const glm::vec3 worldScale = LossyScale();

  DetachFromParent();
  m_parent = parent;
  if (parent) parent->m_children.push_back(this);

  if (keepWorldPose) {
    if (parent) {
      m_localPosition = parent->InverseTransformPoint(worldPosition);
      m_localRotation = glm::normalize(glm::inverse(parent->Rotation()) * worldRotation);
      // Divides out the new parent's scale: world scale 6 under a parent scale of 2 gives 3. An
      // axis the parent scales to 0 cannot be recovered and gets 0.
      const glm::vec3 ps = parent->LossyScale();
      m_localScale = {ps.x != 0 ? worldScale.x / ps.x : 0.0f, ps.y != 0 ? worldScale.y / ps.y : 0.0f,
                      ps.z != 0 ? worldScale.z / ps.z : 0.0f};
    } else {
      m_localPosition = worldPosition;
      m_localRotation = worldRotation;
      m_localScale = worldScale;
    }
  }
  MarkDirty();
  m_gameObject.HierarchyActivityChanged(wasActive);
}

void Transform::DetachFromParent() {
  if (!m_parent) return;
  auto& siblings = m_parent->m_children;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  m_parent = nullptr;
}

// A node without a parent reports 0.
int Transform::SiblingIndex() const {
  if (!m_parent) return 0;
  const auto& siblings = m_parent->m_children;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!m_parent) return;
  auto& siblings = m_parent->m_children;
  siblings.erase(siblings.begin() + SiblingIndex());
  // The index counts positions after this node is taken out: in A, B, C, moving A to 1 gives B, A,
  // C.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  // The count still includes this node, so it is one too high after the removal and is clamped to
  // the end.
  if (m_parent) SetSiblingIndex(static_cast<int>(m_parent->m_children.size()));
}

Transform* Transform::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* child : m_children) {
    if (child->m_gameObject.Name() != head) continue;
    if (slash == std::string_view::npos) return child;
    // When several siblings share a name, a branch that lacks the rest of the path is passed over
    // and the next one is tried.
    if (Transform* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->m_parent)
    if (t == &other) return true;
  return false;
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->m_parent) t = t->m_parent;
  return *t;
}

// Local pose --------------------------------------------------------------------------------

void Transform::SetLocalPosition(const glm::vec3& position) {
  m_localPosition = position;
  MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
  m_localRotation = glm::normalize(rotation);
  MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& scale) {
  m_localScale = scale;
  MarkDirty();
}

glm::vec3 Transform::LocalEulerAngles() const { return EulerFromQuat(m_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

// LocalToWorld cleans the ancestors before the node itself, so a dirty node has no clean
// descendants and the early return skips nothing that needs marking.
void Transform::MarkDirty() {
  if (m_dirty) return;  // the children were marked when this node was
  m_dirty = true;
  for (Transform* child : m_children) child->MarkDirty();
}

// World pose --------------------------------------------------------------------------------

const glm::mat4& Transform::LocalToWorld() const {
  if (m_dirty) {
    // Scale acts first, then rotation, then translation: with scale 2 and position (1, 0, 0), the
    // local point (1, 0, 0) lands at (3, 0, 0).
    glm::mat4 local = glm::translate(glm::mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                      glm::scale(glm::mat4(1.0f), m_localScale);
    m_localToWorld = m_parent ? m_parent->LocalToWorld() * local : local;
    m_dirty = false;
  }
  return m_localToWorld;
}

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorld()[3]); }

glm::quat Transform::Rotation() const {
  return m_parent ? glm::normalize(m_parent->Rotation() * m_localRotation) : m_localRotation;
}

glm::vec3 Transform::EulerAngles() const { return EulerFromQuat(Rotation()); }

glm::vec3 Transform::LossyScale() const {
  return m_parent ? m_parent->LossyScale() * m_localScale : m_localScale;
}

void Transform::SetPosition(const glm::vec3& position) {
  SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const glm::quat& rotation) {
  // Solves world = parent * local for the local rotation: under a parent turned 90 degrees about
  // y, a world turn of 120 is stored as 30.
  SetLocalRotation(m_parent ? glm::inverse(m_parent->Rotation()) * rotation : rotation);
}

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
  const glm::vec3 forward = target - Position();
  // A target at the node's own position gives no direction, so the rotation stays unchanged.
  if (glm::dot(forward, forward) < 1e-12f) return;
  const glm::vec3 f = glm::normalize(forward);
  glm::vec3 r = glm::cross(up, f);
  // Looking straight along `up`: any right axis perpendicular to it will do.
  if (glm::dot(r, r) < 1e-12f) r = glm::cross(std::abs(f.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1), f);
  r = glm::normalize(r);
  const glm::vec3 u = glm::cross(f, r);
  // The columns are where the x, y and z axes end up. With up = y and f = z, r is x and u is y,
  // which is the identity.
  SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

void Transform::Rotate(const glm::vec3& degrees) { SetLocalRotation(m_localRotation * QuatFromEuler(degrees)); }

}  // namespace gf
