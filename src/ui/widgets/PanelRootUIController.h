#pragma once
// The full-screen root of a popup: its backdrop (m_backdrop, a button over the whole screen that
// also keeps presses from what lies beneath) closes the popup through the stored action.
#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"

namespace gf {

class Button;

class PanelRootUIController : public Component {
 public:
  using Action = std::function<void()>;

  // Layout.
  Ref<Button> m_backdrop;  // may be null: the popup closes only by its own buttons

  // What ClosePopup runs (replaced by each popup as it opens).
  void SetCloseAction(Action action) { close = std::move(action); }
  // Runs the stored action, if there is one.
  void ClosePopup();
  // Shows or hides the root with everything on it.
  void SetShown(bool shown);
  bool IsShown() const;

  Action close;

 protected:
  void Awake() override;
};

}  // namespace gf
