#pragma once
// Opens the rank screens' popups when the flow asks for them: on a profile's first match of the
// run the rank list, then the tutorial, then the camera's fly-in; on every arrival in the main
// menu the rank-up popup for the ranks still queued.
#include "engine/Component.h"

namespace gf {

class FirstMatchPopups : public Component {
 protected:
  void Awake() override;
};

}  // namespace gf
