#pragma once
// The match's sounds and vibrations: they follow the events of the driver on the same object.
#include "engine/Component.h"

namespace gf {

// Add after the GameFieldController of its object; it listens for as long as it lives.
class MatchFeedback : public Component {
 protected:
  void Awake() override;
};

}  // namespace gf
