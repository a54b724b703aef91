#include "match/PlayerSignboardController.h"

#include <string>

#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/WorldText.h"
#include "match/GameFieldController.h"

namespace gf {

void PlayerSignboardController::Awake() {
  if (!m_textMeshPro) LogError("[SIGNBOARD] m_textMeshPro == null?");
  if (!m_crownPrefab) LogError("[SIGNBOARD] m_crownPrefab == null?");
}

void PlayerSignboardController::Start() {
  m_cameraObject = FindWithTag("MainCamera");
  m_gameField = GameFieldController::Current();
}

void PlayerSignboardController::LateUpdate() {
  // After the cameras have moved in their own updates, so the board never lags a frame behind.
  if (!m_cameraObject) m_cameraObject = FindWithTag("MainCamera");
  if (m_cameraObject) GetTransform().SetRotation(m_cameraObject->GetTransform().Rotation());
}

void PlayerSignboardController::SetText(const std::string& text) {
  if (m_textMeshPro) m_textMeshPro->SetText(text);
}

void PlayerSignboardController::SetPlayerId(int playerId) {
  if (m_playerId != -1) {
    LogWarning("[Signboard] trying to set player Id again?");
    return;
  }
  if (playerId < 0 || playerId > k_MAX_PLAYER_ID) {
    LogError("[Signboard] playerId ", playerId, " not within bounds.");
    return;
  }
  m_playerId = playerId;
  if (playerId == 0) ApplyLocalLook();
}

void PlayerSignboardController::ApplyLocalLook() {
  if (m_textMeshPro) m_textMeshPro->SetColors(k_LOCAL_TEXT_COLOR, k_LOCAL_OUTLINE_COLOR);
  // The ring lies on the ground under the character, so it is the character's child, not the
  // board's (the board turns with the camera).
  Transform* character = GetTransform().Parent();
  if (m_localRingPrefab && character && !m_localRing) m_localRing = Instantiate(m_localRingPrefab, character);
}

void PlayerSignboardController::SetRingShown(bool shown) {
  Transform* character = GetTransform().Parent();
  if (shown && m_localRingPrefab && character && !m_localRing) m_localRing = Instantiate(m_localRingPrefab, character);
  if (GameObject* ring = m_localRing.Get()) ring->SetActive(shown);
}

void PlayerSignboardController::SetCrown(bool on) {
  if (on) {
    if (!m_crownObject && m_crownPrefab) m_crownObject = Instantiate(m_crownPrefab, &GetTransform());
    if (m_crownObject) m_crownObject->SetActive(true);
  } else if (m_crownObject) {
    m_crownObject->SetActive(false);
  }
}

}  // namespace gf
