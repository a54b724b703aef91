#pragma once

#include "core/Reactive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"

namespace gf {

// An on/off switch: a click while interactable flips it; m_graphic (the check mark or knob) is
// shown only while on.
class Toggle : public Component, public IPointerHandler {
 public:
  bool m_interactable = true;
  Ref<Graphic> m_graphic;

  bool IsOn() const { return m_isOn; }
  // Sets the state; OnValueChanged hears it when it changed and `notify` is set.
  void SetIsOn(bool on, bool notify = true);
  Observable<bool> OnValueChanged() const { return m_changed.AsObservable(); }
  bool IsInteractable() const;

  void OnPointerClick(const PointerEvent&) override;

 protected:
  void LateUpdate() override;

 private:
  bool m_isOn = false;
  Subject<bool> m_changed;
};

}  // namespace gf
