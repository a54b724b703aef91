#pragma once
// The rank display: the rank's emblem, a gauge of the experience within the rank and its
// "gained/needed" text. It follows the profile's total experience: a rise runs the gauge up after
// the stars' flight time (passing each threshold changes the emblem), a fall jumps at once. Its
// star effect carries newly gained experience from a point on the screen into the gauge.
// One is alive at a time (main menu, results screen), reachable as Current().
//
// Positions ("world" positions of the interface) are canvas units: the centre of a rectangle
// (RectTransform::WorldRect()) with z 0.
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "core/Reactive.h"
#include "engine/Component.h"
#include "engine/Easing.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "engine/SceneSingleton.h"
#include "engine/Tween.h"
#include "profile/RankData.h"

namespace gf {

class RankIconUIController;
class RectTransform;
class Slider;
class Text;

class RankUIController : public SceneSingleton<RankUIController> {
 public:
  using Action = std::function<void()>;

  // Layout.
  Ref<RankIconUIController> m_rankIcon;
  Ref<Slider> m_expGauge;
  Ref<Text> m_expText;
  Ref<RectTransform> m_effectTargetTransform;
  double m_expGaugeAnimatitonDelay = -0.3;  // seconds, added to the stars' first arrival
  double m_expGaugeAnimatitonDuration = 1.0;
  int m_starCount = 20;
  float m_spreadRange = 100;  // canvas units, radius of the burst
  double m_spreadRandomMin = 0, m_spreadRandomMax = 0.2;
  double m_spreadDuration = 0.6;
  double m_spreadAfterWaitDuration = 0;
  Ease m_spreadAnimationType = Ease::OutExpo;
  double m_moveDelayMin = 0, m_moveDelayMax = 0.4;
  double m_moveDurationMin = 0.4, m_moveDurationMax = 0.8;
  Ease m_moveAnimationType = Ease::OutCubic;
  float m_startRotateZMin = -180, m_startRotateZMax = 180;  // degrees
  Ease m_rotateAnimationType = Ease::Linear;
  double m_rotateDuration = 0.3;

  // Stars from `from` (canvas units) into the gauge's target; `onCompleted` when the last-made
  // star arrives. `exp` is not used; `isDouble` picks the high star sounds.
  void PlayGetExpEffect(int exp, glm::vec3 from, const TemplateRef& effectPrefab, bool isDouble = false,
                        Action onCompleted = nullptr);
  // The same effect again from the last `from` (debug console).
  void DebugGetExpEffect(int exp, const TemplateRef& effectPrefab, bool isDouble, Action onCompleted);
  // Where the stars fly to (canvas units).
  glm::vec3 ExpEffectTargetPosition() const;

  // The rank the gauge and emblem show now.
  const RankData& CurrentRank() const { return m_curRank.Value(); }
  // Seconds from a rise of the total to the gauge's start.
  double GaugeDelay() const;
  // Stars alive under the display.
  int LiveStars() const { return m_liveStars; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void UpdateGauge(float x);
  void AnimateGauge(int total);
  void RunStars(glm::vec3 from, glm::vec3 to, const TemplateRef& prefab, bool isDouble, Action onCompleted);
  void Launch(std::vector<GameObject*> stars, glm::vec3 to, bool isDouble, Action onCompleted);
  glm::vec3 ToLocal(glm::vec3 canvasPoint) const;

  int m_prevTotalExp = 0;
  ReactiveProperty<RankData> m_curRank;
  Transform* m_transform = nullptr;
  glm::vec3 m_debugCachePos{0.0f};
  Tween m_gaugeTween;
  int m_liveStars = 0;
};

// Centre of `transform`'s rectangle in canvas units (z 0); the origin when it has none.
glm::vec3 CanvasPosition(const Transform& transform);

}  // namespace gf
