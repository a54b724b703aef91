#include "assets/Characters.h"

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "assets/ModelData.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Joints.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/CameraView.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "match/RagdollController.h"
#include "match/effects/GamePlayBalloonController.h"
#include "match/SkinController.h"
#include "profile/SkinData.h"

namespace gf {
namespace {

using glm::vec3;

// Modelled about a unit and a half tall; drawn larger so a figure reads at the match camera's
// distance (the root's own scale belongs to the field view).
constexpr float k_SCALE = 1.7f;
constexpr float k_BATTLE_LEAN = 14.0f;                 // degrees forward in the battle pose
constexpr vec3 k_SHOULDER{0.4f, 0.92f, 0.06f};         // right shoulder pivot (x mirrored left)
constexpr vec3 k_ARM_IDLE{0.0f, 0.0f, 12.0f};          // right arm, Euler degrees
// The left arm negates y and z but keeps x, so both arms swing forward together and spread
// symmetrically: here the left one gets (-125, 0, 22).
constexpr vec3 k_ARM_BATTLE{-125.0f, 0.0f, -22.0f};
constexpr float k_PART_MASS = 0.3f;                    // kg per loose part
constexpr float k_PART_DRAG = 2.0f;                    // their drag in a match
constexpr int k_RAGDOLL_LAYER = 8;                     // loose parts and their proxy

// The two flightless birds carry a balloon in a match: tied at the right shoulder, on a string,
// pulling upward (no gravity, a lift of its own) and swaying as its character turns.
constexpr int k_BALLOON_SKINS[] = {9, 15};  // chicken, penguin
// Not multiplied by k_SCALE, because the tie is a child of the root. The scaled right shoulder is
// at about (0.68, 1.56, 0.10), so the tie sits a little outside and above it.
constexpr vec3 k_BALLOON_TIE{0.85f, 1.9f, 0.1f};  // on the root, world units
constexpr float k_BALLOON_STRING = 2.6f;  // from the tie to the balloon's centre
constexpr float k_BALLOON_RADIUS = 0.75f;
constexpr float k_BALLOON_MASS = 0.05f;
constexpr float k_BALLOON_INERTIA = 0.02f;  // kg m², about its centre
constexpr float k_BALLOON_DRAG = 2.0f;  // a free balloon rises at about 5 units a second
constexpr float k_BALLOON_SWING = 35.0f;  // degrees its string may lean

const Color k_EYE = Color::Hex(0x23201F);
const Color k_DARK = Color::Hex(0x2E2A2A);
const Color k_PINK = Color::Hex(0xF4A3B4);
const Color k_WHITE = Color::Hex(0xF7F5F0);

// The kit the figures are being built from: the full one, or the low-detail one for the copy
// that is drawn small and into shadow maps.
const Primitives* s_kit = &Primitives::Get();
const Primitives& K() { return *s_kit; }

// One loose part: its mesh is modelled about its pivot (where it joins the figure).
struct Loose {
  std::string name;
  vec3 pivot{0.0f};
  // Rest rotation in degrees. It goes on the part's object and is not baked into the mesh, so
  // shapes passed to Add are posed in the already turned frame of the pivot.
  vec3 euler{0.0f};
  std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
  void Add(const Mesh& m, const glm::mat4& pose, Color c) { mesh->Append(m, pose, c); }
};

// A figure as built: meshes in the model's frame (arms in their shoulder's), ready to copy.
struct Figure {
  std::shared_ptr<Mesh> body = std::make_shared<Mesh>();
  std::shared_ptr<Mesh> head = std::make_shared<Mesh>();
  // Modelled around a shoulder at the origin, so that turning the arm's object swings it from the
  // shoulder.
  std::shared_ptr<Mesh> armL = std::make_shared<Mesh>();
  std::shared_ptr<Mesh> armR = std::make_shared<Mesh>();
  std::vector<Loose> loose;
  // Where bullets leave, in model units; BuildCharacter scales and leans it. BodyPlan overwrites
  // this default, and a species may set it again afterwards.
  vec3 mouth{0.0f, 1.25f, 0.55f};
  // In root units, unlike `mouth`: the dust object hangs on the root, so k_SCALE does not apply.
  float dustY = 0.05f;

