#pragma once
// SkinController: the character model of a skin, in matches and in the menus. It keeps the model's
// renderers and particle systems (all of them below it, switched-off ones too, as they were when
// it was created), switches the animator's "isBattleMode" pose with the app state, plays the
// particles only in a match, dims locked skins and hides or shows the whole model.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Color.h"

namespace gf {

class Animator;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class Transform;

class SkinController : public Component {
 public:
  static constexpr Color s_disableColor{0.25f, 0.25f, 0.25f, 1.0f};
  static constexpr Color s_enableColor{1.0f, 1.0f, 1.0f, 1.0f};
  // Where bullets leave when the model has no muzzle point (the root's frame).
  static constexpr glm::vec3 k_DEFAULT_MUZZLE{0.0f, 2.0f, 2.0f};
  static constexpr const char* k_BATTLE_MODE = "isBattleMode";

  // Layout (the model sets them).
  Ref<Animator> m_animator;
  Ref<GameObject> m_muzzlePoint;
  // The renderer whose shadow mesh stands for the whole figure, and that proxy in each pose (the
  // arms rise in battle); the pose switch swaps them. Empty: nothing to swap.
  Ref<MeshRenderer> m_shadowRenderer;
  std::shared_ptr<const Mesh> m_idleShadow, m_battleShadow;

  // Local position of the muzzle point, or k_DEFAULT_MUZZLE without one.
  glm::vec3 MuzzlePointLocalPosition() const;
  // Particles stay off from now on, in any state (rank rewards).
  void DisableParticle();
  // Locked look: every material's "_MainColor" = s_disableColor; nothing when already dimmed.
  void ChangeColorDisable();
  // Back to s_enableColor; nothing when not dimmed.
  void ChangeColorEnable();
  bool IsDimmed() const { return m_isDisableColor; }
  // Switch every renderer of the model off / on.
  void Hide();
  void Show();

 protected:
  void Awake() override;
  void Start() override;

 private:
  void SetColor(Color color);
  void ApplyState(int state);

  std::vector<Ref<MeshRenderer>> m_meshes;
  // Skinned renderers: our models are rigid parts, so this stays empty; kept with the meshes so
  // a skinned model would be dimmed and hidden alike.
  std::vector<Ref<MeshRenderer>> m_skinMeshes;
  std::vector<Ref<ParticleSystem>> m_particles;
  Transform* m_muzzlePointTransform = nullptr;
  Transform* m_ownTrans = nullptr;
  bool m_isDisableColor = false;
  bool m_isDisableParticle = false;
};

}  // namespace gf
