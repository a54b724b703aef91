#pragma once
// Loose parts of a character (ears, tails, manes) and the proxy they hang from.
//
// RagdollController sits on a node directly below the character; every rigid body in its subtree
// is a loose part, held by a fixed joint (and a character joint) to the proxy's body. In a match
// the parts leave the character 500 ms after they start and are simulated on their own, following
// the proxy through their joints; when the participant dies they are thrown, hang loosely from
// their character joints and are switched off 4 s later. In the menus, and on a model a screen
// shows during a match, they stay on the model.
// GamePlayRagdollDummyController is that proxy: a kinematic body that follows a character node,
// turning lazily toward it so the parts swing as the character turns.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"
#include "engine/Object.h"

namespace gf {

class CharacterJoint;
class FixedJoint;
class RigidBody;

class RagdollController : public Component {
 public:
  static constexpr float k_MENU_DRAG = 6.0f;
  static constexpr float k_MENU_INERTIA_SCALE = 6.0f;
  static constexpr float k_GAMEPLAY_INERTIA_SCALE = 2.0f;
  static constexpr double k_DETACH_SECONDS = 0.5;
  static constexpr float k_DEATH_IMPULSE = 40.0f;     // N·s, per axis at most
  static constexpr float k_DEATH_LIMIT_DEGREES = 45.0f;
  static constexpr double k_SWITCH_OFF_SECONDS = 4.0;

  struct Part {
    Ref<RigidBody> rigidBody;
    Ref<GameObject> object;
    Ref<FixedJoint> fixedJoint;          // null when the part has none
    Ref<CharacterJoint> characterJoint;  // likewise
    glm::vec3 localPosition{0.0f};       // relative to the parent node when recorded
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };

  // Layout: drag of the parts in a match.
  float m_drag = 1.0f;

  // Set before the part starts to keep it on its parent (the skin popup).
  bool HoldParent() const { return m_holdParent; }
  void SetHoldParent(bool hold) { m_holdParent = hold; }

  // Read by tests and the death sequences.
  int PlayerIndex() const { return m_playerIndex; }
  const std::vector<Part>& Children() const { return m_children; }

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  void RecordParts(GameObject& object, bool gameplay);
  void OnDeath();

  bool m_holdParent = false;
  Ref<GameObject> m_parentTransform;  // the node it hangs from (its object)
  int m_playerIndex = -1;
  std::vector<Part> m_children;
};

class GamePlayRagdollDummyController : public Component {
 public:
  static constexpr float k_TURN_BLEND = 0.25f;  // share of the way to the parent's rotation per step

  // Layout: the character node to follow, and an object it carries in a match (may be null).
  Ref<GameObject> parent;
  Ref<GameObject> m_coaster;

  RigidBody* Body() const { return rigidBody.Get(); }

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  Ref<RigidBody> rigidBody;
};

}  // namespace gf
