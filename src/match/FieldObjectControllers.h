#pragma once
// Small components of the field's bullet and item models that animate them on their own.
#include <memory>
#include <vector>

#include "engine/Component.h"

namespace gf {

class Material;
class MeshRenderer;

// On bullet models. A ScaleWaving bullet flickers its size between 0.5 and 1.5 every frame; the
// colour toggles grey a bullet out for the carousel of the bullet screen.
class BulletController : public Component {
 public:
  enum class BulletType { Normal = 0, ScaleWaving = 1 };

  std::shared_ptr<Material> m_disableColorMaterial;  // layout
  BulletType m_type = BulletType::Normal;            // layout

  // Greys the bullet out (once) / back to its colours.
  void ChangeColorDisable();
  void ChangeColorEnable();
  bool IsDimmed() const { return m_isDisableColor; }
  void Hide();
  void Show();

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::vector<MeshRenderer*> m_meshes;  // every renderer below, inactive ones included
  std::vector<std::shared_ptr<Material>> m_originalMaterials;
  bool m_isDisableColor = false;
};

// On item models: spins about the vertical axis.
class ItemController : public Component {
 public:
  static constexpr float k_ROTATION_SPEED = 200.0f;  // degrees per second

 protected:
  void Update() override;

 private:
  float m_angle = 0;
};

}  // namespace gf
