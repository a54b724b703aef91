#include "engine/render/StaticBatch.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Bounds.h"

namespace gf::StaticBatch {

int Combine(GameObject& root, float chunkSize) {
  Transform& rootNode = root.GetTransform();
  // Drop the previous batch; its renderers are not pieces to merge.
  for (int i = rootNode.ChildCount() - 1; i >= 0; --i) {
    GameObject& child = rootNode.GetChild(i)->GetGameObject();
    if (child.Name() == k_BATCH_NAME && !child.IsDestroying()) Destroy(&child);
  }

  // Material (in the order made, not by address: the batches come out the same in every run),
  // layer, cast, receive, and the chunk of the ground plane the piece's centre falls in.
  using Key = std::tuple<uint64_t, int, bool, bool, int, int>;
  struct Group {
    std::shared_ptr<Material> material;
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Mesh> low;  // the pieces' low detail (or their meshes), when any piece has one
  };
  std::map<Key, Group> groups;
  std::vector<MeshRenderer*> renderers;
  root.GetComponentsInChildren(renderers);
  const glm::mat4 toRoot = rootNode.WorldToLocal();
  for (MeshRenderer* r : renderers) {
    GameObject& owner = r->GetGameObject();
    if (!r->IsActiveAndEnabled() || owner.IsDestroying() || owner.Name() == k_BATCH_NAME) continue;
    if (!r->m_mesh || !r->SharedMaterial()) continue;
    const glm::mat4 pose = toRoot * r->GetTransform().LocalToWorld();
    const glm::vec3 centre = r->m_mesh->LocalBounds().Transformed(pose).Centre();
    const int chunkX = static_cast<int>(std::floor(centre.x / chunkSize));
    const int chunkZ = static_cast<int>(std::floor(centre.z / chunkSize));
    const Key key{r->SharedMaterial()->Order(), owner.Layer(), r->m_castShadows, r->m_receiveShadows, chunkX, chunkZ};
    Group& g = groups[key];
    if (!g.mesh) {
      g.material = r->SharedMaterial();
      g.mesh = std::make_shared<Mesh>();
    }
    if (r->m_mesh->lowDetail && !g.low) {
      // The pieces before this one had no low detail: theirs is their mesh.
      g.low = std::make_shared<Mesh>();
      g.low->Append(*g.mesh);
    }
    g.mesh->Append(*r->m_mesh, pose);
    if (g.low) g.low->Append(r->m_mesh->lowDetail ? *r->m_mesh->lowDetail : *r->m_mesh, pose);
    r->SetEnabled(false);
  }

  for (auto& [key, g] : groups) {
    GameObject* batch = GameObject::Create(k_BATCH_NAME, &rootNode);
    batch->SetLayer(std::get<1>(key));
    g.mesh->MarkChanged();
    g.mesh->lowDetail = std::move(g.low);
    g.mesh->lowDetailPixels = k_FAR_CHUNK_PIXELS;
    auto* renderer = batch->AddComponent<MeshRenderer>(std::move(g.mesh), std::move(g.material));
    renderer->m_castShadows = std::get<2>(key);
    renderer->m_receiveShadows = std::get<3>(key);
  }
  return static_cast<int>(groups.size());
}

}  // namespace gf::StaticBatch
