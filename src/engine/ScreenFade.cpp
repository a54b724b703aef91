/*
 * Drives the cover's opacity with a single tween, so each new request kills the running one before
 * it sets or animates the value.
 */
#include "engine/ScreenFade.h"

#include <algorithm>

namespace gf {

void ScreenFade::SetOpacity(float opacity) {
  m_fade.Kill();
  m_opacity = std::clamp(opacity, 0.0f, 1.0f);
}

void ScreenFade::FadeTo(float target, double duration, std::function<void()> done) {
  m_fade.Kill();
  target = std::clamp(target, 0.0f, 1.0f);
  m_fade = TweenTo<float>([this] { return m_opacity; }, [this](const float& v) { m_opacity = v; }, target, duration)
               .SetTarget(this)
               .OnComplete(std::move(done));
}

}  // namespace gf
