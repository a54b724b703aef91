#include <glm/gtc/epsilon.hpp>

#include "EngineTestUtil.h"

namespace glm {
// Test values print as their angles, not their bytes.
inline void PrintTo(const vec3& v, std::ostream* out) { *out << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace glm

namespace gf::test {
namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Angles that survive the round trip unchanged (x within ±90, all in [0, 360)).
class EulerRoundTrip : public ::testing::TestWithParam<glm::vec3> {};

TEST_P(EulerRoundTrip, QuaternionGivesBackTheSameAngles) {
  ExpectNear(EulerFromQuat(QuatFromEuler(GetParam())), GetParam(), 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(glm::vec3(0, 0, 0), glm::vec3(61, 0, 0), glm::vec3(30, 45, 60),
                                           glm::vec3(350, 10, 200), glm::vec3(0, 270, 0), glm::vec3(10, 0, 90)));

TEST(Euler, AppliesZThenXThenYAboutParentAxes) {
  // Pitch 90 about x turns forward (z) to down; a further yaw of 90 about y then turns the
  // pitched up axis (now +z) to +x.
  const glm::quat q = QuatFromEuler({90, 90, 0});
  ExpectNear(q * glm::vec3(0, 0, 1), {0, -1, 0});
  ExpectNear(q * glm::vec3(0, 1, 0), {1, 0, 0});
  // A positive x angle pitches the forward axis down.
  EXPECT_LT((QuatFromEuler({61, 0, 0}) * glm::vec3(0, 0, 1)).y, 0.0f);
}

TEST_F(EngineTest, WorldPoseFollowsTheParentChain) {
  GameObject* parent = GameObject::Create("Parent");
  Transform& p = parent->GetTransform();
  p.SetLocalPosition({10, 0, 0});
  p.SetLocalEulerAngles({0, 90, 0});
  p.SetLocalScale({2, 2, 2});
  Transform& c = GameObject::Create("Child", &p)->GetTransform();
  c.SetLocalPosition({0, 0, 1});

  ExpectNear(c.Position(), {12, 0, 0});  // forward of a parent turned 90° right, scaled 2
  ExpectNear(c.Forward(), {1, 0, 0});
  ExpectNear(c.LossyScale(), {2, 2, 2});
  ExpectNear(c.InverseTransformPoint(c.Position()), {0, 0, 0});

  p.SetLocalPosition({0, 5, 0});  // a change above invalidates the cached world pose below
  ExpectNear(c.Position(), {2, 5, 0});

  c.SetPosition({0, 5, 4});
  ExpectNear(c.LocalPosition(), {-2, 0, 0});
}

TEST_F(EngineTest, ReparentingKeepsWorldPoseOnlyWhenAsked) {
  Transform& a = GameObject::Create("A")->GetTransform();
  a.SetLocalPosition({5, 0, 0});
  Transform& b = GameObject::Create("B")->GetTransform();
  b.SetLocalPosition({1, 2, 3});

  b.SetParent(&a, true);
  ExpectNear(b.Position(), {1, 2, 3});
  ExpectNear(b.LocalPosition(), {-4, 2, 3});
  b.SetParent(nullptr, false);
  ExpectNear(b.Position(), {-4, 2, 3});
}

TEST_F(EngineTest, HierarchyLookupsAndSiblingOrder) {
  Transform& root = GameObject::Create("Root")->GetTransform();
  Transform& panel = GameObject::Create("Panel", &root)->GetTransform();
  Transform& button = GameObject::Create("StartButton", &panel)->GetTransform();
  Transform& other = GameObject::Create("Other", &root)->GetTransform();

  EXPECT_EQ(root.Find("Panel/StartButton"), &button);
  EXPECT_EQ(root.Find("Panel/Missing"), nullptr);
  EXPECT_TRUE(button.IsChildOf(root));
  EXPECT_FALSE(root.IsChildOf(button));
  EXPECT_EQ(&button.Root(), &root);

  other.SetAsFirstSibling();
  EXPECT_EQ(root.GetChild(0), &other);
  EXPECT_EQ(panel.SiblingIndex(), 1);
}

TEST_F(EngineTest, LookAtPointsForwardAtTheTarget) {
  Transform& t = GameObject::Create("Camera")->GetTransform();
  t.SetPosition({0, 10, -10});
  t.LookAt({0, 0, 0});
  ExpectNear(t.Forward(), glm::normalize(glm::vec3(0, -10, 10)));
  EXPECT_GT(t.Up().y, 0.0f);
  ExpectNear(t.EulerAngles(), {45, 0, 0}, 1e-2f);
}

}  // namespace
}  // namespace gf::test
