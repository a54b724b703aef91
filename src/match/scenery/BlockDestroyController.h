#pragma once
// BlockDestroyController: makes one road piece a droppable block. Until its fall step it is a
// kinematic body held in place (mass 10, angular drag 0.5, x and z frozen); DestroyBlock() hands
// it to gravity, so it drops straight down turning freely, and switches it off after
// k_SWITCH_OFF_DELAY. A block never moves up: an upward push is cancelled every physics step.
#include "engine/Component.h"
#include "engine/Object.h"

namespace gf {

class RigidBody;

class BlockDestroyController : public Component {
 public:
  static constexpr float k_MASS = 10.0f;
  static constexpr float k_ANGULAR_DRAG = 0.5f;
  static constexpr double k_SWITCH_OFF_DELAY = 3.0;   // seconds from the drop to switched off

  // Gives `object` the block's body: kinematic, with the settings above (kept when it has one).
  static RigidBody& MakeBody(GameObject& object);
  // Lets the block fall; it is switched off k_SWITCH_OFF_DELAY later. A second call does nothing.
  void DestroyBlock();
  bool IsFalling() const { return m_falling; }
  RigidBody* Body() const { return m_body.Get(); }

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  Routine SwitchOffLater();
  Ref<RigidBody> m_body;
  bool m_falling = false;
};

}  // namespace gf
