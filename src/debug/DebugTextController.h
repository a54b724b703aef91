#pragma once
// DebugTextController: a small label in the world (a text on a world-space canvas) that always
// faces the same way; with m_isUserName it shows the local player's name.
#include "engine/Component.h"
#include "engine/Object.h"

namespace gf {

class Text;

class DebugTextController : public Component {
 public:
  // Layout: whether the label shows the player's name, and the text it writes to.
  bool m_isUserName = false;
  Ref<Text> m_text;

 protected:
  // Writes the name ("Player" when the profile's is empty) when m_isUserName.
  void Awake() override;
  // Resets the world rotation, so parents that turn do not turn the label.
  void LateUpdate() override;
};

}  // namespace gf
