#include "match/scenery/DynamiteController.h"

#include "core/Log.h"

namespace gf {

void DynamiteController::Initialize(GamePlayEffectController* effects) {
  m_initialized = true;
  m_effectController = effects;
  if (!effects) LogError("[Dynamite Controller] effectsController == null?");
}

}  // namespace gf
