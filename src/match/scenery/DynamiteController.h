#pragma once
// DynamiteController: one dynamite prop on the floor, marking a region that will fall. The match
// scenery places it and hands it the gameplay effects that will show its explosion; the warning
// pulse and the explosion itself belong to the falling floor.
#include "engine/Component.h"

namespace gf {

class GamePlayEffectController;

class DynamiteController : public Component {
 public:
  // Stores the effect controller; null logs "[Dynamite Controller] effectsController == null?"
  // and keeps none (the explosion then shows no effect).
  void Initialize(GamePlayEffectController* effects);
  GamePlayEffectController* Effects() const { return m_effectController; }
  bool IsInitialized() const { return m_initialized; }

 private:
  GamePlayEffectController* m_effectController = nullptr;
  bool m_initialized = false;
};

}  // namespace gf
