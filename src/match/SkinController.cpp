/*
 * Gathers the model's renderers and particle systems once, then drives them from two sides. App
 * state changes reach ApplyState through the subscription made in Start, while callers dim, hide
 * or silence the model directly. Awake must run first, since the other methods walk the lists it
 * fills. The two flags outlast a single call: one makes dimming idempotent, the other overrules
 * the state for particles.
 */
#include "match/SkinController.h"

#include "app/StateController.h"
#include "core/Log.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace gf {

void SkinController::Awake() {
  m_ownTrans = &GetTransform();
  std::vector<MeshRenderer*> meshes;
  GetGameObject().GetComponentsInChildren(meshes, true);
  for (MeshRenderer* r : meshes) m_meshes.emplace_back(r);
  std::vector<ParticleSystem*> particles;
  GetGameObject().GetComponentsInChildren(particles, true);
  for (ParticleSystem* p : particles) m_particles.emplace_back(p);
  if (GameObject* muzzle = m_muzzlePoint.Get()) m_muzzlePointTransform = &muzzle->GetTransform();
  else LogError("[Character] m_muzzlePoint == null? Is it set in the Editor?");
}

void SkinController::Start() {
  if (!StateController::Current()) return;
  StateController::Current()->GameState()
      .AsObservable()
      .DistinctUntilChanged()
      .Subscribe([this](const State& state) { ApplyState(static_cast<int>(state)); })
      .AddTo(Subscriptions());
}

void SkinController::ApplyState(int state) {
  const bool battle = state == static_cast<int>(State::GAMEPLAY);
  if (Animator* animator = m_animator.Get()) animator->SetBool(k_BATTLE_MODE, battle);
  // Both proxies must be set before either is used, so a model with just one keeps its current
  // shadow mesh in both poses.
  if (MeshRenderer* shadow = m_shadowRenderer.Get(); shadow && m_idleShadow && m_battleShadow)
    shadow->m_shadowMesh = battle ? m_battleShadow : m_idleShadow;
  for (const Ref<ParticleSystem>& ref : m_particles) {
    ParticleSystem* p = ref.Get();
    if (!p) continue;
    if (battle && !m_isDisableParticle) p->Play();
    else p->Stop();
  }
}

glm::vec3 SkinController::MuzzlePointLocalPosition() const {
  GameObject* muzzle = m_muzzlePoint.Get();
  return muzzle ? muzzle->GetTransform().LocalPosition() : k_DEFAULT_MUZZLE;
}

// Stopping alone would not last: the flag keeps ApplyState from playing the particles again on the
// next switch to GAMEPLAY.
void SkinController::DisableParticle() {
  m_isDisableParticle = true;
  for (const Ref<ParticleSystem>& ref : m_particles)
    if (ParticleSystem* p = ref.Get()) p->Stop();
}

void SkinController::SetColor(Color color) {
  for (const auto* list : {&m_meshes, &m_skinMeshes})
    for (const Ref<MeshRenderer>& ref : *list)
      if (MeshRenderer* r = ref.Get()) r->GetMaterial()->set_color(color);
}

void SkinController::ChangeColorDisable() {
  if (m_isDisableColor) return;
  SetColor(s_disableColor);
  m_isDisableColor = true;
}

// The early return leaves a never-dimmed model's own colours alone; after dimming, s_enableColor
// is written, not the earlier colour.
void SkinController::ChangeColorEnable() {
  if (!m_isDisableColor) return;
  SetColor(s_enableColor);
  m_isDisableColor = false;
}

void SkinController::Hide() {
  for (const auto* list : {&m_meshes, &m_skinMeshes})
    for (const Ref<MeshRenderer>& ref : *list)
      if (MeshRenderer* r = ref.Get()) r->SetEnabled(false);
}

void SkinController::Show() {
  for (const auto* list : {&m_meshes, &m_skinMeshes})
    for (const Ref<MeshRenderer>& ref : *list)
      if (MeshRenderer* r = ref.Get()) r->SetEnabled(true);
}

}  // namespace gf
