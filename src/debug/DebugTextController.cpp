/*
 * Copies the player's name into a label in Awake, without following later changes, and undoes any
 * turning in LateUpdate.
 */
#include "debug/DebugTextController.h"

#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "profile/UserData.h"
#include "storage/UserDataManager.h"

namespace gf {

void DebugTextController::Awake() {
  if (!m_isUserName || !m_text) return;
  const std::string name = UserDataManager::GetUserData().Name.Value();
  m_text->m_text = name.empty() ? UserData::k_defaultUserName : name;
}

// glm takes w first, so this is the identity rotation.
void DebugTextController::LateUpdate() { GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)); }

}  // namespace gf
