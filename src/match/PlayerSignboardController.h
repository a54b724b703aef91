#pragma once
// PlayerSignboardController: the name board over a character — the participant's name as world
// text that turns to face the camera every frame, and the crown of the participants with the most
// kills, made from its template the first time it is needed. The local player's board is drawn in
// its own colour with a ring on the ground under the character, so a player finds themselves at a
// glance among opponents that may wear the same skin.
//
// Life: made by the match driver as a child of each character, which may still be switched off
// (the calls below work before the board wakes); SetText and SetPlayerId right after, SetCrown
// whenever the driver's kill ranking changes.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/render/Color.h"

namespace gf {

class GameFieldController;
class Transform;
class WorldText;

class PlayerSignboardController : public Component {
 public:
  static constexpr int k_MAX_PLAYER_ID = 11;
  static constexpr const char* k_PREFAB_PATH = "GameField/Prefabs/PlayerSignboard";
  static constexpr Color k_LOCAL_TEXT_COLOR = Color::Hex(0xFFE14D);  // the local player's name
  static constexpr Color k_TEXT_COLOR = Color::Hex(0xFFFFFF);        // everyone else's
  static constexpr Color k_LOCAL_OUTLINE_COLOR = Color::Hex(0x7A2E00);
  static constexpr Color k_OUTLINE_COLOR = Color::Hex(0x1B2233);

  // ---- Scene references (set by the board's template) ----
  Ref<WorldText> m_textMeshPro;   // the name text
  TemplateRef m_crownPrefab;      // the crown, made on first use
  TemplateRef m_localRingPrefab;  // the ring under the local player's character

  // Sets the name text.
  void SetText(const std::string& text);
  // Once only, 0 … 11: a second call logs "[Signboard] trying to set player Id again?" and an ID
  // out of bounds logs "[Signboard] playerId <id> not within bounds."; both are ignored. ID 0 (the
  // local player) switches on the local look.
  void SetPlayerId(int playerId);
  int PlayerId() const { return m_playerId; }
  // On: makes the crown from m_crownPrefab under the board if there is none, and shows it.
  // Off: hides an existing crown.
  void SetCrown(bool on);
  GameObject* Crown() const { return m_crownObject.Get(); }
  GameObject* LocalRing() const { return m_localRing.Get(); }
  // The ring under this character (made on first use) or none: a replay moves it to whoever the
  // camera follows. The name keeps its colours.
  void SetRingShown(bool shown);

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void ApplyLocalLook();

  Ref<GameObject> m_crownObject;
  Ref<GameObject> m_localRing;
  Ref<GameObject> m_cameraObject;
  GameFieldController* m_gameField = nullptr;
  int m_playerId = -1;
};

}  // namespace gf
