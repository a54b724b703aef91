/*
 * Checks the data behind rendering by computing on it directly: mesh geometry, material
 * properties, camera projections and particle state. One parameterised test applies the same
 * geometric rules to a table of primitives, and two more cover merging through Append. The camera
 * tests share MenuCamera and check projections against their inverses. Particle tests fill a
 * ParticleSettings, start a ParticleSimulation with Play, step it with explicit times through
 * Simulate, then read Particles or Look, so nothing waits on a clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/CameraView.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Particles.h"

namespace gf {
namespace {

struct PrimitiveCase {
  const char* name;
  // A factory rather than a mesh, so the geometry is built inside the running test and not while
  // the cases are being registered.
  std::function<Mesh()> make;
  glm::vec3 size;  // expected extent of the bounds
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const PrimitiveCase& c, std::ostream* out) { *out << c.name; }

class PrimitiveTest : public testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, IsClosedAroundTheOriginWithOutwardUnitNormals) {
  const PrimitiveCase& c = GetParam();
  const Mesh mesh = c.make();
  ASSERT_FALSE(mesh.indices.empty());
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  // An assertion, not an expectation: the triangle loop below uses these indices without checking
  // them again.
  for (uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
  for (const Vertex& v : mesh.vertices) {
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << c.name;
    // Every primitive is convex and centred, so normals point away from the centre.
    if (glm::length(v.position) > 1e-3f) {
      // Zero is allowed because flat shapes pass through the origin: on the plane each position
      // lies at right angles to its normal. The small negative margin absorbs rounding.
      EXPECT_GE(glm::dot(v.normal, v.position), -1e-4f) << c.name;
    }
  }
  const glm::vec3 extent = mesh.BoundsMax() - mesh.BoundsMin();
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(extent[a], c.size[a], 1e-3f) << c.name << " axis " << a;
  // Triangles are not degenerate, and each is wound counter-clockwise seen from the side its
  // normals face: the renderer culls the other side.
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    const Vertex &va = mesh.vertices[mesh.indices[t]], &vb = mesh.vertices[mesh.indices[t + 1]], &vd = mesh.vertices[mesh.indices[t + 2]];
    const glm::vec3 a = va.position, b = vb.position, d = vd.position;
    // The cross product points to the side from which a, b, d run counter-clockwise, and its
    // length is twice the area. For (0,0,0), (1,0,0), (0,1,0) it is (0,0,1), so the summed normals
    // must have a positive z.
    const glm::vec3 facing = glm::cross(b - a, d - a);
    // The direction of a sliver this thin is mostly rounding noise, so its winding is not judged.
    if (glm::length(facing) > 1e-7f) {
      EXPECT_GT(glm::dot(facing, va.normal + vb.normal + vd.normal), 0.0f) << c.name << " triangle " << t / 3 << " is wound inward";
    }
    // For exactly zero area, the corner farthest from y = 0 must sit at half the height, which is
    // 0.5 for the sphere and 1 for the cone.
    if (glm::length(glm::cross(b - a, d - a)) <= 0.0f) {
      // Poles and tips collapse one triangle edge; allowed, but only there.
      EXPECT_NEAR(std::max({std::abs(a.y), std::abs(b.y), std::abs(d.y)}), c.size.y / 2, 1e-3f) << c.name;
    }
  }
}

// The third member is the full extent: a cylinder of radius 0.5 is 1 wide, and the capsule's 3
// includes its caps. Radius 5 cannot fit a unit box, so that case requires the bounds to stay 1.
// Round shapes use 12 or 16 segments; multiples of four let a ring that starts on an axis reach
// full width in both x and z, whereas 10 segments would fall about 5% short on one of them.
INSTANTIATE_TEST_SUITE_P(
    Meshes, PrimitiveTest,
    testing::Values(PrimitiveCase{"box", [] { return Mesh::Box({2, 1, 3}); }, {2, 1, 3}},
                    PrimitiveCase{"rounded", [] { return Mesh::RoundedBox({2, 1, 3}, 0.3f, 3); }, {2, 1, 3}},
                    PrimitiveCase{"rounded_clamped", [] { return Mesh::RoundedBox({1, 1, 1}, 5.0f, 2); }, {1, 1, 1}},
                    PrimitiveCase{"sphere", [] { return Mesh::Sphere(0.5f, 16, 8); }, {1, 1, 1}},
                    PrimitiveCase{"cylinder", [] { return Mesh::Cylinder(0.5f, 2.0f, 12); }, {1, 2, 1}},
                    PrimitiveCase{"cone", [] { return Mesh::Cone(1.0f, 2.0f, 12); }, {2, 2, 2}},
                    PrimitiveCase{"capsule", [] { return Mesh::Capsule(0.5f, 3.0f, 12, 4); }, {1, 3, 1}},
                    PrimitiveCase{"plane", [] { return Mesh::Plane(2.0f, 3.0f, 2); }, {2, 0, 3}},
                    PrimitiveCase{"quad", [] { return Mesh::Quad(); }, {1, 1, 0}}),
    [](const testing::TestParamInfo<PrimitiveCase>& info) { return std::string(info.param.name); });

TEST(MeshTest, AppendTransformsPositionsAndNormalsAndBumpsTheVersion) {
  Mesh merged;
  const uint64_t before = merged.Version();
  glm::mat4 m(1.0f);
  m[3] = glm::vec4(10, 0, 0, 1);
  // Scales the first column alone, so the translation in m[3] stays 10. The unit box spans -0.5 to
  // 0.5 in x, stretches to -1 to 1 and lands on 9 to 11.
  m[0] *= 2.0f;  // stretch x: normals must stay unit and perpendicular
  merged.Append(Mesh::Box(glm::vec3(1.0f)), m, Color(1, 0, 0, 1));
  EXPECT_NE(merged.Version(), before);
  EXPECT_NEAR(merged.BoundsMin().x, 9.0f, 1e-5f);
  EXPECT_NEAR(merged.BoundsMax().x, 11.0f, 1e-5f);
  for (const Vertex& v : merged.vertices) {
    // Multiplying the normal (1,0,0) by this matrix gives length 2, so Append has to renormalise.
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
    EXPECT_EQ(v.color, Color(1, 0, 0, 1));
  }
}

TEST(MeshTest, AMirroringAppendKeepsTheFrontFacesOutside) {
  // A part placed with a negative scale (a left ear made from a right one) turns its triangles
  // inside out unless Append rewinds them.
  Mesh merged;
  // Negating x flips the winding but not a z normal: (0,0,0), (1,0,0), (0,1,0) has the cross
  // product (0,0,1), and its mirror image has (0,0,-1). Swapping two indices of each triangle
  // restores the match.
  merged.Append(Mesh::Sphere(0.5f, 8, 6), glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f)));
  for (size_t t = 0; t < merged.indices.size(); t += 3) {
    const Vertex &a = merged.vertices[merged.indices[t]], &b = merged.vertices[merged.indices[t + 1]],
                 &d = merged.vertices[merged.indices[t + 2]];
    const glm::vec3 facing = glm::cross(b.position - a.position, d.position - a.position);
    // Skips triangles collapsed at the poles, which have no usable facing.
    if (glm::length(facing) > 1e-7f) {
      EXPECT_GT(glm::dot(facing, a.normal + b.normal + d.normal), 0.0f) << t / 3;
    }
  }
}

TEST(MaterialTest, NamedPropertiesFallBackToWhiteAndTheGivenDefault) {
  Material m(ShaderKind::Lit, Color(0.2f, 0.4f, 0.6f));
  EXPECT_EQ(m.GetColor("_MainColor"), Color(0.2f, 0.4f, 0.6f));
  EXPECT_EQ(m.GetColor("_Unknown"), Color::White());
  // Asking about a property must not create it; it exists once SetFloat has stored a value.
  EXPECT_FALSE(m.HasProperty("_StencilRef"));
  m.SetFloat("_StencilRef", 3);
  EXPECT_TRUE(m.HasProperty("_StencilRef"));
  EXPECT_EQ(m.GetFloat("_StencilRef"), 3.0f);
  // Exact comparison is fine, as the default passed in comes back unchanged.
  EXPECT_EQ(m.GetFloat("_Glossiness", 0.2f), 0.2f);
  // The blend mode follows from the shader kind alone; nothing else is set here.
  EXPECT_EQ(Material(ShaderKind::Particle).m_blend, BlendMode::Alpha);
}

// A steep view in portrait format. From height 94.6, pitched down 61 degrees, the centre ray
// travels about 108.2 units and meets y = 0 near (10.5, 0, 13.0), which is why the tests below use
// ground points around there.
CameraView MenuCamera() {
  CameraView v;
  v.m_fieldOfView = 27.0f;
  v.m_position = glm::vec3(10.5f, 94.6f, -39.4f);
  v.m_rotation = EulerDegrees(glm::vec3(61, 0, 0));
  v.m_targetSize = glm::ivec2(540, 960);
  return v;
}

TEST(CameraViewTest, PositiveXPitchesTheForwardAxisDown) {
  const glm::vec3 f = MenuCamera().Forward();
  EXPECT_NEAR(f.x, 0.0f, 1e-6f);
  // With a pitch of 61 degrees the forward axis is about (0, -0.875, 0.485).
  EXPECT_NEAR(f.y, -std::sin(glm::radians(61.0f)), 1e-5f);
  EXPECT_NEAR(f.z, std::cos(glm::radians(61.0f)), 1e-5f);
  // y turns forward towards +x, z rolls: the order is z, then x, then y.
  const glm::vec3 turned = EulerDegrees(glm::vec3(0, 90, 0)) * glm::vec3(0, 0, 1);
  EXPECT_NEAR(turned.x, 1.0f, 1e-5f);
}

TEST(CameraViewTest, ViewportAndWorldPointsRoundTrip) {
  const CameraView v = MenuCamera();
  const glm::vec3 ahead = v.m_position + v.Forward() * 50.0f;
  const glm::vec3 vp = v.WorldToViewportPoint(ahead);
  EXPECT_NEAR(vp.x, 0.5f, 1e-4f);
  EXPECT_NEAR(vp.y, 0.5f, 1e-4f);
  // The z of a viewport point is the depth in world units along the forward axis, not a normalised
  // value. ViewportToWorldPoint needs it to undo the projection.
  EXPECT_NEAR(vp.z, 50.0f, 1e-3f);
  for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(21, 0, 27), glm::vec3(4, 3, 10), glm::vec3(15, -2, 30)}) {
    const glm::vec3 back = v.ViewportToWorldPoint(v.WorldToViewportPoint(p));
    EXPECT_NEAR(glm::distance(back, p), 0.0f, 2e-3f);
    // Screen points are viewport points in pixels from the bottom left.
    const glm::vec3 sp = v.WorldToScreenPoint(p);
    EXPECT_NEAR(sp.x, v.WorldToViewportPoint(p).x * 540.0f, 1e-2f);
    // The ray through the point's viewport position passes through the point.
    const Ray ray = v.ScreenPointToRay(glm::vec2(sp));
    // Projecting p onto the unit direction gives the distance to the nearest point on the ray.
    // That point equals p only if the ray really passes through it.
    const glm::vec3 onRay = ray.GetPoint(glm::dot(p - ray.origin, ray.direction));
    EXPECT_NEAR(glm::distance(onRay, p), 0.0f, 2e-3f);
  }
}

TEST(CameraViewTest, RightOfTheScreenIsPositiveXAndTopIsFarther) {
  // The left-handed layout: +x to the right of a camera looking along +z.
  const CameraView v = MenuCamera();
  // The camera stands at x = 10.5, so 20 and 0 fall on opposite sides of the centre. Equal y and z
  // give both points the same depth.
  EXPECT_GT(v.WorldToViewportPoint({20, 0, 13}).x, v.WorldToViewportPoint({0, 0, 13}).x);
  // Both points lie on the centre line, so only their distance along the ground moves them up or
  // down the screen.
  EXPECT_GT(v.WorldToViewportPoint({10.5f, 0, 30}).y, v.WorldToViewportPoint({10.5f, 0, 0}).y);
}

TEST(ParticlesTest, BurstLoopAndStopFollowTheCycle) {
  ParticleSettings s;
  s.duration = 1.0f;
  s.loop = false;
  s.emissionRate = 0.0f;
  s.burstCount = 5;
  s.startLifetime = 0.5f;
  ParticleSimulation p(s);
  EXPECT_FALSE(p.IsPlaying());
  p.Play();
  p.Simulate(0.1f, glm::mat4(1.0f));
  EXPECT_EQ(p.Particles().size(), 5u);
  // Time is now 0.6: the burst has outlived its 0.5 lifetime, yet the 1.0 duration is still
  // running. The next step reaches 1.1 and ends it.
  p.Simulate(0.5f, glm::mat4(1.0f));
  EXPECT_TRUE(p.Particles().empty());
  EXPECT_TRUE(p.IsPlaying());
  p.Simulate(0.5f, glm::mat4(1.0f));
  EXPECT_FALSE(p.IsPlaying()) << "a non-looping system ends after its duration";

  s.loop = true;
  s.emissionRate = 10.0f;
  s.burstCount = 0;
  s.startLifetime = 10.0f;
  s.maxParticles = 25;
  ParticleSimulation looping(s);
  looping.Play();
  // Twenty steps of 0.1 make 2 seconds, two full cycles, and 10 per second gives 20 particles.
  // With a lifetime of 10 none has died.
  for (int i = 0; i < 20; ++i) looping.Simulate(0.1f, glm::mat4(1.0f));
  EXPECT_TRUE(looping.IsPlaying());
  EXPECT_EQ(looping.Particles().size(), 20u);
  // Another 2 seconds would bring the total to 40, so the cap of 25 decides.
  for (int i = 0; i < 20; ++i) looping.Simulate(0.1f, glm::mat4(1.0f));
  EXPECT_EQ(looping.Particles().size(), 25u) << "the pool never grows past maxParticles";
  looping.Stop();
  EXPECT_FALSE(looping.IsPlaying());
  EXPECT_TRUE(looping.IsAlive()) << "stopping lets live particles finish";
  looping.Simulate(0.1f, glm::mat4(1.0f));
  // About 4.1 seconds have passed, well under the lifetime of 10, so stopping must not have
  // removed a single particle.
  EXPECT_EQ(looping.Particles().size(), 25u);
  looping.Clear();
  EXPECT_FALSE(looping.IsAlive());
}

TEST(ParticlesTest, EmitsFromTheEmitterAlongItsAxis) {
  ParticleSettings s;
  s.burstCount = 30;
  s.emissionRate = 0;
  s.spreadDegrees = 10;
  s.startSpeed = 2;
  ParticleSimulation p(s);
  p.Play();
  glm::mat4 emitter(1.0f);
  emitter[3] = glm::vec4(5, 0, 0, 1);
  // A zero time step still releases the burst but moves nothing, so the positions are exactly
  // where the particles were born.
  p.Simulate(0.0f, emitter);
  ASSERT_EQ(p.Particles().size(), 30u);
  for (const Particle& q : p.Particles()) {
    EXPECT_NEAR(q.position.x, 5.0f, 1e-5f);
    // A direction within 10 degrees of the y axis at speed 2 has a y velocity of at least 2 cos
    // 10, about 1.970. The limit uses 10.5 degrees, about 1.967, to leave room for rounding.
    EXPECT_GT(q.velocity.y, 2.0f * std::cos(glm::radians(10.5f)));
  }
}


TEST(ParticlesTest, SizeAndColourFollowTheirCurvesOverLife) {
  ParticleSettings s;
  s.loop = false;
  s.emissionRate = 0.0f;
  s.burstCount = 1;
  // With a lifetime of 1, age in seconds equals the position on the curves.
  s.startLifetime = 1.0f;
  s.startSpeed = 0.0f;
  s.startSize = 2.0f;
  s.startColor = Color(1.0f, 0.5f, 0.25f, 1.0f);
  // Curve values multiply the start size of 2. At 0.25 the curve is halfway from 0.5 to 1.5, so
  // 1.0 and a size of 2; at 0.75 it is halfway from 1.5 to 0, so 0.75 and a size of 1.5.
  s.sizeOverLife = SizeCurve().Add(0.0f, 0.5f).Add(0.5f, 1.5f).Add(1.0f, 0.0f);
  // Alpha falls from 1 at 0.25 to 0 at 0.75, so it is 0.5 at 0.5.
  s.colorOverLife = ColorCurve().Add(0.25f, Color::White()).Add(0.75f, Color(1, 1, 1, 0));
  struct Case { float age; float size; float alpha; };
  // Before the first colour key the colour holds; between keys both are linear.
  for (Case c : {Case{0.0f, 1.0f, 1.0f}, Case{0.25f, 2.0f, 1.0f}, Case{0.5f, 3.0f, 0.5f}, Case{0.75f, 1.5f, 0.0f}}) {
    ParticleSimulation q(s);
    q.Play();
    // Emits the particle at age 0, so the single step below brings it to exactly c.age.
    q.Simulate(0.0f, glm::mat4(1.0f));
    ASSERT_EQ(q.Particles().size(), 1u);
    if (c.age > 0.0f) q.Simulate(c.age, glm::mat4(1.0f));
    ASSERT_EQ(q.Particles().size(), 1u) << c.age;
    const ParticleLook look = q.Look(q.Particles()[0]);
    EXPECT_NEAR(look.size, c.size, 1e-4f) << c.age;
    EXPECT_NEAR(look.color.a, c.alpha, 1e-4f) << c.age;
    EXPECT_NEAR(look.color.g, 0.5f, 1e-4f) << "the curve tints the start colour";
  }
}

TEST(ParticlesTest, LocalSpaceFollowsTheEmitterWorldSpaceStays) {
  ParticleSettings s;
  s.emissionRate = 0.0f;
  s.burstCount = 1;
  s.startLifetime = 5.0f;
  // Without speed of its own, the particle's x can come only from the emitter.
  s.startSpeed = 0.0f;
  for (bool local : {true, false}) {
    s.localSpace = local;
    ParticleSimulation p(s);
    p.Play();
    p.Simulate(0.1f, glm::translate(glm::mat4(1.0f), glm::vec3(1, 0, 0)));
    p.Simulate(0.1f, glm::translate(glm::mat4(1.0f), glm::vec3(5, 0, 0)));
    ASSERT_FALSE(p.Particles().empty());
    // Look takes no matrix, so a local particle is placed by the emitter of the latest Simulate
    // call, x = 5. A world one keeps the x = 1 of its birth.
    EXPECT_FLOAT_EQ(p.Look(p.Particles()[0]).position.x, local ? 5.0f : 1.0f) << local;
  }
}

TEST(ParticlesTest, AWarmSystemEmitsWithoutGrowingItsStorage) {
  ParticleSettings s;
  s.emissionRate = 200.0f;
  s.burstCount = 10;
  s.duration = 0.5f;
  s.startLifetime = 0.3f;
  // Below the demand on purpose of the limit check: 200 per second living 0.3 seconds is 60, and a
  // burst of 10 makes 70.
  s.maxParticles = 64;
  ParticleSimulation p(s);
  p.Play();
  // Taken after Play and before the first step. A reallocation during emission would move the data
  // and change this pointer.
  const auto* storage = p.Particles().data();
  // 600 steps cover 10 seconds, twenty times the duration, while the emitter keeps moving.
  for (int i = 0; i < 600; ++i) p.Simulate(1.0f / 60.0f, glm::translate(glm::mat4(1.0f), glm::vec3(i * 0.1f, 0, 0)));
  EXPECT_EQ(p.Particles().data(), storage);
  EXPECT_LE(p.Particles().size(), 64u);
}

}  // namespace
}  // namespace gf
