#pragma once
// --effects LIST: which image effects a run draws, for comparing pictures and frame costs.
#include <optional>

namespace gf {

struct EffectSwitches {
  bool tiltShift = false, bloom = false, ambientOcclusion = false, motionBlur = false, antiAliasing = false;

  // "none", or a comma list of tiltshift, bloom, ao, motionblur, aa; nullopt for anything else.
  static std::optional<EffectSwitches> Parse(const char* text);
  // Sets the main camera's effects to these, overriding the states' own choices; call once per
  // frame just before drawing (the gameplay camera switches the tilt-shift on as it starts).
  void Apply() const;
};

}  // namespace gf
