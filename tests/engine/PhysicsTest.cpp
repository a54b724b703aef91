// The physics components on the headless engine: bodies, freezes, ray casts, joints, the world's
// life, interpolation.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "EngineTestUtil.h"

namespace gf::test {
namespace {

class PhysicsTest : public EngineTest {
 protected:
  // Without a RigidBody the collider is a static obstacle. size is the full edge length, not the
  // half: a wall 0.2 thick at x = 2 has its near face at 1.9.
  GameObject* Box(glm::vec3 at, glm::vec3 size, bool dynamic, int layer = 0) {
    GameObject* object = GameObject::Create(dynamic ? "Body" : "Ground");
    object->SetLayer(layer);
    object->GetTransform().SetPosition(at);
    object->AddComponent<BoxCollider>(size);
    if (dynamic) object->AddComponent<RigidBody>();
    return object;
  }
  // Meant for boxes made with dynamic set; the others carry no RigidBody to find.
  static RigidBody* Body(GameObject* o) { return o->GetComponent<RigidBody>(); }
};

TEST_F(PhysicsTest, NoWorldUntilABodyAndNoneAfterTheLast) {
  GameObject* plain = GameObject::Create("Plain");
  plain->AddComponent<FixedJoint>();  // a joint alone makes no world
  Frames(3);
  EXPECT_FALSE(Physics::WorldExists());
  GameObject* body = Box({0, 5, 0}, glm::vec3(1.0f), true);
  // Adding the body creates the world at once, with no frame in between. It goes away again during
  // the frame that carries out Destroy.
  EXPECT_TRUE(Physics::WorldExists());
  EXPECT_EQ(Physics::BodyCount(), 1);
  Destroy(body);
  Frames(1);
  EXPECT_FALSE(Physics::WorldExists());
  (void)plain;
}

TEST_F(PhysicsTest, FallingBoxSettlesOnStaticBox) {
  // One unit high and centred at -0.5, which puts the top face at y = 0.
  Box({0, -0.5f, 0}, {10, 1, 10}, false);
  GameObject* box = Box({0, 3, 0}, glm::vec3(1.0f), true);
  // Looks at the box while it is still in the air; at rest the velocity check below would fail.
  Frames(20);
  EXPECT_LT(box->GetTransform().Position().y, 2.9f) << "gravity pulls it down";
  EXPECT_LT(Body(box)->Velocity().y, -0.5f);
  Frames(220);
  // Resting on the ground's top face (y = 0) with its half height.
  EXPECT_NEAR(box->GetTransform().Position().y, 0.5f, 0.05f);
  EXPECT_NEAR(glm::length(Body(box)->Velocity()), 0.0f, 0.05f);
}

TEST_F(PhysicsTest, BodyWithoutGravityStays) {
  GameObject* box = Box({0, 3, 0}, glm::vec3(1.0f), true);
  // Switched off before the first frame, so not even one step has pulled on the box.
  Body(box)->SetUseGravity(false);
  Frames(60);
  EXPECT_NEAR(box->GetTransform().Position().y, 3.0f, 1e-4f);
}

// constraints is a set of bits that can be combined with |. An axis with 0 in held must visibly
// move, so a row checks both that the frozen axes hold and that the others stay free.
struct FreezeCase {
  int constraints;
  glm::vec3 held;  // 1 on the axes whose position must not change
  bool rotationHeld;
};
class FreezeTest : public PhysicsTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(FreezeTest, FrozenAxesHoldUnderImpulseAndTorque) {
  const FreezeCase& c = GetParam();
  GameObject* box = Box({1, 2, 3}, glm::vec3(1.0f), true);
  RigidBody* body = Body(box);
  body->SetUseGravity(false);
  // Set ahead of the pushes, so these meet a body that is already frozen.
  body->SetConstraints(c.constraints);
  // Pushes on all three axes, since a free axis left alone would not move and its check would
  // fail. At 1 kg the 4 along x gives 4 units/s, about 2 units in the 30 frames (half a second),
  // well over the 0.5 asked for.
  body->AddForce({4, 5, 6}, RigidBody::ForceMode::Impulse);
  body->AddTorque({3, 2, 1}, RigidBody::ForceMode::Impulse);
  Frames(30);
  const glm::vec3 p = box->GetTransform().Position();
  const glm::vec3 start(1, 2, 3);
  for (int axis = 0; axis < 3; ++axis) {
    if (c.held[axis] > 0) EXPECT_NEAR(p[axis], start[axis], 1e-4f) << "axis " << axis;
    else EXPECT_GT(std::abs(p[axis] - start[axis]), 0.5f) << "axis " << axis;
  }
  // The box starts unrotated, and the dot product with the identity quaternion is the cosine of
  // half the turned angle. The absolute value is needed because q and -q are the same rotation. No
  // turn gives 0, a quarter turn 1 - 0.707 = 0.293; the 1e-3 asked of a free body is about five
  // degrees.
  const float turned = 1.0f - std::abs(glm::dot(box->GetTransform().Rotation(), glm::quat(1, 0, 0, 0)));
  if (c.rotationHeld) EXPECT_NEAR(turned, 0.0f, 1e-5f);
  else EXPECT_GT(turned, 1e-3f);
}

// Across the rows each position axis is held at least once and free at least once; FreezeRotation
// shows that stopping the spin leaves the position free.
INSTANTIATE_TEST_SUITE_P(
    Axes, FreezeTest,
    ::testing::Values(FreezeCase{RigidBody::FreezeNone, {0, 0, 0}, false},
                      FreezeCase{RigidBody::FreezePositionY, {0, 1, 0}, false},
                      FreezeCase{RigidBody::FreezePositionX | RigidBody::FreezePositionZ, {1, 0, 1}, false},
                      FreezeCase{RigidBody::FreezeRotation, {0, 0, 0}, true},
                      FreezeCase{RigidBody::FreezeAll, {1, 1, 1}, true}));

TEST_F(PhysicsTest, RayCastHitsOnlyTheLayersOfItsMask) {
  // Three walls along +x on layers 0, 3 and 5.
  Box({2, 0, 0}, {0.2f, 4, 4}, false, 0);
  Box({4, 0, 0}, {0.2f, 4, 4}, false, 3);
  Box({6, 0, 0}, {0.2f, 4, 4}, false, 5);
  Frames(1);
  // x is the near face of the wall that should be hit, its centre less half the thickness: 4 - 0.1
  // = 3.9. With layers 3 and 5 both in the mask the nearer wall wins.
  struct Case { int mask; float x; };
  for (const Case& c : {Case{Physics::k_ALL_LAYERS, 1.9f}, Case{Physics::LayerBit(3), 3.9f},
                        Case{Physics::LayerBit(5), 5.9f}, Case{Physics::LayerBit(3) | Physics::LayerBit(5), 3.9f}}) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, hit, c.mask)) << c.mask;
    EXPECT_NEAR(hit.point.x, c.x, 1e-3f) << c.mask;
    EXPECT_NEAR(hit.distance, c.x, 1e-3f);
    // The normal points back towards the origin of the ray, out of the face it struck.
    EXPECT_EQ(hit.normal, glm::vec3(-1, 0, 0));
    // These walls are bare colliders, so a hit has no body to report.
    EXPECT_EQ(hit.rigidBody, nullptr);
  }
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, hit, Physics::LayerBit(7)));
  // The nearest face is at 1.9, out of range for a ray of 1.5.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 1.5f, hit)) << "beyond its reach";
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}, 100.0f, hit)) << "behind the origin";
}

