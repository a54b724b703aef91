#pragma once
// ScreenFade: a full-screen cover of one colour whose opacity is animated. The renderer draws every
// active ScreenFade with opacity > 0 over everything else, as a quad of m_color with alpha
// m_color.a × opacity; the UI treats a cover that is fading or not fully transparent as blocking
// pointer input.
#include <functional>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Tween.h"

namespace gf {

class ScreenFade : public Component {
 public:
  // Layout: the cover's colour; its alpha is the cover's alpha at full opacity.
  glm::vec4 m_color{0.0f, 0.0f, 0.0f, 1.0f};

  // 0 transparent … 1 opaque.
  float Opacity() const { return m_opacity; }
  // Sets the opacity at once, stopping a running fade (its callback is dropped).
  void SetOpacity(float opacity);
  // Animates the opacity linearly from its current value to `target` over `duration` seconds, then
  // calls `done`. A fade started while another runs replaces it; the replaced one's callback is
  // dropped, so one request is answered once.
  void FadeTo(float target, double duration, std::function<void()> done);
  bool IsFading() const { return m_fade.IsActive(); }
  bool BlocksInput() const { return IsFading() || m_opacity > 0.0f; }

 protected:
  void OnDestroy() override { m_fade.Kill(); }

 private:
  float m_opacity = 0.0f;
  Tween m_fade;
};

}  // namespace gf
