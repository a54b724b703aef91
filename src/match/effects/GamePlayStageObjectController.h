#pragma once
// GamePlayStageObjectController: a prop standing on the road. Shortly after it appears it finds
// the block under it with a ray and rides it: when the block drops with the falling floor the prop
// goes down with it, and once it falls fast it tumbles free and is switched off.
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"

namespace gf {

class RigidBody;

class GamePlayStageObjectController : public Component {
 public:
  static constexpr int k_LAYER = 10;
  static constexpr double k_FIND_DELAY = 0.1;        // seconds before it looks for its block
  static constexpr float k_RAY_HEIGHT = 5.0f, k_RAY_LENGTH = 10.0f;
  static constexpr float k_TIP_SPEED = -20.0f;       // vertical speed at which it tumbles free
  static constexpr double k_TIPPED_OFF_DELAY = 3.0;
  static constexpr float k_OFF_HEIGHT = -30.0f;

  Ref<RigidBody> rigidBody;   // taken (or added) when it starts
  Ref<GameObject> parent;     // the block it rides, once found
  bool foundParent = false;
  glm::vec3 prevPos{0.0f};
  bool Tipped() const { return m_tipped; }

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  Routine FindParent();
  Routine SwitchOffLater();
  bool m_tipped = false;
};

}  // namespace gf
