#pragma once
// BlockDestroyController: makes one road piece a droppable block. Until its fall stage it is a
// kinematic body held in place; DestroyBlock() lets gravity take it, straight down (x and z stay
// frozen), and switches it off after k_SWITCH_OFF_DELAY.
//
// The body's settings are kept here as plain data so a physics body can be made from them; until
// the engine simulates bodies, the block integrates its own vertical fall in the physics step.
#include "engine/Component.h"

namespace gf {

// The droppable block's rigid-body settings (scene data of the road pieces).
struct BlockBody {
  float mass = 10.0f;
  float angularDrag = 0.5f;
  bool kinematic = true;
  bool freezePositionX = true, freezePositionZ = true;  // it can only move vertically and turn
  float velocityY = 0.0f;                               // world units per second, up positive
};

class BlockDestroyController : public Component {
 public:
  static constexpr float k_GRAVITY = -9.81f;          // world units per second squared
  static constexpr double k_SWITCH_OFF_DELAY = 3.0;   // seconds from the drop to switched off

  // Lets the block fall; it is switched off k_SWITCH_OFF_DELAY later. A second call does nothing.
  void DestroyBlock();
  bool IsFalling() const { return !m_body.kinematic; }
  const BlockBody& Body() const { return m_body; }

 protected:
  void FixedUpdate() override;

 private:
  Routine SwitchOffLater();
  BlockBody m_body;
};

}  // namespace gf