TEST_F(PhysicsTest, RayCastFollowsMovedStaticAndDynamicBodies) {
  GameObject* wall = Box({2, 0, 0}, {0.2f, 4, 4}, false);
  Frames(1);
  // Moves a collider that has no body, through its transform; after one frame the ray must find
  // the face at 8 - 0.1 = 7.9.
  wall->GetTransform().SetPosition({8, 0, 0});
  Frames(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, hit));
  EXPECT_NEAR(hit.point.x, 7.9f, 1e-3f);
  // Stands in front of the moved wall, so the nearest hit has to switch from the wall to this
  // body.
  GameObject* body = Box({4, 0, 0}, glm::vec3(1.0f), true);
  Body(body)->SetUseGravity(false);
  Frames(1);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, hit));
  EXPECT_EQ(hit.gameObject, body);
  EXPECT_EQ(hit.rigidBody, Body(body));
}

TEST_F(PhysicsTest, FixedJointHoldsUntilDestroyed) {
  GameObject* anchor = Box({0, 5, 0}, glm::vec3(0.5f), true);
  // Kinematic, so the anchor neither falls nor gives way to the weight hanging from it.
  Body(anchor)->SetKinematic(true);
  GameObject* hanging = Box({1, 5, 0}, glm::vec3(0.5f), true);
  auto* joint = hanging->AddComponent<FixedJoint>();
  // The bodies are one unit apart here, and that offset is what the joint keeps from now on.
  joint->SetConnectedBody(Body(anchor));
  Frames(60);
  EXPECT_TRUE(joint->Active());
  EXPECT_NEAR(hanging->GetTransform().Position().y, 5.0f, 0.05f) << "held up against gravity";
  // The kinematic anchor moves; the joined body goes with it.
  for (int i = 0; i < 60; ++i) {
    Body(anchor)->MovePosition({0.05f * (i + 1), 5, 0});
    Frames(1);
  }
  // The last target of the anchor is 0.05 * 60 = 3, and the joined body keeps its offset of 1,
  // hence 4.
  EXPECT_NEAR(hanging->GetTransform().Position().x, 4.0f, 0.1f);
  // Destroys the joint component only; both bodies live on, and the hanging one has nothing left
  // to hold it up.
  Destroy(joint);
  Frames(30);
  EXPECT_LT(hanging->GetTransform().Position().y, 4.0f) << "falls once the joint is gone";
}

