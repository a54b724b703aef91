#pragma once
// A plain popup that grows in each time it is shown and shrinks away on Close.
#include <functional>

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Tween.h"

namespace gf {

class PopupUIController : public Component {
 public:
  using Action = std::function<void()>;

  static inline const glm::vec3 s_firstScale{0.1f, 0.5f, 1.0f};
  static constexpr double k_openDuration = 0.3;   // seconds, ease-out-back
  static constexpr double k_closeDuration = 0.2;  // seconds, ease-in-back

  // Shrinks back to s_firstScale, then runs `callback`.
  void Close(Action callback);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  Tween m_tween;
};

}  // namespace gf
