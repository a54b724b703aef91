#pragma once
// Physics: rigid bodies, colliders and joints on scene objects, simulated by Bullet (its core only:
// LinearMath, BulletCollision, BulletDynamics) in the engine's fixed 1/60 s phase.
//
// Units: metres = world units, seconds, kilograms, degrees for joint limits. Every body, collider
// and joint is a component (RigidBody.h, Colliders.h, Joints.h); the world behind them is made
// when the first one is switched on and freed when the last one goes, so a scene without bodies
// costs nothing. Each physics step, after the components' FixedUpdate:
//   1. poses set by code since the last step reach their bodies: a dynamic body is teleported when
//      its own Transform was set (a moving parent does not carry it; its joints do); a kinematic
//      body is teleported to its Transform's pose, or moved, with a velocity, to its MovePosition /
//      MoveRotation target;
//   2. Bullet advances 1/60 s;
//   3. every dynamic body's pose is written back to its Transform (world pose).
// After the physics steps of a frame, interpolating bodies draw between their last two steps.
// Everything runs on the main thread; headless runs step exactly like windowed ones.
#include <glm/glm.hpp>

namespace gf {

class Collider;
class GameObject;
class RigidBody;

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;           // from the ray's origin, world units
  Collider* collider = nullptr;    // what was hit (valid for the frame)
  RigidBody* rigidBody = nullptr;  // its body, or null for a static collider
  GameObject* gameObject = nullptr;
};

namespace Physics {

inline constexpr glm::vec3 k_DEFAULT_GRAVITY{0.0f, -9.81f, 0.0f};  // m/s²
inline constexpr int k_ALL_LAYERS = ~0;
inline constexpr int k_LAYER_COUNT = 32;

// The mask bit of a layer (0 … 31), for ray casts.
constexpr int LayerBit(int layer) { return static_cast<int>(1u << layer); }

// The closest collider the ray from `origin` along `direction` (need not be unit) meets within
// `maxDistance`, counting only colliders whose object's layer is in `layerMask`. False, `hit`
// untouched, when nothing is met or no world exists.
bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
             int layerMask = k_ALL_LAYERS);

// World gravity (m/s²) for bodies that use gravity; kept across worlds.
glm::vec3 Gravity();
void SetGravity(const glm::vec3& gravity);

// Whether a world exists now (some body or collider is switched on), and how many bodies it holds.
bool WorldExists();
int BodyCount();

}  // namespace Physics
}  // namespace gf
