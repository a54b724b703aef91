/*
 * Shows the player's rank as an emblem and an experience gauge, and flies stars towards it for
 * gained experience. A change of the profile's total reaches AnimateGauge, which tweens values
 * into UpdateGauge, which moves m_curRank and through it the emblem. The stars run separately:
 * PlayGetExpEffect changes no experience, and GaugeDelay uses the stars' timing fields to hold the
 * gauge back until the first could land. m_prevTotalExp holds the newest total and must be set
 * before UpdateGauge runs.
 */
#include "ui/rank/RankUIController.h"

#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "core/EngineRandom.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "services/SoundController.h"
#include "storage/UserDataManager.h"
#include "ui/rank/RankIconUIController.h"

namespace gf {


namespace {
double Uniform(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(EngineRandom::Value()); }
}  // namespace

glm::vec3 CanvasPosition(const Transform& transform) {
  const RectTransform* rect = transform.GetGameObject().GetComponent<RectTransform>();
  if (!rect) return glm::vec3(0.0f);
  const glm::vec2 c = rect->WorldRect().Center();
  return glm::vec3(c.x, c.y, 0.0f);
}

void RankUIController::Awake() {
  UserData& user = UserDataManager::GetUserData();
  m_transform = &GetTransform();
  // Rank and previous total come first because UpdateGauge reads both; the subscriptions follow
  // once the gauge shows the starting state.
  m_curRank.SetValue(user.Rank.Value());
  m_prevTotalExp = user.TotalExp.Value();
  UpdateGauge(static_cast<float>(m_prevTotalExp));
  m_curRank.Subscribe([this](const RankData& rank) {
    if (RankIconUIController* icon = m_rankIcon.Get()) icon->SetRank(rank);
  }).AddTo(Subscriptions());
  user.TotalExp.Subscribe([this](const int& total) { AnimateGauge(total); }).AddTo(Subscriptions());
  RegisterInstance();
}

// The tween's callback holds this object's pointer, so it must not outlive it.
void RankUIController::OnDestroy() { m_gaugeTween.Kill(); }

// Spread, wait, shortest move delay and shortest flight add up to the earliest landing of a star;
// the gauge's own delay comes on top.
double RankUIController::GaugeDelay() const {
  return m_spreadDuration + m_spreadAfterWaitDuration + m_moveDelayMin + m_moveDurationMin + m_expGaugeAnimatitonDelay;
}

void RankUIController::UpdateGauge(float x) {
  // A float keeps 24 bits: where the gauge comes to rest it shows the exact total, which near the
  // top of the range a float would round by thousands.
  const double value = x >= static_cast<float>(m_prevTotalExp) ? static_cast<double>(m_prevTotalExp) : x;
  // Only ever moves the rank up, and straight to the right one if several thresholds are passed;
  // reaching the threshold exactly counts. AnimateGauge handles falls.
  if (value >= static_cast<double>(m_curRank.Value().NextTotalExp()))
    m_curRank.SetValue(RankData::GetByTotalExp(static_cast<int64_t>(std::floor(value))));
  const RankData& rank = m_curRank.Value();
  const auto within = static_cast<float>(value - rank.TotalExp);
  // For a rank starting at 100 with NextExp 50, a value of 120 reads "20/50". The text rounds
  // while the rank lookup floors.
  if (Text* text = m_expText.Get())
    text->m_text = std::to_string(std::llround(value - rank.TotalExp)) + "/" + std::to_string(rank.NextExp);
  if (Slider* gauge = m_expGauge.Get()) {
    gauge->m_maxValue = static_cast<float>(rank.NextExp);
    // The slider redraws only on a changed value; a new maximum alone must redraw too.
    gauge->SetValue(within == 0.0f ? 1.0f : 0.0f, false);
    gauge->SetValue(within, false);
  }
}

// An unchanged total is redrawn at once, a gain waits for the stars and then counts up, and a loss
// resets the rank before the gauge follows.
void RankUIController::AnimateGauge(int total) {
  const bool same = total == m_prevTotalExp;
  const double delay = same ? 0.0 : GaugeDelay();
  const double duration = same ? 0.0 : m_expGaugeAnimatitonDuration;
  // Experience taken away: the emblem drops at once, no stars.
  if (total < m_prevTotalExp) {
    m_prevTotalExp = total;
    // UpdateGauge never lowers the rank, so it has to be done here.
    m_curRank.SetValue(RankData::GetByTotalExp(total));
  }
  const float from = static_cast<float>(m_prevTotalExp);
  // Set before the tween starts, since UpdateGauge caps its value at this total: with the old one
  // still in place the gauge would stop there. The start value is the previous total, not what the
  // gauge shows: if 150 arrives and then 180 during the count, the new tween starts from 150.
  m_prevTotalExp = total;
  // A newer total takes over from an animation still running (its end would be stale).
  m_gaugeTween.Kill();
  if (delay <= 0.0 && duration <= 0.0) {
    UpdateGauge(static_cast<float>(total));
    return;
  }
  m_gaugeTween = TweenFloat(from, static_cast<float>(total), duration, [this](const float& x) { UpdateGauge(x); })
                     .SetDelay(std::max(delay, 0.0))
                     .SetTarget(&GetGameObject());
}

glm::vec3 RankUIController::ExpEffectTargetPosition() const {
  const RectTransform* target = m_effectTargetTransform.Get();
  return CanvasPosition(target ? target->GetTransform() : GetTransform());
}

// Plain subtraction, so it holds only while this widget is neither scaled nor rotated on the
// canvas. With its centre at (200, 900), the point (500, 400) becomes (300, -500).
glm::vec3 RankUIController::ToLocal(glm::vec3 canvasPoint) const { return canvasPoint - CanvasPosition(*m_transform); }

// The amount is ignored; the start point is kept so that DebugGetExpEffect can replay from it.
void RankUIController::PlayGetExpEffect(int, glm::vec3 from, const TemplateRef& effectPrefab, bool isDouble,
                                        Action onCompleted) {
  m_debugCachePos = from;
  RunStars(from, ExpEffectTargetPosition(), effectPrefab, isDouble, std::move(onCompleted));
}

void RankUIController::DebugGetExpEffect(int exp, const TemplateRef& effectPrefab, bool isDouble, Action onCompleted) {
  PlayGetExpEffect(exp, m_debugCachePos, effectPrefab, isDouble, std::move(onCompleted));
}

void RankUIController::RunStars(glm::vec3 from, glm::vec3 to, const TemplateRef& prefab, bool isDouble,
                                Action onCompleted) {
  SoundController::PlaySound(isDouble ? SoundTypes::STARBIRTH_HIGH : SoundTypes::STARBIRTH);
  if (m_starCount <= 0) {
    if (onCompleted) onCompleted();
    return;
  }
  std::vector<GameObject*> stars;
  const glm::vec3 start = ToLocal(from);
  for (int i = 0; i < m_starCount; ++i) {
    GameObject* star = Instantiate(prefab, m_transform);
    if (!star) continue;
    stars.push_back(star);
    ++m_liveStars;
    Transform& t = star->GetTransform();
    t.SetLocalPosition(start);
    // Uniform over the disc's area.
    const double angle = 6.283185307 * Uniform(0, 1), distance = std::sqrt(Uniform(0, 1)) * m_spreadRange;
    // The square root offsets the crowding a plain random radius would cause at the centre: half
    // the stars land beyond about 0.71 of the range.
    const glm::vec3 burst = start + glm::vec3(std::cos(angle) * distance, std::sin(angle) * distance, 0.0);
    const double d = Uniform(m_spreadRandomMin, m_spreadRandomMax);
    const float spin = static_cast<float>(Uniform(m_startRotateZMin, m_startRotateZMax));
    // A star that starts d late gets a burst shorter by d: with a spread of 0.5 and d 0.1 it lasts
    // 0.4. This needs d to stay within m_spreadDuration.
    TweenLocalPosition(t, burst, std::max(m_spreadDuration - d, 0.0)).SetDelay(d).SetEase(m_spreadAnimationType);
    TweenLocalRotation(t, glm::angleAxis(glm::radians(spin), glm::vec3(0, 0, 1)), m_rotateDuration)
        .SetDelay(d)
        .SetEase(m_rotateAnimationType);
  }
  // The bursts all end at m_spreadDuration; the flight begins after the wait.
  DelayedCall(m_spreadDuration + m_spreadAfterWaitDuration, [this, stars, to, isDouble, onCompleted] {
    Launch(stars, to, isDouble, onCompleted);
  }).SetTarget(&GetGameObject());
}

void RankUIController::Launch(std::vector<GameObject*> stars, glm::vec3 to, bool isDouble, Action onCompleted) {
  SoundController::PlaySound(SoundTypes::STARRISE);
  DelayedCall(m_moveDurationMin - m_moveDelayMin, [isDouble] {
    SoundController::PlaySound(isDouble ? SoundTypes::STARFALL_HIGH : SoundTypes::STARFALL);
  }).SetTarget(&GetGameObject());
  // Converted at launch, so a widget that moved during the burst is allowed for.
  const glm::vec3 target = ToLocal(to);
  for (size_t i = 0; i < stars.size(); ++i) {
    GameObject* star = stars[i];
    // Chosen by place in the list, not by landing time: onCompleted runs once, and other stars may
    // still be flying then.
    const bool last = i + 1 == stars.size();
    TweenLocalPosition(star->GetTransform(), target, Uniform(m_moveDurationMin, m_moveDurationMax))
        .SetDelay(Uniform(m_moveDelayMin, m_moveDelayMax))
        .SetEase(m_moveAnimationType)
        .OnComplete([this, star, last, onCompleted] {
          // Counted down before the callback, which therefore no longer sees this star among the
          // live ones.
          --m_liveStars;
          Destroy(star);
          if (last && onCompleted) onCompleted();
        });
  }
}

}  // namespace gf
