/*
 * Swaps a shared material for a private copy once; null while none is set.
 */
#include "engine/render/MeshRenderer.h"

namespace gf {

Material* MeshRenderer::GetMaterial() {
  if (!m_sharedMaterial) return nullptr;
  if (!m_ownsMaterial) {
    m_sharedMaterial = std::make_shared<Material>(*m_sharedMaterial);
    m_ownsMaterial = true;
  }
  return m_sharedMaterial.get();
}

}  // namespace gf