// A part that fell asleep while its carrier stood still (a character waiting under a popup) must
// follow once the carrier moves again.
TEST_F(PhysicsTest, AJoinedBodyAsleepFollowsItsKinematicAnchorOnceItMoves) {
  GameObject* anchor = Box({0, 5, 0}, glm::vec3(0.5f), true);
  Body(anchor)->SetKinematic(true);
  GameObject* hanging = Box({1, 5, 0}, glm::vec3(0.5f), true);
  Body(hanging)->SetUseGravity(false);
  hanging->AddComponent<FixedJoint>()->SetConnectedBody(Body(anchor));
  Frames(300);
  ASSERT_TRUE(Body(hanging)->IsSleeping()) << "the fixture needs a resting body";
  for (int i = 0; i < 60; ++i) {
    Body(anchor)->MovePosition({0.05f * (i + 1), 5, 0});
    Frames(1);
  }
  EXPECT_FALSE(Body(hanging)->IsSleeping());
  EXPECT_NEAR(hanging->GetTransform().Position().x, 4.0f, 0.1f) << "left where the anchor rested";
}

TEST_F(PhysicsTest, JointIsOutOfForceWhileTheConnectedBodyIsOff) {
  GameObject* anchor = Box({0, 5, 0}, glm::vec3(0.5f), true);
  Body(anchor)->SetKinematic(true);
  GameObject* hanging = Box({1, 5, 0}, glm::vec3(0.5f), true);
  auto* joint = hanging->AddComponent<FixedJoint>();
  joint->SetConnectedBody(Body(anchor));
  Frames(2);
  // Switching the object off takes its body out of the simulation, so the joint stops holding
  // although nobody touched the joint itself.
  anchor->SetActive(false);
  Frames(30);
  EXPECT_FALSE(joint->Active());
  EXPECT_LT(hanging->GetTransform().Position().y, 4.5f);
  Destroy(anchor);
  Frames(2);
  // The joint was never told to let go of the destroyed body, and must still answer false when
  // asked.
  EXPECT_FALSE(joint->Active());
}

TEST_F(PhysicsTest, CharacterJointKeepsTheSwingWithinItsLimit) {
  GameObject* anchor = Box({0, 5, 0}, glm::vec3(0.2f), true);
  Body(anchor)->SetKinematic(true);
  // A stick along +x hanging from its left end; twist about x, swing about y and z.
  GameObject* stick = GameObject::Create("Stick");
  // A stick one unit long centred at x = 0.5 has its left end exactly at the anchor body.
  stick->GetTransform().SetPosition({0.5f, 5, 0});
  stick->AddComponent<BoxCollider>(glm::vec3(1.0f, 0.1f, 0.1f));
  stick->AddComponent<RigidBody>();
  auto* joint = stick->AddComponent<CharacterJoint>();
  joint->SetConnectedBody(Body(anchor));
  // Given in the stick's local space: half its length to the left, the end that must stay put.
  joint->m_anchor = {-0.5f, 0, 0};
  // The limits are in degrees, and the low twist limit is the negative end of its range.
  joint->SetSwing1Limit({45.0f});
  joint->SetSwing2Limit({45.0f});
  joint->SetLowTwistLimit({-45.0f});
  joint->SetHighTwistLimit({45.0f});
  Frames(180);
  // Gravity swings it down, but no further than 45 degrees below the horizontal (a little give).
  const glm::vec3 along = stick->GetTransform().Rotation() * glm::vec3(1, 0, 0);
  // along is the stick's own x axis after the swing, so -along.y is the sine of its angle below
  // the horizontal: 0.707 gives 45 degrees. The clamp keeps rounding just past 1 from turning asin
  // into NaN.
  const float below = glm::degrees(std::asin(std::clamp(-along.y, -1.0f, 1.0f)));
  // The lower bound shows that the stick did swing; without limits it could drop towards 90
  // degrees, which the upper bound rules out.
  EXPECT_GT(below, 30.0f);
  EXPECT_LT(below, 52.0f);
  // The anchor end stays at the anchor.
  EXPECT_NEAR(glm::length(stick->GetTransform().TransformPoint({-0.5f, 0, 0}) - glm::vec3(0, 5, 0)), 0.0f, 0.05f);
}

