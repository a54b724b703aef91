/*
 * Keeps a weight from 0 to 1 for each parameter and turns it into node poses. SetBool only records
 * the wanted value; Update moves the weight toward it and Apply writes the result to the tracks of
 * that name. Snap skips the blend.
 */
#include "engine/Animator.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace gf {

Animator::Parameter* Animator::Find(const std::string& name) {
  for (Parameter& p : m_parameters)
    if (p.name == name) return &p;
  return nullptr;
}

void Animator::Awake() {
  // Every track starts in its `off` pose.
  for (const Track& track : m_tracks)
    if (!Find(track.parameter)) m_parameters.push_back({track.parameter});
  // Weights begin at 0, so a parameter set true before this still starts in the off pose and
  // blends from there.
  for (const Parameter& p : m_parameters) Apply(p);
}

void Animator::SetBool(const std::string& name, bool value) {
  Parameter* p = Find(name);
  if (!p) {
    m_parameters.push_back({name});
    p = &m_parameters.back();
  }
  p->value = value;
}

bool Animator::GetBool(const std::string& name) const {
  for (const Parameter& p : m_parameters)
    if (p.name == name) return p.value;
  return false;
}

void Animator::Snap() {
  for (Parameter& p : m_parameters) {
    p.weight = p.value ? 1.0f : 0.0f;
    Apply(p);
  }
}

void Animator::Update() {
  const float step = k_BLEND_SECONDS > 0.0f ? static_cast<float>(Time::DeltaTime()) / k_BLEND_SECONDS : 1.0f;
  for (Parameter& p : m_parameters) {
    const float target = p.value ? 1.0f : 0.0f;
    // Exact comparison works because the clamping below lands on exactly 0 or 1. A 0.05 s frame
    // moves the weight by 0.2.
    if (p.weight == target) continue;
    p.weight = p.value ? std::min(1.0f, p.weight + step) : std::max(0.0f, p.weight - step);
    Apply(p);
  }
}

void Animator::Apply(const Parameter& parameter) {
  // Eased so a pose settles rather than stops.
  const float w = parameter.weight * parameter.weight * (3.0f - 2.0f * parameter.weight);
  for (const Track& track : m_tracks) {
    GameObject* node = track.node.Get();
    if (track.parameter != parameter.name || !node || !node->GetTransform().IsChildOf(GetTransform())) continue;
    node->GetTransform().SetLocalPosition(glm::mix(track.off.position, track.on.position, w));
    node->GetTransform().SetLocalRotation(glm::slerp(track.off.rotation, track.on.rotation, w));
  }
}

}  // namespace gf
