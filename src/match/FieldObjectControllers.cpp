#include "match/FieldObjectControllers.h"

#include "core/EngineRandom.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/MeshRenderer.h"

namespace gf {

void BulletController::Awake() { GetGameObject().GetComponentsInChildren(m_meshes, true); }

void BulletController::Update() {
  if (m_type != BulletType::ScaleWaving) return;
  // A flicker of 0.5 … 1.5 from the engine's source: a draw per drawn frame from the match's
  // stream would make the opponents' choices depend on the frame rate.
  const int a = EngineRandom::Range(0, 128), b = EngineRandom::Range(0, 128);
  GetTransform().SetLocalScale(glm::vec3(0.5f + static_cast<float>(a + b) / 254.0f));
}

void BulletController::ChangeColorDisable() {
  if (m_isDisableColor || !m_disableColorMaterial) return;
  // A renderer carries one material here, so the grey one stands in for the colours until undone.
  m_originalMaterials.clear();
  for (MeshRenderer* r : m_meshes) {
    m_originalMaterials.push_back(r->SharedMaterial());
    r->SetSharedMaterial(m_disableColorMaterial);
  }
  m_isDisableColor = true;
}

void BulletController::ChangeColorEnable() {
  if (!m_isDisableColor) return;
  for (size_t i = 0; i < m_meshes.size() && i < m_originalMaterials.size(); ++i)
    m_meshes[i]->SetSharedMaterial(m_originalMaterials[i]);
  m_isDisableColor = false;
}

void BulletController::Hide() {
  for (MeshRenderer* r : m_meshes) r->SetEnabled(false);
}

void BulletController::Show() {
  for (MeshRenderer* r : m_meshes) r->SetEnabled(true);
}

void ItemController::Update() {
  m_angle += static_cast<float>(Time::DeltaTime()) * k_ROTATION_SPEED;
  if (m_angle > 360.0f) m_angle -= 360.0f;
  GetTransform().SetLocalEulerAngles({0.0f, m_angle, 0.0f});
}

}  // namespace gf
