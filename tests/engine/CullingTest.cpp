// Culling: a camera pass keeps what its camera or its shadow map needs, with the detail its size
// on screen calls for.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Bounds.h"
#include "engine/render/Culling.h"
#include "engine/render/Mesh.h"

namespace gf {
namespace {

// A camera at the origin looking along +z, 60° high, 100 deep, square.
CameraView Camera() {
  CameraView view;
  view.m_farClip = 100.0f;
  view.m_targetSize = {400, 400};
  return view;
}

TEST(FrustumTest, BoxesInsideAcrossAndOutsideEachPlane) {
  const Frustum f(Camera().ViewProjection());
  struct Case {
    const char* name;
    glm::vec3 centre;
    bool seen;
  } cases[] = {
      {"ahead", {0, 0, 10}, true},         {"behind", {0, 0, -10}, false},      {"left", {-30, 0, 10}, false},
      {"right", {30, 0, 10}, false},       {"above", {0, 30, 10}, false},       {"below", {0, -30, 10}, false},
      {"past far", {0, 0, 102}, false},    {"across far", {0, 0, 100}, true},   {"across the edge", {6.2f, 0, 10}, true},
      {"before near", {0, 0, -0.8f}, false},
  };
  for (const Case& c : cases) {
    const Bounds box{c.centre - glm::vec3(0.5f), c.centre + glm::vec3(0.5f)};
    EXPECT_EQ(f.Intersects(box), c.seen) << c.name;
  }
}

TEST(BoundsTest, ATurnedAndScaledBoxKeepsItsCornersInside) {
  const Bounds unit{glm::vec3(-0.5f), glm::vec3(0.5f)};
  const glm::mat4 m = glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), {10, 0, 0}), glm::radians(45.0f), {0, 1, 0}),
                                 {2, 1, 1});
  const Bounds b = unit.Transformed(m);
  for (float x : {-0.5f, 0.5f})
    for (float y : {-0.5f, 0.5f})
      for (float z : {-0.5f, 0.5f}) {
        const glm::vec3 p = glm::vec3(m * glm::vec4(x, y, z, 1));
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, b.min - 1e-4f)) && glm::all(glm::lessThanEqual(p, b.max + 1e-4f)));
      }
  // Tight: the box spans exactly the corners' extent (2·cos45 + 1·sin45 each way in x).
  EXPECT_NEAR(b.max.x - b.min.x, 3.0f * std::sqrt(0.5f), 1e-4f);
}

class CullPassTest : public testing::Test {
 protected:
  DrawItem& Add(glm::vec3 at, float size = 1.0f, bool casts = true) {
    DrawItem item;
    item.mesh = box.get();
    item.world = glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(size));
    item.castShadows = casts;
    pass.items.push_back(item);
    return pass.items.back();
  }
  const DrawItem* Find(glm::vec3 at) const {
    for (const DrawItem& item : pass.items)
      if (glm::length(glm::vec3(item.world[3]) - at) < 1e-4f) return &item;
    return nullptr;
  }
  std::shared_ptr<Mesh> box = std::make_shared<Mesh>(Mesh::Box());
  CameraPass pass;
};

TEST_F(CullPassTest, EachViewKeepsWhatItHoldsAndNeitherDropsGoes) {
  pass.view = Camera();
  pass.shadows = true;
  // The shadow map: a 20-unit box around z = 15 seen from straight above.
  pass.shadowViewProjection = glm::ortho(-10.0f, 10.0f, -10.0f, 10.0f, 0.1f, 100.0f) *
                              glm::lookAt(glm::vec3(0, 50, 15), glm::vec3(0, 0, 15), glm::vec3(0, 0, 1));
  Add({0, 0, 10});                // both
  Add({0, 0, 10.5f}, 1.0f, false);  // seen, casts nothing
  Add({0, 0, 1});                 // seen, outside the shadow box
  Add({-9, 0, 8});                // in the shadow box beside the camera, out of its view
  Add({0, 0, -40});               // neither
  pass.culled = {};
  CullPass(pass);
  ASSERT_EQ(pass.items.size(), 4u) << "the object neither view needs is dropped";
  EXPECT_EQ(pass.culled.objects, 5);
  EXPECT_EQ(pass.culled.outOfView, 2);
  EXPECT_EQ(pass.culled.outOfShadow, 2) << "of the four casters, two lie outside the box";
  struct Expect {
    glm::vec3 at;
    bool inView, inShadow;
  } expected[] = {{{0, 0, 10}, true, true}, {{0, 0, 10.5f}, true, false}, {{0, 0, 1}, true, false}, {{-9, 0, 8}, false, true}};
  for (const Expect& e : expected) {
    const DrawItem* item = Find(e.at);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->inView, e.inView) << e.at.x << "," << e.at.z;
    EXPECT_EQ(item->inShadowView, e.inShadow) << e.at.x << "," << e.at.z;
  }
}

TEST_F(CullPassTest, SmallObjectsDrawTheirLowDetailAndShadowsAlwaysDo) {
  auto low = std::make_shared<Mesh>(Mesh::Box());
  box->lowDetail = low;
  pass.view = Camera();
  // 400 pixels high at 60°: a unit box 10 ahead spans about 60 pixels, 2 ahead about 300.
  Add({0, 0, 10});
  Add({0, 0, 2});
  CullPass(pass);
  const DrawItem *far = Find({0, 0, 10}), *near = Find({0, 0, 2});
  ASSERT_TRUE(far && near);
  EXPECT_EQ(far->mesh, low.get());
  EXPECT_EQ(near->mesh, box.get());
  EXPECT_EQ(far->shadowMesh, low.get());
  EXPECT_EQ(near->shadowMesh, low.get());
  const Bounds unitAt10{{-0.5f, -0.5f, 9.5f}, {0.5f, 0.5f, 10.5f}};
  EXPECT_NEAR(ScreenHeightPixels(unitAt10, pass.view), std::sqrt(3.0f) / (2.0f * 10.0f * std::tan(glm::radians(30.0f))) * 400.0f,
              0.5f);
}

}  // namespace
}  // namespace gf
