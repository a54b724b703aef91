// Static batching: pieces below a root merge into one renderer per material, in the root's space.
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
