/*
 * Reports and marks the place where a character killed by a special hit leaves the screen. Start
 * subscribes to deaths and launches Watch for a victim that is on screen at that moment. Watch
 * checks the character at the end of each frame, and once it is outside, Place turns its screen
 * position into a HUD position and an angle. The result goes to m_outOfScreen first and then to an
 * optional marker, which RemoveLater destroys.
 */
#include "match/effects/GamePlaySpecialBulletKillController.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "match/GameFieldController.h"

namespace gf {

namespace {
constexpr float k_RAD_TO_DEG = 57.2957795f;

bool Inside(glm::vec3 s, glm::vec2 target) {
  // Behind the camera the projection flips: that is off screen too.
  return s.z > 0.0f && s.x >= 0.0f && s.y >= 0.0f && s.x <= target.x && s.y <= target.y;
}
}  // namespace

// The pivot is where the flight began and s where it left, both in target pixels; the result is in
// canvas units. From (400, 300) to (900, 300) the direction is (1, 0) and the angle 90. With an
// 800 x 600 target and a 400 x 300 canvas the position is (450, 150), clamped to (400, 150).
PlayerOutOfScreenEvent GamePlaySpecialBulletKillController::Place(glm::vec2 pivot, glm::vec2 s, glm::vec2 targetSize,
                                                                  glm::vec2 canvas) {
  PlayerOutOfScreenEvent e;
  const glm::vec2 delta = s - pivot;
  // Without movement there is no direction to normalise, so up is used.
  const glm::vec2 d = glm::length(delta) > 1e-6f ? glm::normalize(delta) : glm::vec2(0.0f, 1.0f);
  // The angle from up to d, negative to the left.
  e.angle = std::atan2(d.x, d.y) * k_RAD_TO_DEG;
  const glm::vec2 scale = canvas / glm::max(targetSize, glm::vec2(1.0f));
  e.position = glm::clamp(scale * s, glm::vec2(0.0f), canvas);
  const bool side = e.position.x <= 0.0f || e.position.x >= canvas.x;
  // Added after the clamp, so the position may end above the canvas. The raise is scaled for a
  // height of 480 and doubles at 960.
  if (side && e.position.y > canvas.y * 0.5f) e.position.y += k_UPPER_SIDE_RAISE * canvas.y / 480.0f;
  return e;
}

void GamePlaySpecialBulletKillController::Start() {
  GameFieldController* field = GameFieldController::Current();
  if (!field) return;
  Ref<GamePlaySpecialBulletKillController> self = this;
  field->OnPlayerDead()
      .Subscribe([self, field](const PlayerDeadEvent& e) {
        GamePlaySpecialBulletKillController* c = self.Get();
        if (!c || e.reason != PlayerDeadReason::SPECIAL_HIT) return;
        const auto& players = field->PlayerObjs();
        if (e.index < 0 || e.index >= static_cast<int>(players.size()) || !players[e.index]) return;
        Camera* camera = Camera::Main();
        if (!camera) return;
        const glm::vec3 s = camera->WorldToScreenPoint(players[e.index]->GetTransform().Position());
        // A victim already off screen never crosses the edge, so it is not watched.
        if (!Inside(s, glm::vec2(camera->View().m_targetSize))) return;
        c->StartRoutine(c->Watch(players[e.index], e.index, camera));
      })
      .AddTo(Subscriptions());
}

Routine GamePlaySpecialBulletKillController::Watch(Ref<GameObject> character, int index, Camera* camera) {
  // The routine spans many frames, so the camera is held by a Ref and tested again after each
  // wait.
  Ref<Camera> cam = camera;
  const glm::vec3 start = camera->WorldToScreenPoint(character->GetTransform().Position());
  const glm::vec2 pivot{start.x, start.y};
  for (;;) {
    co_await EndOfFrame();
    // Gone (exploded) before it left the screen: nothing to mark.
    if (!character || !character->ActiveInHierarchy() || !cam) co_return;
    const glm::vec2 target = glm::vec2(cam->View().m_targetSize);
    const glm::vec3 s = cam->WorldToScreenPoint(character->GetTransform().Position());
    if (Inside(s, target)) continue;
    // Without a HUD rectangle of positive width, canvasScaler serves as the size.
    const glm::vec2 canvas = hudRect && hudRect->WorldRect().size.x > 0 ? hudRect->WorldRect().size : canvasScaler;
    PlayerOutOfScreenEvent e = Place(pivot, glm::vec2(s.x, s.y), target, canvas);
    e.character = character.Get();
    e.index = index;
    // Sent before the marker is made, so subscribers are told even when there is no marker
    // template.
    m_outOfScreen->OnNext(e);
    if (outObj) {
      if (GameObject* marker = Instantiate(outObj, &GetTransform())) {
        if (RectTransform* rect = marker->GetComponent<RectTransform>()) {
          rect->m_layout.anchorMin = rect->m_layout.anchorMax = glm::vec2(0.0f);
          // Wholly inside the HUD, even at a corner.
          const glm::vec2 half = rect->m_layout.sizeDelta * 0.5f;
          // A marker 100 wide at x = 0 moves to 50. The inner max keeps the upper bound from
          // falling below the lower one on a canvas smaller than the marker.
          rect->m_layout.anchoredPosition = glm::clamp(e.position, half, glm::max(canvas - half, half));
        }
        // Mirrored about its vertical axis and turned by the angle: it points the way of the flight.
        std::vector<Image*> images;
        marker->GetComponentsInChildren(images, true);
        for (Image* image : images) image->m_rotation = -e.angle;
        StartRoutine(RemoveLater(marker));
      }
    }
    co_return;
  }
}

Routine GamePlaySpecialBulletKillController::RemoveLater(Ref<GameObject> marker) {
  co_await WaitSeconds(k_MARKER_SECONDS);
  // Tested after the wait, as the marker may have gone with its parent by then.
  if (marker) Destroy(marker.Get());
}

}  // namespace gf