// Formed at 45 degrees both ways, then one swing limit is narrowed: gravity swings the stick about
// the axis of the second, so narrowing the first leaves the drop alone.
TEST_F(PhysicsTest, NarrowingOneSwingLimitOfAFormedJointLeavesTheOther) {
  const struct {
    int swing;
    float lowest, highest;  // degrees below the horizontal after three seconds
  } cases[] = {{1, 30.0f, 52.0f}, {2, 0.0f, 20.0f}};
  for (const auto& c : cases) {
    GameObject* anchor = Box({0, 5, 0}, glm::vec3(0.2f), true);
    Body(anchor)->SetKinematic(true);
    GameObject* stick = GameObject::Create("Stick");
    stick->GetTransform().SetPosition({0.5f, 5, 0});
    stick->AddComponent<BoxCollider>(glm::vec3(1.0f, 0.1f, 0.1f));
    stick->AddComponent<RigidBody>();
    auto* joint = stick->AddComponent<CharacterJoint>();
    joint->SetConnectedBody(Body(anchor));
    joint->m_anchor = {-0.5f, 0, 0};
    joint->SetSwing1Limit({45.0f});
    joint->SetSwing2Limit({45.0f});
    Frames(2);
    ASSERT_TRUE(joint->Active());
    if (c.swing == 1) joint->SetSwing1Limit({5.0f});
    else joint->SetSwing2Limit({5.0f});
    EXPECT_FLOAT_EQ((c.swing == 1 ? joint->Swing2Limit() : joint->Swing1Limit()).limit, 45.0f);
    Frames(180);
    const glm::vec3 along = stick->GetTransform().Rotation() * glm::vec3(1, 0, 0);
    const float below = glm::degrees(std::asin(std::clamp(-along.y, -1.0f, 1.0f)));
    EXPECT_GT(below, c.lowest) << "swing " << c.swing << " narrowed";
    EXPECT_LT(below, c.highest) << "swing " << c.swing << " narrowed";
    Destroy(stick);
    Destroy(anchor);
    Frames(1);
  }
}

TEST_F(PhysicsTest, ImpulseAndForceModesChangeVelocityByMass) {
  GameObject* a = Box({0, 0, 0}, glm::vec3(1.0f), true);
  GameObject* b = Box({5, 0, 0}, glm::vec3(1.0f), true);
  for (GameObject* o : {a, b}) {
    Body(o)->SetUseGravity(false);
    Body(o)->SetMass(2.0f);
  }
  Body(a)->AddForce({4, 0, 0}, RigidBody::ForceMode::Impulse);
  Body(b)->AddForce({4, 0, 0}, RigidBody::ForceMode::VelocityChange);
  // An impulse is divided by the mass, 4 / 2 = 2, while VelocityChange ignores it and gives the
  // full 4. Both are read before any frame has run, so the velocity changes within the call.
  EXPECT_NEAR(Body(a)->Velocity().x, 2.0f, 1e-4f);
  EXPECT_NEAR(Body(b)->Velocity().x, 4.0f, 1e-4f);
}

TEST_F(PhysicsTest, DragSlowsAsDivisionPerStep) {
  GameObject* a = Box({0, 0, 0}, glm::vec3(1.0f), true);
  Body(a)->SetUseGravity(false);
  // Each step divides the velocity by 1 + 6/60 = 1.1, which leaves about 0.033 of the initial 10.
  // Multiplying by 0.9 instead would leave about 0.018, outside the tolerance below.
  Body(a)->SetDrag(6.0f);
  Body(a)->SetVelocity({10, 0, 0});
  Frames(60);
  // (1 + 6/60)^-60 of the start velocity after one second.
  EXPECT_NEAR(Body(a)->Velocity().x, 10.0f * std::pow(1.1f, -60.0f), 0.01f);
}

