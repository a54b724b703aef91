#pragma once
// PhysicsWorld: the one Bullet world behind the physics components. Made by the first body or
// collider that is switched on, freed when the last one leaves; it steps in the engine's physics
// phase and draws interpolating bodies after it (see Physics.h for the order). Only the physics
// components talk to it.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

class btBroadphaseInterface;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace gf {

class Collider;
class Joint;
class RigidBody;

class PhysicsWorld {
 public:
  // The live world, or null.
  static PhysicsWorld* Current() { return s_current; }
  // The live world, made (with its engine hooks) when there is none.
  static PhysicsWorld& Acquire();

  btDiscreteDynamicsWorld& World() { return *m_world; }

  void AddBody(RigidBody* body);
  void RemoveBody(RigidBody* body);  // also takes the joints on it out of force
  void AddStatic(Collider* collider);
  void RemoveStatic(Collider* collider);
  // Joints are known with or without a world (they make none): they come into force in the
  // steps of whichever world holds their bodies.
  static void AddJoint(Joint* joint);
  static void RemoveJoint(Joint* joint);
  // Bodies that use gravity take the new world gravity.
  void GravityChanged();
  int BodyCount() const { return static_cast<int>(m_bodies.size()); }

  // One 1/60 s step; the engine's PhysicsStep hook calls it.
  void Step();

 private:
  PhysicsWorld();
  ~PhysicsWorld();
  // Frees the world when nothing is left in it.
  void ReleaseIfEmpty();
  void DrawInterpolated();

  static PhysicsWorld* s_current;

  std::unique_ptr<btDefaultCollisionConfiguration> m_configuration;
  std::unique_ptr<btCollisionDispatcher> m_dispatcher;
  std::unique_ptr<btBroadphaseInterface> m_broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
  std::unique_ptr<btDiscreteDynamicsWorld> m_world;
  std::vector<RigidBody*> m_bodies;
  std::vector<Collider*> m_statics;
  static std::vector<Joint*> s_joints;
  int m_stepHook = 0;
  int m_drawHook = 0;
};


}  // namespace gf
