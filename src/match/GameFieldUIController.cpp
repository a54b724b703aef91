/*
 * Draws the match HUD and gives the signal that starts play. Awake remembers the current match
 * driver and makes one marker per opponent; Update then feeds the markers from the driver's screen
 * positions, and does nothing once another driver has taken over. The ready sequence runs on
 * tweens and sets the driver's start flag from a callback. The clock label works apart from this
 * and polls its provider.
 */
#include "match/GameFieldUIController.h"

#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "match/GameFieldController.h"

namespace gf {


// ---- Markers --------------------------------------------------------------------------------------

void EnemyPositionUIController::SetPos(glm::vec2 selfPos, glm::vec2 enemyPos, glm::vec2 canvasSize, bool isActive) {
  m_placement = MarkerPlacement::Compute(selfPos, enemyPos, canvasSize, isActive);
  GameObject& object = GetGameObject();
  // Switched only on a change, and a hidden marker returns before its layout is touched.
  if (object.ActiveSelf() != m_placement.visible) object.SetActive(m_placement.visible);
  if (!m_placement.visible) return;
  if (RectTransform* rect = rectTransform.Get()) {
    // Anchored to the middle, so the position counts from the canvas centre.
    rect->m_layout.anchorMin = rect->m_layout.anchorMax = glm::vec2(0.5f);
    rect->m_layout.anchoredPosition = m_placement.position;
  }
  // Only the pointer turns; the name stays upright, on the side toward the screen's middle and
  // wholly inside the canvas, so markers along an edge stay readable.
  if (Image* pointer = arrow.Get()) pointer->m_rotation = m_placement.angle;
  if (RectTransform* name = label.Get()) {
    const glm::vec2 size = name->m_layout.sizeDelta;
    // Farthest the name's centre may lie from the middle. A 1000 x 600 canvas and a 200 x 40 name
    // give (396, 276); a marker at (480, 0) puts the name's centre at 356, which fits.
    const glm::vec2 half = canvasSize * 0.5f - size * 0.5f - glm::vec2(4.0f);
    // A marker exactly in the middle has no direction, and normalizing a zero vector would yield
    // invalid numbers.
    const glm::vec2 inward = glm::length(m_placement.position) > 0.0f ? -glm::normalize(m_placement.position) : glm::vec2(0.0f);
    glm::vec2 centre = m_placement.position + inward * glm::vec2(size.x * 0.5f + 24.0f, size.y * 0.5f + 24.0f);
    // A name larger than the canvas makes half negative; raising it to 0 keeps the clamp bounds in
    // order and centres the name.
    centre = glm::clamp(centre, -glm::max(half, glm::vec2(0.0f)), glm::max(half, glm::vec2(0.0f)));
    name->m_layout.anchorMin = name->m_layout.anchorMax = glm::vec2(0.5f);
    // Back from canvas coordinates to an offset from the marker.
    name->m_layout.anchoredPosition = centre - m_placement.position;
  }
}

void EnemyPositionUIController::SetText(const std::string& name) {
  if (Text* label = text.Get()) label->m_text = name.empty() ? "Player" : name;
}

// ---- HUD ------------------------------------------------------------------------------------------

void GameFieldUIController::Awake() {
  RegisterInstance();
  if (m_readyText) m_readyText->SetActive(false);
  if (m_startText) m_startText->SetActive(false);
  // The driver must exist by now; without it no markers are made and Update returns early.
  m_gameField = GameFieldController::Current();
  if (!m_gameField || !m_enemyPosition) return;
  // Participant 0 is the local player and gets no marker, so four participants make three. Update
  // pairs entry k with participant k + 1, so the order matters.
  for (int k = 0; k + 1 < m_gameField->PlayerNumber(); ++k) {
    GameObject* object = Instantiate(m_enemyPosition, &GetTransform());
    EnemyPositionUIController* marker = object ? object->GetComponent<EnemyPositionUIController>() : nullptr;
    if (!marker) continue;
    marker->SetText(m_gameField->m_userInfos[k + 1]->GetName());
    object->SetActive(false);
    m_enemyPositions.push_back(marker);
  }
}

void GameFieldUIController::Update() {
  GameFieldController* field = GameFieldController::Current();
  if (!field || field != m_gameField || !field->CurrentState() || !m_gameFieldUIRectTransform) return;
  const glm::vec2 canvas = m_gameFieldUIRectTransform->WorldRect().size;
  const auto& screen = field->m_playerScreenPositions;
  const GameState& state = *field->CurrentState();
  // The second bound keeps the loop from reading positions the driver has not filled in yet.
  for (size_t k = 0; k < m_enemyPositions.size() && k + 1 < screen.size(); ++k) {
    if (EnemyPositionUIController* marker = m_enemyPositions[k].Get())
      marker->SetPos(canvas * screen[0], canvas * screen[k + 1], canvas, state.m_playerStates[k + 1].m_active);
  }
}

void GameFieldUIController::PlayReadyGoAnimation() {
  GameObject* ready = m_readyText.Get();
  GameObject* start = m_startText.Get();
  if (ready) {
    ready->SetActive(true);
    ready->GetTransform().SetLocalScale(glm::vec3(0.7f));
  }
  if (start) start->SetActive(false);
  m_sequence = MakeSequence();
  if (ready) {
    m_sequence.Append(TweenScale(ready->GetTransform(), glm::vec3(1.05f), k_READY_ANIMATION_TIME_1))
        .Append(TweenScale(ready->GetTransform(), glm::vec3(1.0f), k_READY_ANIMATION_TIME_2));
  } else {
    // Takes the same 0.4 s as the two tweens, so play starts 2.0 s in with or without the ready
    // text.
    m_sequence.AppendInterval(k_READY_ANIMATION_TIME_1 + k_READY_ANIMATION_TIME_2);
  }
  m_sequence.AppendInterval(k_READY_WAIT_TIME).AppendCallback([this] {
    // Done before the start text is looked up, so a missing text can't hold up the match. The
    // pointer is compared before use because the driver may have been replaced meanwhile.
    if (m_gameField && m_gameField == GameFieldController::Current()) m_gameField->SetPlayStarted(true);
    if (GameObject* r = m_readyText.Get()) r->SetActive(false);
    GameObject* s = m_startText.Get();
    if (!s) return;
    s->SetActive(true);
    s->GetTransform().SetLocalScale(glm::vec3(1.0f));
    // This tween is not part of m_sequence, so killing that does not stop it; the Ref lets its end
    // callback cope with a text that is already gone.
    Ref<GameObject> startRef = s;
    TweenScale(s->GetTransform(), glm::vec3(1.4f), k_START_ANIMATION_TIME).SetEase(Ease::Punch).OnComplete([startRef] {
      if (GameObject* o = startRef.Get()) o->SetActive(false);
    });
  });
  m_sequence.SetTarget(&GetGameObject());
}

void GameFieldUIController::OnDestroy() {
  // The sequence's callback uses this object, so it must not fire after destruction.
  m_sequence.Kill();
}

// ---- Clock ----------------------------------------------------------------------------------------

void TimerController::Update() {
  TimerProvider* provider = TimerProvider::GetProvider(m_timerType);
  // The text is rebuilt only when the state key changes; the initial -1 makes the first other key
  // count as a change.
  if (!provider || provider->GetState() == m_prevState) return;
  m_prevState = provider->GetState();
  if (Text* label = m_text.Get()) label->m_text = provider->GetString();
}

}  // namespace gf
