#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace gf {

class GameObject;
class Transform;

// Holds the main menu's backdrop under a layout node: a copy of "GameField/Home_BG/Home_BG_01"
// made at set-up, destroyed with this component.
class HomeUIController : public Component {
 public:
  Transform* m_offsetBG = nullptr;  // layout node; null: the scene root
  GameObject* Backdrop() const { return m_bg.Get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Ref<GameObject> m_bg;
};

}  // namespace gf
