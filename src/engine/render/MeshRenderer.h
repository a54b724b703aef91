#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace gf {

// Draws a mesh with a material at its object's pose. The shared material may be used by many
// renderers (changing it changes them all); GetMaterial() gives this renderer its own copy on
// first use, as a per-object colour change needs.
class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material)
      : m_mesh(std::move(mesh)), m_sharedMaterial(std::move(material)) {}

  std::shared_ptr<const Mesh> m_mesh;
  bool m_castShadows = true;
  // Drawn into shadow maps instead of the mesh (and its low detail): one proxy for a figure
  // whose other parts cast no shadow of their own. Null: the mesh's low detail, or the mesh.
  std::shared_ptr<const Mesh> m_shadowMesh;
  bool m_receiveShadows = true;

  const std::shared_ptr<Material>& SharedMaterial() const { return m_sharedMaterial; }
  void SetSharedMaterial(std::shared_ptr<Material> material) {
    m_sharedMaterial = std::move(material);
    m_ownsMaterial = false;
  }
  // This renderer's own material (a copy of the shared one made on the first call).
  Material* GetMaterial();

 private:
  std::shared_ptr<Material> m_sharedMaterial;
  bool m_ownsMaterial = false;
};

}  // namespace gf
