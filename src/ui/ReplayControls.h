#pragma once
// A replay's controls at the foot of the HUD: pause or play, and the speed (1×, 2× or 4×), each by
// a tap. Shown only while the match plays a record back; the name strip's panels choose whom the
// camera follows.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace gf {

class Button;
class Image;
class Text;

class ReplayControlsUIController : public Component {
 public:
  static constexpr int k_SPEEDS[] = {1, 2, 4};

  // Layout.
  Ref<GameObject> m_bar;
  Ref<Button> m_pauseButton;
  Ref<Text> m_pauseText;
  std::vector<Ref<Button>> m_speedButtons;  // one per k_SPEEDS entry

 protected:
  void Start() override;
  void Update() override;

 private:
  void Refresh();

  bool m_shownPaused = false;
  int m_shownSpeed = 0;
};

// Adds the replay controls under the match group's `root`.
void BuildReplayControls(GameObject& root);

}  // namespace gf
