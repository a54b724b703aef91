#pragma once
// The base of every popup: it grows from s_firstScale to full size when opened and shrinks back
// when closed, and drops the clicks of its buttons while either animation runs (BeforeClick).
// Its object sits inside the panel root, which is shown for as long as the popup is open.
#include <functional>

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace gf {

class Button;
class PanelRootUIController;

class CommonPopupUIController : public Component {
 public:
  using Action = std::function<void()>;

  static inline const glm::vec3 s_firstScale{0.1f, 0.5f, 1.0f};
  static constexpr double k_openDuration = 0.3;   // seconds, ease-out-back
  static constexpr double k_closeDuration = 0.2;  // seconds, ease-in-back
  static constexpr double k_AUTOPLAY_LOOK = 0.5;  // seconds an autoplayed run shows a popup

  // Layout.
  Ref<PanelRootUIController> m_panelRoot;

  // Shows the panel root and grows to full size; `callBack` runs when the growth ends.
  virtual void Open(Action callBack = nullptr);
  // Shrinks to s_firstScale, then hides the panel root and runs `callback`.
  virtual void Close(Action callback);
  // The panel root's close action: Close(none). Popups with their own back logic replace it.
  virtual void SetCloseActionForPanelRoot();
  bool IsAnimating() const { return isAnimating; }

 protected:
  void Awake() override;
  // Runs `onClick` unless an animation is under way (then the click is dropped).
  void BeforeClick(const Action& onClick) const;
  void SetPanelShown(bool shown);
  // An autoplayed run has nobody to close the popup: after a look it presses `back` as a player
  // would. Nothing in a run played by hand.
  void PressInAutoplay(Button* back);

  bool isAnimating = false;

 private:
  Tween m_tween;
};

}  // namespace gf