TEST_F(PhysicsTest, InertiaTensorScalesAndSlowsTheSpin) {
  GameObject* a = Box({0, 0, 0}, glm::vec3(1.0f), true);
  GameObject* b = Box({5, 0, 0}, glm::vec3(1.0f), true);
  Body(a)->SetUseGravity(false);
  Body(b)->SetUseGravity(false);
  // For a solid cube the moment is mass * (1 + 1) / 12 = 1/6 about each axis.
  const glm::vec3 base = Body(a)->InertiaTensor();
  EXPECT_NEAR(base.x, 1.0f / 6.0f, 0.02f) << "a unit cube of 1 kg";
  Body(b)->SetInertiaTensor(base * 6.0f);
  // The torque is in the body's own axes; neither box has turned yet, so local x is also the x
  // that AngularVelocity reports. The same impulse gives 1 / (1/6) = 6 rad/s here and 1 rad/s on
  // the body with six times the inertia.
  Body(a)->AddRelativeTorque({1, 0, 0}, RigidBody::ForceMode::Impulse);
  Body(b)->AddRelativeTorque({1, 0, 0}, RigidBody::ForceMode::Impulse);
  EXPECT_NEAR(Body(a)->AngularVelocity().x, 6.0f * Body(b)->AngularVelocity().x, 0.05f);
}

TEST_F(PhysicsTest, CodeMovesTeleportDynamicBodies) {
  GameObject* a = Box({0, 0, 0}, glm::vec3(1.0f), true);
  Body(a)->SetUseGravity(false);
  Frames(2);
  // Writes the transform and not the body; one frame later the body must have taken over the new
  // place.
  a->GetTransform().SetPosition({3, 4, 5});
  Frames(1);
  EXPECT_NEAR(glm::length(Body(a)->Position() - glm::vec3(3, 4, 5)), 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, InterpolatedBodyDrawsBetweenItsSteps) {
  GameObject* a = Box({0, 0, 0}, glm::vec3(1.0f), true);
  RigidBody* body = Body(a);
  body->SetUseGravity(false);
  body->SetInterpolation(RigidBody::Interpolation::Interpolate);
  body->SetVelocity({6, 0, 0});  // 0.1 per step
  Frames(3);
  // A frame shorter than a step runs none: the pose is drawn that share of the way from the step
  // before the last to the last, so it lags the body by the rest of a step's 0.1.
  for (const double share : {0.5, 0.25, 0.75}) {
    engine->Step(k_FRAME * share);
    const float stepped = body->Position().x;
    const float drawn = a->GetTransform().Position().x;
    EXPECT_LT(drawn, stepped) << share;
    EXPECT_NEAR(stepped - drawn, 0.1 * (1.0 - share), 0.01) << share;
    engine->Step(k_FRAME * (1.0 - share));  // back on a step boundary
  }
}

TEST_F(PhysicsTest, AnInterpolatedBodyTeleportedByCodeMovesOnFromThere) {
  // Moving it by code (here: taking it out of its parent, which changes its local pose) is taken
  // in once; from the next step on the body moves by itself again.
  GameObject* holder = GameObject::Create("Holder");
  holder->GetTransform().SetPosition({10, 0, 0});
  GameObject* a = Box({0, 5, 0}, glm::vec3(1.0f), true);
  // false keeps the local pose, so the box jumps from (0, 5, 0) to (10, 5, 0) in the world.
  a->GetTransform().SetParent(&holder->GetTransform(), false);
  RigidBody* body = Body(a);
  body->SetUseGravity(false);
  body->SetInterpolation(RigidBody::Interpolation::Interpolate);
  Frames(2);
  // true keeps the world pose, so only the local one changes, from (0, 5, 0) to (10, 5, 0).
  a->GetTransform().SetParent(nullptr, true);
  body->SetVelocity({0, 6, 0});  // 0.1 per step
  // Ten steps of 0.1 come to 1.0; the check asks for 0.8 because the drawn pose may lag behind. If
  // the move were taken in again each frame, the box would stay near y = 5.
  Frames(10);
  EXPECT_NEAR(a->GetTransform().Position().x, 10.0f, 1e-3f);
  EXPECT_GT(a->GetTransform().Position().y, 5.0f + 0.8f);
}

}  // namespace
}  // namespace gf::test
