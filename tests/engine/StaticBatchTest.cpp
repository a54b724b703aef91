// Static batching: pieces below a root merge into one renderer per material, in the root's space.
#include <memory>
#include <new>

#include <gtest/gtest.h>

#include "engine/EngineTestUtil.h"
#include "engine/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatch.h"

namespace gf {
namespace {

class StaticBatchTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    root = GameObject::Create("Roads");
    // Moving the root off the origin makes world and root-local coordinates differ by 100, so
    // mixing them up shows in the bounds.
    root->GetTransform().SetPosition({100, 0, 0});
    box = std::make_shared<Mesh>(Mesh::Box());
    stone = std::make_shared<Material>();
    grass = std::make_shared<Material>();
  }
  // Pieces share one box mesh, so merging has to copy its vertices and leave the mesh itself as it
  // is for the others.
  MeshRenderer* Piece(glm::vec3 at, const std::shared_ptr<Material>& material) {
    GameObject* piece = GameObject::Create("Piece", &root->GetTransform());
    piece->GetTransform().SetLocalPosition(at);
    return piece->AddComponent<MeshRenderer>(box, material);
  }
  // A destroyed batch stays in the hierarchy until its deferred destruction is carried out, so
  // those on their way out are left out along with the plain pieces.
  std::vector<MeshRenderer*> Batches() const {
    std::vector<MeshRenderer*> out, all;
    root->GetComponentsInChildren(all);
    for (MeshRenderer* r : all)
      if (r->GetGameObject().Name() == "StaticBatch" && !r->GetGameObject().IsDestroying()) out.push_back(r);
    return out;
  }
  GameObject* root = nullptr;
  std::shared_ptr<Mesh> box;
  std::shared_ptr<Material> stone, grass;
};

TEST_F(StaticBatchTest, OneRendererPerMaterialWithThePiecesWhereTheyStood) {
  MeshRenderer* a = Piece({0, 0, 0}, stone);
  MeshRenderer* b = Piece({5, 0, 0}, stone);
  MeshRenderer* c = Piece({0, 0, 9}, grass);
  // Pieces are grouped by material object, not by content: stone and grass are both default
  // materials and still give two batches.
  EXPECT_EQ(StaticBatch::Combine(*root), 2);
  const auto batches = Batches();
  ASSERT_EQ(batches.size(), 2u);
  for (MeshRenderer* r : {a, b, c}) EXPECT_FALSE(r->IsActiveAndEnabled()) << "merged pieces are not drawn twice";
  for (MeshRenderer* batch : batches) {
    const bool isStone = batch->SharedMaterial() == stone;
    EXPECT_EQ(batch->m_mesh->vertices.size(), box->vertices.size() * (isStone ? 2 : 1));
    // Root-local bounds: the stone pair spans x -0.5 .. 5.5 whatever the root's own position.
    if (isStone) {
      EXPECT_NEAR(batch->m_mesh->BoundsMin().x, -0.5f, 1e-4f);
      EXPECT_NEAR(batch->m_mesh->BoundsMax().x, 5.5f, 1e-4f);
    } else {
      // The grass box is centred at z = 9 and reaches half a unit to each side, so its lower bound
      // is 8.5.
      EXPECT_NEAR(batch->m_mesh->BoundsMin().z, 8.5f, 1e-4f);
    }
  }
}

TEST_F(StaticBatchTest, ShadowSettingsAndLayersStayApart) {
  Piece({0, 0, 0}, stone);
  Piece({1, 0, 0}, stone)->m_castShadows = false;
  Piece({2, 0, 0}, stone)->GetGameObject().SetLayer(5);
  // The material is the same for all three, so the count of 3 comes from the shadow flag and the
  // layer alone. Merging across either would change how a piece is drawn.
  EXPECT_EQ(StaticBatch::Combine(*root), 3);
  int onLayer5 = 0, noShadow = 0;
  for (MeshRenderer* r : Batches()) {
    onLayer5 += r->GetGameObject().Layer() == 5;
    noShadow += !r->m_castShadows;
  }
  EXPECT_EQ(onLayer5, 1);
  EXPECT_EQ(noShadow, 1);
}

