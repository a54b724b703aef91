/*
 * Keeps the match HUD in step with the current field driver. Awake takes the driver and makes the
 * hidden markers, so the driver has to exist by then; without it Update and the start callback do
 * nothing for the match. Each Update works in two passes: SetPos gives each marker a placement of
 * its own, then one shared layout of those placements moves the visible ones clear of each other
 * and of the HUD. The start sequence hands control to the driver through SetPlayStarted, and the
 * clock label follows its provider separately.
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
  if (object.ActiveSelf() != m_placement.visible) object.SetActive(m_placement.visible);
  if (!m_placement.visible) return;
  // Only the pointer turns; the name stays upright beside it, inward, wholly inside the canvas.
  if (Image* pointer = arrow.Get()) pointer->m_rotation = m_placement.angle;
  // Lays this marker out alone, with no obstacles, so it has a valid spot even before the shared
  // pass in Update replaces it.
  Place(LayOutMarkers({m_placement}, canvasSize, {}, shape).front());
}

void EnemyPositionUIController::Place(const MarkerSpot& spot) {
  // Stored before the visibility test, so Spot() also reports a hidden result while the rectangles
  // keep their last position.
  m_spot = spot;
  if (!spot.visible) return;
  if (RectTransform* rect = rectTransform.Get()) {
    // Both anchors sit at the canvas centre, so spot.disc is an offset from the centre and not
    // from the bottom left corner.
    rect->m_layout.anchorMin = rect->m_layout.anchorMax = glm::vec2(0.5f);
    rect->m_layout.anchoredPosition = spot.disc;
  }
  if (RectTransform* name = label.Get()) {
    name->m_layout.anchorMin = name->m_layout.anchorMax = glm::vec2(0.5f);
    // The name is placed relative to the disc: disc (300, 100) and label (240, 100) give (-60, 0).
    name->m_layout.anchoredPosition = spot.label - spot.disc;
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
  m_gameField = GameFieldController::Current();
  if (!m_gameField || !m_enemyPosition) return;
  // Four participants give three markers. They are first named after participants 1 to 3, which
  // matches the initial m_markerFocus of 0.
  for (int k = 0; k + 1 < m_gameField->PlayerNumber(); ++k) {
    GameObject* object = Instantiate(m_enemyPosition, &GetTransform());
    EnemyPositionUIController* marker = object ? object->GetComponent<EnemyPositionUIController>() : nullptr;
    if (!marker) continue;
    marker->SetText(m_gameField->m_userInfos[k + 1]->GetName());
    object->SetActive(false);
    m_enemyPositions.push_back(marker);
  }
}

namespace {

// Everything drawn at or below `node`, as last laid out (canvas units from the bottom left).
void AddDrawn(const Transform& node, bool& any, MarkerBox& box) {
  const GameObject& object = node.GetGameObject();
  // An inactive node hides its whole subtree, so the walk stops here.
  if (!object.ActiveSelf()) return;
  const RectTransform* rect = object.GetComponent<RectTransform>();
  if (rect && object.GetComponent<Graphic>() && rect->WorldRect().size != glm::vec2(0.0f)) {
    const MarkerBox drawn{rect->WorldRect().min, rect->WorldRect().Max()};
    // The first rectangle replaces the box instead of joining it, or the default box would count
    // as something drawn.
    box = any ? box.United(drawn) : drawn;
    any = true;
  }
  for (int i = 0; i < node.ChildCount(); ++i) AddDrawn(*node.GetChild(i), any, box);
}

}  // namespace

void GameFieldUIController::Update() {
  GameFieldController* field = GameFieldController::Current();
  // A driver other than the one seen in Awake is refused, because the markers were counted and
  // named for that one.
  if (!field || field != m_gameField || !field->CurrentState() || !m_gameFieldUIRectTransform) return;
  const Rect canvasRect = m_gameFieldUIRectTransform->WorldRect();
  const glm::vec2 canvas = canvasRect.size;
  const auto& screen = field->m_playerScreenPositions;
  const GameState& state = *field->CurrentState();
  // Marker k points at the k-th participant other than the followed one.
  const int focus = field->Focus();
  // Skips the followed participant: with focus 1, markers 0, 1, 2 stand for participants 0, 2, 3.
  const auto other = [focus](size_t k) { return static_cast<int>(k) + (static_cast<int>(k) >= focus ? 1 : 0); };
  if (focus != m_markerFocus) {
    m_markerFocus = focus;
    for (size_t k = 0; k < m_enemyPositions.size(); ++k)
      if (EnemyPositionUIController* marker = m_enemyPositions[k].Get();
          marker && other(k) < static_cast<int>(field->m_userInfos.size()))
        marker->SetText(field->m_userInfos[static_cast<size_t>(other(k))]->GetName());
  }
  std::vector<MarkerPlacement> placements;
  for (size_t k = 0; k < m_enemyPositions.size() && static_cast<size_t>(other(k)) < screen.size(); ++k) {
    EnemyPositionUIController* marker = m_enemyPositions[k].Get();
    if (marker)
      marker->SetPos(canvas * screen[static_cast<size_t>(focus)], canvas * screen[static_cast<size_t>(other(k))], canvas,
                     state.m_playerStates[other(k)].m_active);
    // A missing marker still adds an empty placement, so that spots[k] below belongs to marker k.
    placements.push_back(marker ? marker->Placement() : MarkerPlacement{});
  }
  // Markers sharing an edge move apart, and all of them off the HUD's own pieces.
  std::vector<MarkerBox> obstacles;
  for (const Ref<RectTransform>& obstacle : m_markerObstacles) {
    bool any = false;
    MarkerBox box;
    if (const RectTransform* root = obstacle.Get()) AddDrawn(root->GetTransform(), any, box);
    const glm::vec2 centre = canvasRect.Center();
    // Shifts boxes from bottom-left to centre origin, as the spots use: on a 1920 by 1080 canvas,
    // (900, 1000) becomes (-60, 460).
    if (any) obstacles.push_back({box.min - centre, box.max - centre});
  }
  const MarkerShape shape = m_enemyPositions.empty() || !m_enemyPositions.front() ? MarkerShape{} : m_enemyPositions.front()->shape;
  const std::vector<MarkerSpot> spots = LayOutMarkers(placements, canvas, obstacles, shape);
  for (size_t k = 0; k < spots.size(); ++k)
    if (EnemyPositionUIController* marker = m_enemyPositions[k].Get(); marker && spots[k].visible) marker->Place(spots[k]);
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
    // Without a ready text the same 0.4 s passes, so the match still starts 2.0 s after the call.
    m_sequence.AppendInterval(k_READY_ANIMATION_TIME_1 + k_READY_ANIMATION_TIME_2);
  }
  m_sequence.AppendInterval(k_READY_WAIT_TIME).AppendCallback([this] {
    if (m_gameField && m_gameField == GameFieldController::Current()) m_gameField->SetPlayStarted(true);
    if (GameObject* r = m_readyText.Get()) r->SetActive(false);
    GameObject* s = m_startText.Get();
    if (!s) return;
    s->SetActive(true);
    s->GetTransform().SetLocalScale(glm::vec3(1.0f));
    Ref<GameObject> startRef = s;
    // This tween is not part of m_sequence, so OnDestroy does not kill it; its callback therefore
    // holds a Ref to the text and not `this`.
    TweenScale(s->GetTransform(), glm::vec3(1.4f), k_START_ANIMATION_TIME).SetEase(Ease::Punch).OnComplete([startRef] {
      if (GameObject* o = startRef.Get()) o->SetActive(false);
    });
  });
  m_sequence.SetTarget(&GetGameObject());
}

void GameFieldUIController::OnDestroy() {
  // The sequence's callback captures `this` and must not run once the controller is gone.
  m_sequence.Kill();
}

// ---- Clock ----------------------------------------------------------------------------------------

void TimerController::Update() {
  TimerProvider* provider = TimerProvider::GetProvider(m_timerType);
  // The state key is compared instead of the text, so the string is fetched only when the key
  // changes.
  if (!provider || provider->GetState() == m_prevState) return;
  m_prevState = provider->GetState();
  if (Text* label = m_text.Get()) label->m_text = provider->GetString();
}

}  // namespace gf
