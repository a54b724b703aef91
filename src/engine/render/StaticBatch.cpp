/*
 * Gathers the mesh renderers under a root, groups them by material, layer and shadow flags, and
 * bakes each group into one mesh on a new child. A first pass appends geometry and switches each
 * source renderer off; a second builds the batch objects from the finished groups.
 */
#include "engine/render/StaticBatch.h"

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace gf::StaticBatch {

int Combine(GameObject& root) {
  Transform& rootNode = root.GetTransform();
  // Drop the previous batch; its renderers are not pieces to merge.
  for (int i = rootNode.ChildCount() - 1; i >= 0; --i) {
    GameObject& child = rootNode.GetChild(i)->GetGameObject();
    if (child.Name() == k_BATCH_NAME && !child.IsDestroying()) Destroy(&child);
  }

  // Material (in the order made, not by address: the batches come out the same in every run),
  // layer, cast, receive.
  using Key = std::tuple<uint64_t, int, bool, bool>;
  struct Group {
    std::shared_ptr<Material> material;
    std::shared_ptr<Mesh> mesh;
  };
  std::map<Key, Group> groups;
  std::vector<MeshRenderer*> renderers;
  root.GetComponentsInChildren(renderers);
  const glm::mat4 toRoot = rootNode.WorldToLocal();
  for (MeshRenderer* r : renderers) {
    GameObject& owner = r->GetGameObject();
    // The name test keeps an old batch's merged geometry from being appended again if it is still
    // in the hierarchy.
    if (!r->IsActiveAndEnabled() || owner.IsDestroying() || owner.Name() == k_BATCH_NAME) continue;
    if (!r->m_mesh || !r->SharedMaterial()) continue;
    const Key key{r->SharedMaterial()->Order(), owner.Layer(), r->m_castShadows, r->m_receiveShadows};
    Group& g = groups[key];
    if (!g.mesh) {
      g.material = r->SharedMaterial();
      g.mesh = std::make_shared<Mesh>();
    }
    // Vertices end up relative to the root: with an unrotated, unscaled root at x = 10, a piece at
    // x = 12 is baked at x = 2.
    g.mesh->Append(*r->m_mesh, toRoot * r->GetTransform().LocalToWorld());
    r->SetEnabled(false);
  }

  for (auto& [key, g] : groups) {
    GameObject* batch = GameObject::Create(k_BATCH_NAME, &rootNode);
    batch->SetLayer(std::get<1>(key));
    g.mesh->MarkChanged();
    auto* renderer = batch->AddComponent<MeshRenderer>(std::move(g.mesh), std::move(g.material));
    renderer->m_castShadows = std::get<2>(key);
    renderer->m_receiveShadows = std::get<3>(key);
  }
  return static_cast<int>(groups.size());
}

}  // namespace gf::StaticBatch
