#pragma once
// GamePlaySpecialBulletKillController: sits on the match HUD. When a special bullet throws a
// character that was on screen, it watches the character fly; the frame it leaves the screen it
// tells OnPlayerOutOfScreen (the camera shakes on it) and puts a marker at the border where it
// left, pointing the way it flew.
#include <glm/glm.hpp>

#include "engine/SceneSingleton.h"
#include "core/Reactive.h"
#include "engine/Object.h"
#include "engine/Resources.h"

namespace gf {

class Camera;
class RectTransform;

// A thrown character leaving the screen: where on the HUD (canvasScaler units from the bottom
// left) and the angle of its flight from the screen's up axis, degrees, negative to the left.
struct PlayerOutOfScreenEvent {
  GameObject* character = nullptr;
  int index = 0;
  glm::vec2 position{0.0f};
  float angle = 0.0f;
};

class GamePlaySpecialBulletKillController : public SceneSingleton<GamePlaySpecialBulletKillController> {
 public:
  static constexpr float k_UPPER_SIDE_RAISE = 30.0f;  // HUD units (of a 480-high HUD) on the upper sides
  static constexpr double k_MARKER_SECONDS = 2.0;     // how long a marker stays

  TemplateRef outObj;                   // the marker (scene data); none: only the event
  glm::vec2 canvasScaler{320.0f, 480.0f};
  Ref<RectTransform> hudRect;           // when set, its size replaces canvasScaler at each event

  Observable<PlayerOutOfScreenEvent> OnPlayerOutOfScreen() const { return m_outOfScreen->AsObservable(); }

  // The HUD point and angle for a character at screen point `s` that started at `pivot`, on a
  // target of `targetSize` pixels, for a HUD of `canvas` units.
  static PlayerOutOfScreenEvent Place(glm::vec2 pivot, glm::vec2 s, glm::vec2 targetSize, glm::vec2 canvas);

 protected:
  void Awake() override { RegisterInstance(); }
  void Start() override;

 private:
  Routine Watch(Ref<GameObject> character, int index, Camera* camera);
  Routine RemoveLater(Ref<GameObject> marker);
  std::unique_ptr<Subject<PlayerOutOfScreenEvent>> m_outOfScreen = std::make_unique<Subject<PlayerOutOfScreenEvent>>();
};

}  // namespace gf