  void Body(const Mesh& m, const glm::mat4& pose, Color c) { body->Append(m, pose, c); }
  void Head(const Mesh& m, const glm::mat4& pose, Color c) { head->Append(m, pose, c); }
  // The reference points into the `loose` vector, so the next AddLoose may invalidate it. Finish
  // one part before adding another, as EarPair does with its two ears.
  Loose& AddLoose(std::string name, vec3 pivot, vec3 euler = vec3(0.0f)) {
    loose.push_back(Loose{std::move(name), pivot, euler});
    return loose.back();
  }
};

struct Look {
  // Callers fill these by position, so the order matters; `limbs` colours the legs as well as the
  // arms.
  Color body, head, limbs;
};

// The shared plan: round body, short legs, arms on shoulders, big head with eyes on the +z side.
void BodyPlan(Figure& f, const Look& c, float headY = 1.35f, float headZ = 0.12f, vec3 headSize = {0.82f, 0.76f, 0.78f}) {
  const Primitives& k = K();
  f.Body(k.ball, Pose({0, 0.62f, -0.05f}, {12, 0, 0}, {0.95f, 0.85f, 0.9f}), c.body);
  f.Body(k.capsule, Pose({-0.22f, 0.18f, 0.02f}, {0, 0, 0}, {0.22f, 0.2f, 0.22f}), c.limbs);
  f.Body(k.capsule, Pose({0.22f, 0.18f, 0.02f}, {0, 0, 0}, {0.22f, 0.2f, 0.22f}), c.limbs);
  for (auto* arm : {f.armL.get(), f.armR.get()}) {
    arm->Append(k.capsule, Pose({0, -0.2f, 0}, {0, 0, 0}, {0.17f, 0.24f, 0.17f}), c.limbs);
  }
  f.Head(k.ball, Pose({0, headY, headZ}, {0, 0, 0}, headSize), c.head);
  const float eyeZ = headZ + headSize.z * 0.46f;
  f.Head(k.eye, Pose({-0.17f, headY + 0.08f, eyeZ}, {0, 0, 0}, vec3(0.11f)), k_EYE);
  f.Head(k.eye, Pose({0.17f, headY + 0.08f, eyeZ}, {0, 0, 0}, vec3(0.11f)), k_EYE);
  f.mouth = {0.0f, headY - 0.12f, headZ + headSize.z * 0.5f};
}

// Call this after BodyPlan, with the same headY: both write `mouth` and the last one wins. For the
// dog, z 0.5 and size.z 0.34 move the mouth forward to 0.67, from the 0.51 BodyPlan left, so that
// bullets start at the tip of the snout.
void Snout(Figure& f, float headY, vec3 size, Color c, Color nose, float z = 0.5f) {
  f.Head(K().ball, Pose({0, headY - 0.1f, z}, {0, 0, 0}, size), c);
  f.Head(K().ball, Pose({0, headY - 0.02f, z + size.z * 0.5f}, {0, 0, 0}, vec3(0.12f)), nose);
  f.mouth = {0.0f, headY - 0.12f, z + size.z * 0.5f};
}

// A pair of loose ears at (±x, y, z), each modelled by `shape` about its base.
template <typename Shape>
void EarPair(Figure& f, vec3 at, vec3 euler, Shape&& shape) {
  // Mirroring flips the x position and the y and z angles but keeps the x angle, so both ears tip
  // forward or back alike. With the dog's 20 degrees about z, the left ear gets -20 and the right
  // +20. `shape` receives the side for ears that are lopsided in their own frame.
  for (int side = -1; side <= 1; side += 2) {
    Loose& ear = f.AddLoose(side < 0 ? "Ear_L" : "Ear_R", {at.x * side, at.y, at.z}, {euler.x, euler.y * side, euler.z * side});
    shape(ear, side);
  }
}

Figure Dog() {
  Figure f;
  const Color tan = Color::Hex(0xD9A066), brown = Color::Hex(0x7A4A2A);
  BodyPlan(f, {tan, tan, tan * 0.9f});
  Snout(f, 1.35f, {0.38f, 0.28f, 0.34f}, Color::Hex(0xF0CFA0), k_DARK);
  f.Body(K().ball, Pose({0, 0.62f, 0.3f}, {12, 0, 0}, {0.55f, 0.55f, 0.35f}), Color::Hex(0xF0CFA0));
  // Floppy ears hang from the top sides of the head.
  EarPair(f, {0.36f, 1.6f, 0.05f}, {0, 0, 20}, [&](Loose& ear, int) {
    // Centred 0.22 below the pivot and 0.5 tall, the ear reaches from 0.03 above the pivot to 0.47
    // below it, so it swings from its upper end.
    ear.Add(K().ball, Pose({0, -0.22f, 0}, {0, 0, 0}, {0.17f, 0.5f, 0.3f}), brown);
  });
  return f;
}

Figure Cat() {
  Figure f;
  const Color orange = Color::Hex(0xF29A3A), cream = Color::Hex(0xFFE2C0);
  BodyPlan(f, {orange, orange, orange * 0.92f});
  for (int side = -1; side <= 1; side += 2) {
    f.Head(K().cone, Pose({0.25f * side, 1.78f, 0.05f}, {0, 0, -20.0f * side}, {0.3f, 0.44f, 0.24f}), orange);
    f.Head(K().cone, Pose({0.25f * side, 1.76f, 0.1f}, {0, 0, -20.0f * side}, {0.16f, 0.28f, 0.1f}), k_PINK);
  }
  // Three stripes running back over the head: z goes 0.18, 0.01, -0.16 while y drops by 0.02 a
  // step to follow the curve.
  for (int i = 0; i < 3; ++i)
    f.Head(K().box, Pose({0, 1.66f - 0.02f * i, 0.18f - 0.17f * i}, {0, 0, 0}, {0.5f, 0.04f, 0.07f}), orange * 0.7f);
  f.Head(K().ball, Pose({0, 1.25f, 0.46f}, {0, 0, 0}, {0.3f, 0.18f, 0.18f}), cream);
  f.Head(K().ball, Pose({0, 1.3f, 0.55f}, {0, 0, 0}, vec3(0.08f)), k_PINK);
  f.mouth = {0, 1.22f, 0.55f};
  // A long tail curling up behind.
  Loose& tail = f.AddLoose("Tail", {0, 0.45f, -0.45f}, {-30, 0, 0});
  tail.Add(K().capsule, Pose({0, 0, -0.35f}, {-90, 0, 0}, {0.11f, 0.42f, 0.11f}), orange * 0.85f);
  tail.Add(K().capsule, Pose({0, 0.28f, -0.72f}, {-20, 0, 0}, {0.11f, 0.22f, 0.11f}), cream);
  return f;
}

Figure Rabbit() {
  Figure f;
  BodyPlan(f, {k_WHITE, k_WHITE, k_WHITE});
  f.Head(K().ball, Pose({0, 1.28f, 0.45f}, {0, 0, 0}, vec3(0.1f)), k_PINK);
  f.Head(K().ball, Pose({-0.26f, 1.22f, 0.38f}, {0, 0, 0}, {0.14f, 0.08f, 0.06f}), k_PINK);
  f.Head(K().ball, Pose({0.26f, 1.22f, 0.38f}, {0, 0, 0}, {0.14f, 0.08f, 0.06f}), k_PINK);
  f.Body(K().ball, Pose({0, 0.45f, -0.52f}, {0, 0, 0}, vec3(0.34f)), k_WHITE);
  f.mouth = {0, 1.2f, 0.48f};
  // Tall ears, pink inside.
  EarPair(f, {0.17f, 1.68f, 0.0f}, {-6, 0, -8}, [&](Loose& ear, int) {
    ear.Add(K().capsule, Pose({0, 0.42f, 0}, {0, 0, 0}, {0.17f, 0.45f, 0.11f}), k_WHITE);
    ear.Add(K().capsule, Pose({0, 0.42f, 0.045f}, {0, 0, 0}, {0.09f, 0.34f, 0.04f}), k_PINK);
  });
  return f;
}

Figure PolarBear() {
  Figure f;
  const Color white = Color::Hex(0xF2F4F6);
  BodyPlan(f, {white, white, white * 0.95f}, 1.35f, 0.12f, {0.86f, 0.78f, 0.8f});
  Snout(f, 1.35f, {0.36f, 0.26f, 0.32f}, Color::Hex(0xE4E8EC), Color::Black());
  EarPair(f, {0.3f, 1.64f, 0.02f}, {0, 0, -20}, [&](Loose& ear, int) {
    ear.Add(K().ball, Pose({0, 0.06f, 0}, {0, 0, 0}, {0.22f, 0.2f, 0.12f}), white * 0.95f);
    ear.Add(K().ball, Pose({0, 0.06f, 0.03f}, {0, 0, 0}, {0.12f, 0.11f, 0.08f}), Color::Hex(0x9AA0A8));
  });
  return f;
}

Figure Lion() {
  Figure f;
  const Color gold = Color::Hex(0xE8B04A), mane = Color::Hex(0xA9652A);
  BodyPlan(f, {gold, gold, gold * 0.92f});
  Snout(f, 1.35f, {0.36f, 0.26f, 0.3f}, Color::Hex(0xF6D58C), Color::Hex(0x5B3420));
  f.Head(K().ball, Pose({-0.28f, 1.7f, 0.1f}, {0, 0, 0}, vec3(0.18f)), gold);
  f.Head(K().ball, Pose({0.28f, 1.7f, 0.1f}, {0, 0, 0}, vec3(0.18f)), gold);
  f.Body(K().capsule, Pose({0, 0.55f, -0.62f}, {-55, 0, 0}, {0.07f, 0.35f, 0.07f}), gold);
  f.Body(K().ball, Pose({0, 0.85f, -0.85f}, {0, 0, 0}, vec3(0.16f)), mane);
  // The big darker mane: a ring of tufts around the face, one loose piece.
  Loose& m = f.AddLoose("Mane", {0, 1.35f, 0.0f});
  // Twelve tufts 30 degrees apart on an ellipse of 0.52 by 0.5 around the pivot, which is level
  // with the head's centre. Every second tuft is darker, so neighbours stay distinguishable.
  for (int i = 0; i < 12; ++i) {
    const float a = glm::radians(30.0f * i);
    m.Add(K().ball, Pose({0.52f * std::cos(a), 0.5f * std::sin(a), -0.02f}, {0, 0, 0}, {0.42f, 0.42f, 0.36f}), mane * (i % 2 ? 0.9f : 1.0f));
  }
  // A broad, flatter ball behind the ring closes the gaps between the tufts and the head.
  m.Add(K().ball, Pose({0, 0.05f, -0.12f}, {0, 0, 0}, {1.1f, 1.05f, 0.5f}), mane * 0.85f);
  return f;
}

Figure Panda() {
  Figure f;
  const Color black = Color::Hex(0x1E1E22);
  BodyPlan(f, {k_WHITE, k_WHITE, black});
  f.Head(K().ball, Pose({-0.17f, 1.41f, 0.43f}, {0, 0, -25}, {0.24f, 0.28f, 0.12f}), black);
  f.Head(K().ball, Pose({0.17f, 1.41f, 0.43f}, {0, 0, 25}, {0.24f, 0.28f, 0.12f}), black);
  f.Head(K().ball, Pose({-0.17f, 1.44f, 0.49f}, {0, 0, 0}, vec3(0.08f)), k_WHITE);
  f.Head(K().ball, Pose({0.17f, 1.44f, 0.49f}, {0, 0, 0}, vec3(0.08f)), k_WHITE);
  f.Head(K().ball, Pose({0, 1.25f, 0.5f}, {0, 0, 0}, {0.14f, 0.1f, 0.1f}), black);
  // A band at shoulder height, 1.0 wide against the body's 0.95, so it shows outside the white
  // body and joins the black arms.
  f.Body(K().ball, Pose({0, 0.85f, -0.02f}, {0, 0, 0}, {1.0f, 0.32f, 0.92f}), black);
  f.mouth = {0, 1.2f, 0.52f};
  EarPair(f, {0.3f, 1.66f, 0.0f}, {0, 0, -15}, [&](Loose& ear, int) {
    ear.Add(K().ball, Pose({0, 0.05f, 0}, {0, 0, 0}, {0.26f, 0.24f, 0.14f}), black);
  });
  return f;
}

Figure Hippo() {
  Figure f;
  const Color hippo = Color::Hex(0x9A8FB0);
  BodyPlan(f, {hippo, hippo, hippo * 0.9f}, 1.3f, 0.08f, {0.8f, 0.66f, 0.74f});
  f.Head(K().ball, Pose({0, 1.15f, 0.4f}, {0, 0, 0}, {0.84f, 0.46f, 0.56f}), hippo * 1.1f);
  f.Head(K().ball, Pose({-0.16f, 1.25f, 0.66f}, {0, 0, 0}, vec3(0.1f)), k_DARK);
  f.Head(K().ball, Pose({0.16f, 1.25f, 0.66f}, {0, 0, 0}, vec3(0.1f)), k_DARK);
  f.Head(K().box, Pose({0, 1.02f, 0.62f}, {0, 0, 0}, {0.5f, 0.05f, 0.1f}), k_PINK);
  f.mouth = {0, 1.05f, 0.68f};
  EarPair(f, {0.27f, 1.58f, -0.02f}, {0, 0, -10}, [&](Loose& ear, int) {
    ear.Add(K().ball, Pose({0, 0.04f, 0}, {0, 0, 0}, {0.13f, 0.13f, 0.08f}), hippo * 0.85f);
  });
  return f;
}

Figure Crocodile() {
  Figure f;
  const Color green = Color::Hex(0x5FA653), belly = Color::Hex(0xC9DC8A);
  BodyPlan(f, {green, green, green * 0.9f}, 1.2f, 0.05f, {0.74f, 0.6f, 0.72f});
  f.Head(K().box, Pose({0, 1.08f, 0.72f}, {0, 0, 0}, {0.52f, 0.22f, 0.9f}), green * 1.05f);
  // Four teeth a side, turned 180 degrees to point down. Their centres at y 0.96 lie just under
  // the jaw box, whose lower face is at 1.08 - 0.11 = 0.97, and z runs from 0.45 to 0.99, within
  // the box's 0.27 to 1.17.
  for (int side = -1; side <= 1; side += 2)
    for (int i = 0; i < 4; ++i)
      f.Head(K().cone, Pose({0.2f * side, 0.96f, 0.45f + 0.18f * i}, {180, 0, 0}, {0.06f, 0.08f, 0.06f}), k_WHITE);
  f.Head(K().ball, Pose({-0.14f, 1.42f, 0.25f}, {0, 0, 0}, vec3(0.16f)), green);
  f.Head(K().ball, Pose({0.14f, 1.42f, 0.25f}, {0, 0, 0}, vec3(0.16f)), green);
  f.Body(K().ball, Pose({0, 0.6f, 0.22f}, {12, 0, 0}, {0.6f, 0.6f, 0.4f}), belly);
  for (int i = 0; i < 4; ++i)
    f.Body(K().cone, Pose({0, 1.02f - 0.14f * i, -0.3f - 0.12f * i}, {-40, 0, 0}, {0.18f, 0.22f, 0.18f}), green * 0.7f);
  // Just inside the front of the jaw box (1.17), far ahead of the mouth BodyPlan derived from the
  // head.
  f.mouth = {0, 1.05f, 1.15f};
  // A long ridged tail.
  Loose& tail = f.AddLoose("Tail", {0, 0.35f, -0.45f}, {-10, 0, 0});
  tail.Add(K().capsule, Pose({0, -0.05f, -0.5f}, {-80, 0, 0}, {0.22f, 0.55f, 0.2f}), green);
  for (int i = 0; i < 3; ++i)
    tail.Add(K().cone, Pose({0, 0.1f, -0.25f - 0.22f * i}, {-40, 0, 0}, {0.12f, 0.15f, 0.12f}), green * 0.7f);
  return f;
}

Figure Chicken() {
  Figure f;
  const Color red = Color::Hex(0xE8483F), yellow = Color::Hex(0xF5C842);
  BodyPlan(f, {k_WHITE, k_WHITE, Color::Hex(0xF2B63D)});
  f.Head(K().cone, Pose({0, 1.3f, 0.55f}, {90, 0, 0}, {0.2f, 0.3f, 0.16f}), yellow);
  f.Head(K().ball, Pose({0, 1.1f, 0.44f}, {0, 0, 0}, {0.11f, 0.18f, 0.09f}), red);
  for (int side = -1; side <= 1; side += 2)
    f.Body(K().ball, Pose({0.5f * side, 0.7f, -0.05f}, {0, 0, 10.0f * side}, {0.16f, 0.34f, 0.46f}), k_WHITE * 0.93f);
  f.Body(K().cone, Pose({0, 0.8f, -0.52f}, {-50, 0, 0}, {0.34f, 0.34f, 0.2f}), k_WHITE * 0.95f);
  f.mouth = {0, 1.3f, 0.7f};
  // The red comb.
  Loose& comb = f.AddLoose("Comb", {0, 1.7f, 0.12f});
  // Three lobes from front to back, z 0.14, 0 and -0.14, with the middle one raised by 0.05.
  for (int i = 0; i < 3; ++i) comb.Add(K().ball, Pose({0, 0.08f + (i == 1 ? 0.05f : 0.0f), 0.14f - 0.14f * i}, {0, 0, 0}, {0.12f, 0.22f, 0.18f}), red);
  return f;
}

Figure Elephant() {
  Figure f;
  const Color grey = Color::Hex(0x9EA3AD);
  BodyPlan(f, {grey, grey, grey * 0.9f});
  f.Head(K().capsule, Pose({0, 1.05f, 0.58f}, {35, 0, 0}, {0.16f, 0.3f, 0.16f}), grey);
  f.Head(K().capsule, Pose({0, 0.8f, 0.72f}, {-10, 0, 0}, {0.13f, 0.14f, 0.13f}), grey);
  for (int side = -1; side <= 1; side += 2)
    f.Head(K().cone, Pose({0.17f * side, 1.08f, 0.45f}, {100, 0, 0}, {0.07f, 0.18f, 0.07f}), k_WHITE);
  // At the root of the trunk, not its tip, so the bullets' starting point does not depend on the
  // trunk's shape.
  f.mouth = {0, 1.1f, 0.5f};
  // Big flapping ears.
  EarPair(f, {0.38f, 1.4f, 0.0f}, {0, -20, 0}, [&](Loose& ear, int side) {
    // This shape needs `side` because it spreads outward from the pivot. With a half width of 0.33
    // and its centre 0.3 out, the inner edge lies 0.03 past the pivot, so the ear flaps from the
    // head. The pink ball is set 0.04 further forward so that it shows on the front.
    ear.Add(K().ball, Pose({0.3f * side, -0.02f, -0.05f}, {0, 0, 0}, {0.66f, 0.72f, 0.12f}), grey * 0.92f);
    ear.Add(K().ball, Pose({0.3f * side, -0.02f, -0.01f}, {0, 0, 0}, {0.48f, 0.54f, 0.08f}), Color::Hex(0xD8A7B0));
  });
  return f;
}

Figure Deer() {
  Figure f;
  const Color brown = Color::Hex(0xA8703F), horn = Color::Hex(0xEAD9B0);
  BodyPlan(f, {brown, brown, brown * 0.88f});
  Snout(f, 1.35f, {0.3f, 0.24f, 0.28f}, Color::Hex(0xD9B48A), k_DARK);
  for (int side = -1; side <= 1; side += 2) {
    f.Head(K().ball, Pose({0.36f * side, 1.52f, 0.0f}, {0, 0, 40.0f * side}, {0.12f, 0.26f, 0.08f}), brown);
    f.Head(K().cylinder, Pose({0.18f * side, 1.95f, 0.0f}, {0, 0, -18.0f * side}, {0.07f, 0.55f, 0.07f}), horn);
    f.Head(K().cylinder, Pose({0.35f * side, 2.1f, 0.06f}, {0, 0, -62.0f * side}, {0.06f, 0.32f, 0.06f}), horn);
    f.Head(K().cylinder, Pose({0.3f * side, 1.9f, 0.08f}, {-20, 0, -70.0f * side}, {0.05f, 0.22f, 0.05f}), horn);
  }
  for (vec3 s : {vec3(0.25f, 0.8f, -0.3f), vec3(-0.28f, 0.7f, -0.35f), vec3(0.05f, 0.95f, -0.42f)})
    f.Body(K().ball, Pose(s, {0, 0, 0}, vec3(0.12f)), k_WHITE);
  // The white tail spot.
  Loose& tail = f.AddLoose("Tail", {0, 0.65f, -0.45f}, {-30, 0, 0});
  // The white ball tops out at 0.20 above the pivot and the smaller brown one at 0.23, so brown
  // caps the tail and white shows below.
  tail.Add(K().ball, Pose({0, 0.05f, -0.08f}, {0, 0, 0}, {0.26f, 0.3f, 0.2f}), k_WHITE);
  tail.Add(K().ball, Pose({0, 0.16f, -0.08f}, {0, 0, 0}, {0.18f, 0.14f, 0.16f}), brown);
  return f;
}

// Does without BodyPlan, whose head and body proportions do not fit, so it must supply everything
// that function would have: legs, both arm meshes, eyes and mouth.
Figure Giraffe() {
  Figure f;
  const Color yellow = Color::Hex(0xF5CC4A), spot = Color::Hex(0x8A4A20);
  const Primitives& k = K();
  // A slimmer body, a long neck leaning forward and a long head at its top.
  f.Body(k.ball, Pose({0, 0.62f, -0.1f}, {12, 0, 0}, {0.82f, 0.78f, 0.92f}), yellow);
  f.Body(k.capsule, Pose({-0.2f, 0.18f, 0.02f}, {0, 0, 0}, {0.18f, 0.2f, 0.18f}), spot);
  f.Body(k.capsule, Pose({0.2f, 0.18f, 0.02f}, {0, 0, 0}, {0.18f, 0.2f, 0.18f}), spot);
  for (auto* arm : {f.armL.get(), f.armR.get()}) arm->Append(k.capsule, Pose({0, -0.2f, 0}, {0, 0, 0}, {0.15f, 0.24f, 0.15f}), yellow);
  f.Body(k.capsule, Pose({0, 1.62f, 0.26f}, {16, 0, 0}, {0.3f, 0.95f, 0.3f}), yellow);
  const float headY = 2.72f, headZ = 0.55f;
  f.Head(k.ball, Pose({0, headY, headZ}, {0, 0, 0}, {0.5f, 0.46f, 0.72f}), yellow);
  f.Head(k.ball, Pose({0, headY - 0.1f, headZ + 0.3f}, {0, 0, 0}, {0.36f, 0.3f, 0.3f}), Color::Hex(0xE8B860));
  f.Head(k.ball, Pose({-0.2f, headY + 0.08f, headZ + 0.14f}, {0, 0, 0}, vec3(0.1f)), k_EYE);
  f.Head(k.ball, Pose({0.2f, headY + 0.08f, headZ + 0.14f}, {0, 0, 0}, vec3(0.1f)), k_EYE);
  for (int side = -1; side <= 1; side += 2) {
    f.Head(k.cylinder, Pose({0.1f * side, headY + 0.34f, headZ - 0.15f}, {-10, 0, -8.0f * side}, {0.07f, 0.3f, 0.07f}), spot);
    f.Head(k.ball, Pose({0.12f * side, headY + 0.5f, headZ - 0.18f}, {0, 0, 0}, vec3(0.12f)), spot);
    f.Head(k.ball, Pose({0.28f * side, headY + 0.14f, headZ - 0.2f}, {0, 0, 60.0f * side}, {0.1f, 0.2f, 0.08f}), yellow);
  }
  // Spots on neck and body, big enough to read from above.
  for (vec3 s : {vec3(0.3f, 0.8f, 0.1f), vec3(-0.3f, 0.65f, 0.05f), vec3(0.1f, 1.0f, -0.3f), vec3(-0.15f, 0.92f, -0.42f),
                 vec3(0.22f, 0.5f, -0.45f), vec3(-0.05f, 0.45f, 0.36f)})
    f.Body(k.ball, Pose(s, {0, 0, 0}, vec3(0.24f)), spot);
  // Patches up the neck, alternating sides, on its front and flanks.
  for (int i = 0; i < 6; ++i) {
    // The patches climb from y 1.15 to 2.45. Stepping z by 0.07 for each 0.26 of height is a slope
    // of 0.27, close to the tangent of the neck's 16 degree lean (0.29), so they stay on its
    // surface; change the lean and this step together.
    const float y = 1.15f + 0.26f * i, z = 0.14f + 0.07f * i * 1.0f;
    const float x = (i % 2 ? 0.11f : -0.11f);
    f.Body(k.ball, Pose({x, y, z + 0.1f}, {0, 0, 0}, {0.16f, 0.15f, 0.16f}), spot);
    // The partner patch goes on the opposite side, slightly further out and 0.12 higher: for i = 0
    // the pair is at x -0.11 and 0.132.
    f.Body(k.ball, Pose({-x * 1.2f, y + 0.12f, z - 0.02f}, {0, 0, 0}, {0.15f, 0.14f, 0.15f}), spot);
  }
  f.mouth = {0, headY - 0.16f, headZ + 0.44f};
  Loose& tail = f.AddLoose("Tail", {0, 0.75f, -0.5f}, {-25, 0, 0});
  tail.Add(k.capsule, Pose({0, -0.2f, -0.05f}, {10, 0, 0}, {0.06f, 0.25f, 0.06f}), yellow);
  tail.Add(k.ball, Pose({0, -0.45f, -0.1f}, {0, 0, 0}, {0.12f, 0.2f, 0.12f}), spot);
  return f;
}

Figure Donkey() {
  Figure f;
  const Color grey = Color::Hex(0x8E8E96), light = Color::Hex(0xDAD6CE);
  BodyPlan(f, {grey, grey, grey * 0.88f});
  Snout(f, 1.35f, {0.42f, 0.32f, 0.36f}, light, k_DARK);
  f.Head(K().box, Pose({0, 1.78f, -0.05f}, {0, 0, 0}, {0.12f, 0.16f, 0.34f}), k_DARK);
  f.Body(K().ball, Pose({0, 0.6f, 0.3f}, {12, 0, 0}, {0.52f, 0.52f, 0.32f}), light);
  EarPair(f, {0.2f, 1.66f, 0.0f}, {-5, 0, -22}, [&](Loose& ear, int) {
    ear.Add(K().capsule, Pose({0, 0.36f, 0}, {0, 0, 0}, {0.15f, 0.4f, 0.1f}), grey);
    ear.Add(K().capsule, Pose({0, 0.58f, 0.02f}, {0, 0, 0}, {0.1f, 0.12f, 0.08f}), k_DARK);
  });
  return f;
}

Figure Holstein() {
  Figure f;
  const Color black = Color::Hex(0x1E1E22), muzzle = Color::Hex(0xF2A6B6);
  BodyPlan(f, {k_WHITE, k_WHITE, k_WHITE});
  for (vec3 s : {vec3(0.36f, 0.72f, 0.1f), vec3(-0.32f, 0.58f, -0.25f), vec3(0.05f, 0.9f, -0.4f), vec3(-0.2f, 0.95f, 0.2f)})
    f.Body(K().ball, Pose(s, {0, 0, 0}, {0.4f, 0.34f, 0.34f}), black);
  // One patch on the left side of the head only, which keeps the face uneven.
  f.Head(K().ball, Pose({-0.24f, 1.55f, 0.22f}, {0, 0, 0}, {0.34f, 0.3f, 0.3f}), black);
  f.Head(K().ball, Pose({0, 1.22f, 0.48f}, {0, 0, 0}, {0.5f, 0.32f, 0.34f}), muzzle);
  f.Head(K().ball, Pose({-0.1f, 1.24f, 0.64f}, {0, 0, 0}, vec3(0.07f)), Color::Hex(0xB55A70));
  f.Head(K().ball, Pose({0.1f, 1.24f, 0.64f}, {0, 0, 0}, vec3(0.07f)), Color::Hex(0xB55A70));
  for (int side = -1; side <= 1; side += 2) {
    f.Head(K().cone, Pose({0.24f * side, 1.74f, 0.02f}, {0, 0, -30.0f * side}, {0.1f, 0.22f, 0.1f}), Color::Hex(0xE9DFC8));
    f.Head(K().ball, Pose({0.44f * side, 1.5f, 0.0f}, {0, 0, 60.0f * side}, {0.12f, 0.26f, 0.1f}), k_WHITE);
  }
  f.mouth = {0, 1.16f, 0.64f};
  Loose& tail = f.AddLoose("Tail", {0, 0.8f, -0.45f}, {-20, 0, 0});
  tail.Add(K().capsule, Pose({0, -0.22f, -0.04f}, {10, 0, 0}, {0.06f, 0.26f, 0.06f}), k_WHITE);
  tail.Add(K().ball, Pose({0, -0.48f, -0.08f}, {0, 0, 0}, {0.14f, 0.2f, 0.14f}), black);
  return f;
}

Figure Penguin() {
  Figure f;
  const Color back = Color::Hex(0x252A36), orange = Color::Hex(0xF59B2C);
  BodyPlan(f, {back, back, back});
  // The belly's front is at about 0.25 + 0.26 = 0.51 and the dark body's at about 0.40, so the
  // white stands clear of it.
  f.Body(K().ball, Pose({0, 0.62f, 0.25f}, {12, 0, 0}, {0.72f, 0.74f, 0.52f}), k_WHITE);
  f.Head(K().ball, Pose({0, 1.3f, 0.34f}, {0, 0, 0}, {0.6f, 0.48f, 0.24f}), k_WHITE);
  f.Head(K().cone, Pose({0, 1.27f, 0.58f}, {90, 0, 0}, {0.18f, 0.3f, 0.12f}), orange);
  f.Body(K().ball, Pose({-0.22f, 0.04f, 0.22f}, {0, 0, 0}, {0.24f, 0.08f, 0.38f}), orange);
  f.Body(K().ball, Pose({0.22f, 0.04f, 0.22f}, {0, 0, 0}, {0.24f, 0.08f, 0.38f}), orange);
  f.mouth = {0, 1.25f, 0.72f};
  // A short stiff tail.
  Loose& tail = f.AddLoose("Tail", {0, 0.28f, -0.45f}, {-60, 0, 0});
  tail.Add(K().cone, Pose({0, 0, -0.12f}, {-90, 0, 0}, {0.3f, 0.3f, 0.1f}), back);
  return f;
}

bool SameGeometry(const Mesh& a, const Mesh& b) {
  if (a.indices != b.indices || a.vertices.size() != b.vertices.size()) return false;
  for (size_t i = 0; i < a.vertices.size(); ++i) {
    const Vertex &u = a.vertices[i], &v = b.vertices[i];
    if (u.position != v.position || u.normal != v.normal || u.uv != v.uv || u.color != v.color) return false;
  }
  return true;
}

// Parts of one shape (the two arms, a pair of ears) share one mesh, so like parts go out as one
// instanced draw instead of one each.
void ShareLikeParts(Figure& f) {
  if (SameGeometry(*f.armL, *f.armR)) f.armL = f.armR;
  for (size_t i = 0; i < f.loose.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (SameGeometry(*f.loose[i].mesh, *f.loose[j].mesh)) {
        f.loose[i].mesh = f.loose[j].mesh;
        break;
      }
}

Figure Build(int skin) {
  switch (skin) {
    case 1: return Dog();
    case 2: return Cat();
    case 3: return Rabbit();
    case 4: return PolarBear();
    case 5: return Lion();
    case 6: return Panda();
    case 7: return Hippo();
    case 8: return Crocodile();
    case 9: return Chicken();
    case 10: return Elephant();
    case 11: return Deer();
    case 12: return Giraffe();
    case 13: return Donkey();
    case 14: return Holstein();
    // Skin 15 has no case of its own and lands here. The numbers are the skin ids that
    // k_BALLOON_SKINS also uses, so renumbering must cover both.
    default: return Penguin();
  }
}

// Built once per skin and shared by every copy.
struct CharacterModel {
  Figure figure;
  // Body and head never move apart: one mesh, one draw in each pass.
  std::shared_ptr<Mesh> bodyAndHead = std::make_shared<Mesh>();
  std::shared_ptr<Material> material;
  std::shared_ptr<Material> dust;
  std::vector<std::shared_ptr<Mesh>> looseMeshes;
  // The whole low figure, arms and loose parts included, in the idle and the battle pose: the one
  // mesh a character throws into the shadow map, where its parts' own draws would show no
  // difference.
  std::shared_ptr<Mesh> idleShadow = std::make_shared<Mesh>();
  std::shared_ptr<Mesh> battleShadow = std::make_shared<Mesh>();
};

const CharacterModel& ModelFor(int skin) {
  static std::vector<std::unique_ptr<CharacterModel>> models(16);
  auto& slot = models[std::clamp(skin, 1, 15)];
  if (!slot) {
    slot = std::make_unique<CharacterModel>();
    slot->figure = Build(skin);
    ShareLikeParts(slot->figure);
    slot->bodyAndHead->Append(*slot->figure.body);
    slot->bodyAndHead->Append(*slot->figure.head);
    // The same figure from the low kit, part for part, as each part's low detail.
    s_kit = &Primitives::Low();
    Figure low = Build(skin);
    ShareLikeParts(low);
    s_kit = &Primitives::Get();
    auto lowBody = std::make_shared<Mesh>();
    lowBody->Append(*low.body);
    lowBody->Append(*low.head);
    slot->bodyAndHead->lowDetail = lowBody;
    slot->figure.armL->lowDetail = low.armL;
    slot->figure.armR->lowDetail = low.armR;
    for (size_t i = 0; i < slot->figure.loose.size() && i < low.loose.size(); ++i)
      slot->figure.loose[i].mesh->lowDetail = low.loose[i].mesh;
    for (auto [proxy, arm] : {std::pair{slot->idleShadow, k_ARM_IDLE}, std::pair{slot->battleShadow, k_ARM_BATTLE}}) {
      proxy->Append(*lowBody);
      proxy->Append(*low.armL, Pose(k_SHOULDER * vec3(-1, 1, 1), arm * vec3(1, -1, -1)));
      proxy->Append(*low.armR, Pose(k_SHOULDER, arm));
      for (const Loose& loose : low.loose) proxy->Append(*loose.mesh, Pose(loose.pivot, loose.euler));
    }
    slot->material = std::make_shared<Material>(ShaderKind::Lit, Color::White());
    slot->material->SetFloat("_Glossiness", 0.25f);
    // One dust material for every skin: all the running figures' puffs go out in one draw.
    static const std::shared_ptr<Material> s_dust = [] {
      auto dust = std::make_shared<Material>(ShaderKind::Particle, Color::White());
      dust->m_blend = BlendMode::Alpha;
      return dust;
    }();
    slot->dust = s_dust;
  }
  return *slot;
}

GameObject* Part(const char* name, Transform& parent, std::shared_ptr<Mesh> mesh, const std::shared_ptr<Material>& material,
                 vec3 position = vec3(0.0f), vec3 euler = vec3(0.0f)) {
  GameObject* part = GameObject::Create(name, &parent);
  part->GetTransform().SetLocalPosition(position);
  part->GetTransform().SetLocalRotation(EulerDegrees(euler));
  part->AddComponent<MeshRenderer>(std::move(mesh), material);
  return part;
}

Animator::Pose PoseOf(vec3 position, vec3 euler) { return {position, EulerDegrees(euler)}; }

ParticleSettings DustPuffs() {
  ParticleSettings s;
  s.loop = true;
  s.playOnAwake = false;  // the skin model plays them in a match only
  s.duration = 1.0f;
  // At 7 puffs a second, each living at most 0.45 + 0.2 = 0.65 seconds, about five exist at a
  // time, well under maxParticles.
  s.emissionRate = 7.0f;
  s.startLifetime = 0.45f;
  s.startLifetimeRandom = 0.2f;
  s.startSpeed = 1.2f;
  s.startSpeedRandom = 0.6f;
  s.startSize = 0.45f;
  s.startSizeRandom = 0.2f;
  s.endSizeFactor = 1.8f;
  s.startColor = Color(0.96f, 0.92f, 0.84f, 0.55f);
  // The same colour as at the start with alpha 0, so a puff fades out without changing tint; this
  // relies on the dust material's alpha blending.
  s.endColor = Color(0.96f, 0.92f, 0.84f, 0.0f);
  s.direction = {0.0f, 0.6f, -1.0f};  // up and behind a running figure
  s.spreadDegrees = 35.0f;
  s.shapeRadius = 0.2f;
  s.maxParticles = 24;
  return s;
}

// Balloon, knot and string in the balloon's frame (its centre at the origin, the string's end at
// -k_BALLOON_STRING); white, so the balloon's palette colour shows as it is.
std::shared_ptr<Mesh> BalloonMesh() {
  static const std::shared_ptr<Mesh> s_mesh = [] {
    auto build = [](const Primitives& k) {
      auto mesh = std::make_shared<Mesh>();
      const float r = k_BALLOON_RADIUS;
      mesh->Append(k.ball, Pose({0, 0, 0}, {0, 0, 0}, {2.0f * r, 2.3f * r, 2.0f * r}), k_WHITE);
      mesh->Append(k.cone, Pose({0, -1.15f * r, 0}, {180, 0, 0}, {0.3f * r, 0.2f * r, 0.3f * r}), k_WHITE);
      const float string = k_BALLOON_STRING - 1.15f * r;
      mesh->Append(k.cylinder, Pose({0, -1.15f * r - string * 0.5f, 0}, {0, 0, 0}, {0.035f, string, 0.035f}),
                   Color::Hex(0xD8D4CC));
      return mesh;
    };
    auto mesh = build(Primitives::Get());
    mesh->lowDetail = build(Primitives::Low());
    return mesh;
  }();
  return s_mesh;
}

void AddBalloon(GameObject& root) {
  // The tie is a point on the figure; the string's end is a kinematic body that follows it (a body
  // does not follow a moving parent by itself), and the balloon hangs from that on its string.
  GameObject* tie = GameObject::Create("BalloonTie", &root.GetTransform());
  tie->GetTransform().SetLocalPosition(k_BALLOON_TIE);
  GameObject* end = GameObject::Create("StringEnd", &tie->GetTransform());
  end->SetLayer(k_RAGDOLL_LAYER);
  RigidBody* anchor = end->AddComponent<RigidBody>();
  anchor->SetKinematic(true);
  // Following the tie, this body carries the figure's movement over to the joint.
  end->AddComponent<GamePlayRagdollDummyController>()->parent = tie;

  GameObject* balloon = GameObject::Create("Balloon", &tie->GetTransform());
  balloon->SetLayer(k_RAGDOLL_LAYER);
  // Starts upright, one string length above the tie, so the joint's anchor at -k_BALLOON_STRING
  // already coincides with the string's end and nothing snaps into place on the first physics
  // step.
  balloon->GetTransform().SetLocalPosition({0.0f, k_BALLOON_STRING, 0.0f});
  // A material for this balloon alone, unlike the shared character material, so colouring it
  // leaves other balloons as they are.
  auto material = std::make_shared<Material>(ShaderKind::Lit, Color::White());
  material->SetFloat("_Glossiness", 0.7f);
  balloon->AddComponent<MeshRenderer>(BalloonMesh(), material)->m_castShadows = true;
  RigidBody* body = balloon->AddComponent<RigidBody>();
  body->SetMass(k_BALLOON_MASS);
  body->SetDrag(k_BALLOON_DRAG);
  body->SetAngularDrag(k_BALLOON_DRAG);
  body->SetUseGravity(false);
  // A balloon's own size resists turning: without it the solver would swing the tiny body about
  // the string's end instead of pulling it along.
  body->SetInertiaTensor(glm::vec3(k_BALLOON_INERTIA));
  auto* string = balloon->AddComponent<CharacterJoint>();
  string->m_anchor = {0.0f, -k_BALLOON_STRING, 0.0f};
  string->m_axis = {0.0f, 1.0f, 0.0f};
  string->m_swingAxis = {1.0f, 0.0f, 0.0f};
  string->SetSwing1Limit({k_BALLOON_SWING});
  string->SetSwing2Limit({k_BALLOON_SWING});
  string->SetConnectedBody(anchor);
  balloon->AddComponent<GamePlayBalloonController>();
}

bool CarriesBalloon(int skinId) {
  for (int id : k_BALLOON_SKINS)
    if (id == skinId) return true;
  return false;
}

}  // namespace

void BuildCharacter(GameObject& root, int skinId) {
  const CharacterModel& model = ModelFor(skinId);
  const Figure& f = model.figure;
  Transform& r = root.GetTransform();
  Animator* animator = root.AddComponent<Animator>();
  const vec3 battleLean(k_BATTLE_LEAN, 0.0f, 0.0f);

  // The posed figure: body with head and legs, arms on shoulder pivots.
  GameObject* figure = GameObject::Create("Model", &r);
  figure->GetTransform().SetLocalScale(vec3(k_SCALE));
  Transform& m = figure->GetTransform();
  MeshRenderer* body = Part("Body", m, model.bodyAndHead, model.material)->GetComponent<MeshRenderer>();
  body->m_shadowMesh = model.idleShadow;
  GameObject* armL = Part("Arm_L", m, f.armL, model.material, k_SHOULDER * vec3(-1, 1, 1), k_ARM_IDLE * vec3(1, -1, -1));
  GameObject* armR = Part("Arm_R", m, f.armR, model.material, k_SHOULDER, k_ARM_IDLE);
  for (GameObject* arm : {armL, armR}) arm->GetComponent<MeshRenderer>()->m_castShadows = false;  // in the body's proxy
  animator->m_tracks.push_back({SkinController::k_BATTLE_MODE, figure, PoseOf(vec3(0.0f), vec3(0.0f)), PoseOf(vec3(0.0f), battleLean)});
  animator->m_tracks.push_back({SkinController::k_BATTLE_MODE, armL, PoseOf(k_SHOULDER * vec3(-1, 1, 1), k_ARM_IDLE * vec3(1, -1, -1)),
                                PoseOf(k_SHOULDER * vec3(-1, 1, 1), k_ARM_BATTLE * vec3(1, -1, -1))});
  animator->m_tracks.push_back({SkinController::k_BATTLE_MODE, armR, PoseOf(k_SHOULDER, k_ARM_IDLE), PoseOf(k_SHOULDER, k_ARM_BATTLE)});

  // Bullets leave from the mouth as it is in the battle pose (the root's frame).
  GameObject* muzzle = GameObject::Create("MuzzlePoint", &r);
  muzzle->GetTransform().SetLocalPosition(vec3(glm::mat4_cast(EulerDegrees(battleLean)) * glm::vec4(f.mouth * k_SCALE, 1.0f)));

  // Dust at the feet while running.
  GameObject* dust = GameObject::Create("Dust", &r);
  dust->GetTransform().SetLocalPosition({0.0f, f.dustY, -0.3f});
  dust->AddComponent<ParticleSystem>(DustPuffs(), model.dust);

  // The proxy the loose parts hang from: follows the posed figure.
  GameObject* dummy = GameObject::Create("RagdollDummy", &m);
  dummy->SetLayer(k_RAGDOLL_LAYER);
  dummy->AddComponent<BoxCollider>(vec3(0.3f));
  RigidBody* anchor = dummy->AddComponent<RigidBody>();
  anchor->SetKinematic(true);
  auto* proxy = dummy->AddComponent<GamePlayRagdollDummyController>();
  proxy->parent = figure;

  // The loose parts, posed with the figure until they leave it.
  GameObject* ragdoll = GameObject::Create("Ragdoll", &r);
  ragdoll->GetTransform().SetLocalScale(vec3(k_SCALE));
  ragdoll->AddComponent<RagdollController>()->m_drag = k_PART_DRAG;
  animator->m_tracks.push_back({SkinController::k_BATTLE_MODE, ragdoll, PoseOf(vec3(0.0f), vec3(0.0f)), PoseOf(vec3(0.0f), battleLean)});
  for (const Loose& loose : f.loose) {
    GameObject* part = Part(loose.name.c_str(), ragdoll->GetTransform(), loose.mesh, model.material, loose.pivot, loose.euler);
    part->SetLayer(k_RAGDOLL_LAYER);
    part->GetComponent<MeshRenderer>()->m_castShadows = false;  // in the body's proxy
    part->AddComponent<ConvexMeshCollider>(loose.mesh);
    RigidBody* body = part->AddComponent<RigidBody>();
    body->SetMass(k_PART_MASS);
    part->AddComponent<FixedJoint>()->SetConnectedBody(anchor);
    auto* joint = part->AddComponent<CharacterJoint>();
    joint->m_axis = {0.0f, 1.0f, 0.0f};  // twist along the part, swing across it
    joint->m_swingAxis = {1.0f, 0.0f, 0.0f};
    joint->SetConnectedBody(anchor);
  }

  if (CarriesBalloon(skinId)) AddBalloon(root);

  SkinController* skin = root.AddComponent<SkinController>();
  skin->m_animator = animator;
  skin->m_muzzlePoint = muzzle;
  skin->m_shadowRenderer = body;
  skin->m_idleShadow = model.idleShadow;
  skin->m_battleShadow = model.battleShadow;
}

// Needs only the skin table; no mesh is built here, as that waits until a template's builder runs.
void RegisterCharacterAssets() {
  for (const SkinData& skin : SkinData::Table()) {
    // Copied by value into the builder, which outlives this loop.
    const int id = skin.Id();
    Resources::AddTemplate(skin.PrefabPath(), [id](GameObject& root) { BuildCharacter(root, id); });
  }
}

}  // namespace gf
