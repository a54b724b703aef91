#pragma once
// The standard (Penner) easing curves, plus the punch curve.
//
// Each maps progress t in [0, 1] to an eased progress; every curve starts at 0 and ends at 1,
// except Punch, which starts and ends at 0: it shoots out to the end value (peak 1 at t ≈ 0.06)
// and wobbles back to the start, for "pop" animations. Back and elastic curves overshoot 0 … 1.
namespace gf {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  InElastic, OutElastic, InOutElastic,
  Punch,
};

// Eased progress of `ease` at t; t is clamped to [0, 1].
float Evaluate(Ease ease, float t);

}  // namespace gf