TEST_F(StaticBatchTest, BatchesFollowTheOrderMaterialsWereMadeNotTheirAddresses) {
  // The material made second sits at the lower address, as the heap may place it in another run.
  alignas(Material) static unsigned char slots[2][sizeof(Material)];
  auto placed = [](unsigned char* slot) {
    return std::shared_ptr<Material>(new (slot) Material(), [](Material* m) { m->~Material(); });
  };
  const std::shared_ptr<Material> early = placed(slots[1]);
  const std::shared_ptr<Material> late = placed(slots[0]);
  ASSERT_LT(late.get(), early.get());
  Piece({0, 0, 0}, late);
  Piece({1, 0, 0}, early);
  StaticBatch::Combine(*root);
  const auto batches = Batches();
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0]->SharedMaterial(), early);
  EXPECT_EQ(batches[1]->SharedMaterial(), late);
}

TEST_F(StaticBatchTest, AWideFloorSplitsIntoChunksACameraCanCull) {
  // A row of pieces 4 apart across 40 units of x, and one in the next row of z: with 16-unit
  // chunks, x 0..12 | 16..28 | 32..40, and the z row its own.
  for (int i = 0; i <= 10; ++i) Piece({4.0f * i, 0, 0}, stone);
  Piece({0, 0, 20}, stone);
  EXPECT_EQ(StaticBatch::Combine(*root, 16.0f), 4);
  size_t vertices = 0;
  for (MeshRenderer* batch : Batches()) {
    const glm::vec3 size = batch->m_mesh->BoundsMax() - batch->m_mesh->BoundsMin();
    EXPECT_LE(size.x, 16.0f + 1.0f) << "a chunk holds the pieces whose centres fall in its square";
    EXPECT_LE(size.z, 1.0f + 1e-4f);
    vertices += batch->m_mesh->vertices.size();
  }
  EXPECT_EQ(vertices, box->vertices.size() * 12) << "every piece in exactly one chunk";
}

TEST_F(StaticBatchTest, TheBatchsLowDetailMergesThePiecesLowDetail) {
  auto rounded = std::make_shared<Mesh>(Mesh::RoundedBox(glm::vec3(1.0f), 0.2f, 2));
  rounded->lowDetail = box;
  Piece({0, 0, 0}, stone);  // no low detail: its own mesh stands in
  GameObject* piece = GameObject::Create("Piece", &root->GetTransform());
  piece->GetTransform().SetLocalPosition({2, 0, 0});
  piece->AddComponent<MeshRenderer>(rounded, stone);
  ASSERT_EQ(StaticBatch::Combine(*root), 1);
  const Mesh& batch = *Batches()[0]->m_mesh;
  ASSERT_TRUE(batch.lowDetail);
  EXPECT_EQ(batch.vertices.size(), box->vertices.size() + rounded->vertices.size());
  EXPECT_EQ(batch.lowDetail->vertices.size(), 2 * box->vertices.size());
  EXPECT_NEAR(batch.lowDetail->BoundsMax().x, 2.5f, 1e-4f) << "placed like the pieces";
}

TEST_F(StaticBatchTest, CombiningAgainReplacesTheOldBatch) {
  Piece({0, 0, 0}, stone);
  StaticBatch::Combine(*root);
  Frames(1);
  Piece({3, 0, 0}, stone);
  EXPECT_EQ(StaticBatch::Combine(*root), 1);
  // Lets the old batch's pending destruction finish before the hierarchy is counted.
  Frames(1);
  const auto batches = Batches();
  ASSERT_EQ(batches.size(), 1u);
  // Only the new piece: the first was merged before and is not drawn any more on its own.
  EXPECT_EQ(batches[0]->m_mesh->vertices.size(), box->vertices.size());
}

}  // namespace
}  // namespace gf
