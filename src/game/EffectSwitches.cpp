/*
 * Reads a list of image effects into five switches and puts them on the current post-processing
 * controller and the main camera's tilt-shift. Every switch starts off, so effects left out of the
 * list get turned off by Apply.
 */
#include "game/EffectSwitches.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "services/RenderSetup.h"

namespace gf {

std::optional<EffectSwitches> EffectSwitches::Parse(const char* text) {
  EffectSwitches s;
  // The added comma closes the last item, so the loop needs no extra step after it. Empty items
  // are refused, and so is "none" beside other names.
  const std::string all = std::string(text) + ",";
  if (all == "none,") return s;
  std::string item;
  for (char c : all) {
    if (c != ',') {
      item += c;
      continue;
    }
    if (item == "tiltshift") s.tiltShift = true;
    else if (item == "bloom") s.bloom = true;
    else if (item == "ao") s.ambientOcclusion = true;
    else if (item == "motionblur") s.motionBlur = true;
    else if (item == "aa") s.antiAliasing = true;
    else return std::nullopt;
    item.clear();
  }
  return s;
}

void EffectSwitches::Apply() const {
  if (PostProcessController* board = PostProcessController::Current()) {
    board->SetEnableBloom(bloom);
    board->SetEnableAmbientOcclusion(ambientOcclusion);
    board->SetEnableMotionBlur(motionBlur);
    board->SetEnableAntiAliasing(antiAliasing);
  }
  if (Camera* camera = Camera::Main())
    if (TiltShift* effect = camera->GetGameObject().GetComponent<TiltShift>()) effect->SetEnabled(tiltShift);
}

}  // namespace gf
