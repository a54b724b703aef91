#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Color.h"

namespace gf {

struct Particle {
  glm::vec3 position{0.0f};  // world space, or the emitter's space when the system simulates locally
  glm::vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 1.0f;
  float rotation = 0.0f;  // radians, in the view plane
  float spin = 0.0f;      // radians per second
  Color color = Color::White();
};

// A value over a particle's life: up to k_MAX_KEYS keys at ascending times in 0..1, linear in
// between and held flat beyond the first and last. No keys: the caller's two-point default.
template <typename T>
struct LifeCurve {
  static constexpr int k_MAX_KEYS = 4;
  struct Key {
    float time = 0.0f;
    T value{};
  };
  std::array<Key, k_MAX_KEYS> keys{};
  int count = 0;

  // Appends a key (times ascending); keys past k_MAX_KEYS are ignored.
  LifeCurve& Add(float time, T value) {
    if (count < k_MAX_KEYS) keys[count++] = {time, value};
    return *this;
  }
  bool Empty() const { return count == 0; }
  T Evaluate(float t) const;
};
using SizeCurve = LifeCurve<float>;    // factor times the particle's start size
using ColorCurve = LifeCurve<Color>;   // factor times the particle's start colour

// What a particle looks like now: world position, full quad size and colour.
struct ParticleLook {
  glm::vec3 position{0.0f};
  float size = 0.0f;
  Color color = Color::White();
};

// The tuning of one particle system; plain data set by the templates.
struct ParticleSettings {
  float duration = 1.0f;  // seconds of one cycle of emission
  bool loop = true;
  float startDelay = 0.0f;
  float startLifetime = 1.0f;
  float startLifetimeRandom = 0.0f;  // lifetime is start + random(0, this)
  float startSpeed = 2.0f;
  float startSpeedRandom = 0.0f;
  float startSize = 0.2f;
  float startSizeRandom = 0.0f;
  float endSizeFactor = 1.0f;  // size at the end of a particle's life, times its start size
  SizeCurve sizeOverLife;      // when set, replaces the straight line from 1 to endSizeFactor
  Color startColor = Color::White();
  Color endColor = Color(1, 1, 1, 0);  // colour at the end of life, blended linearly
  ColorCurve colorOverLife;            // when set, replaces the straight blend towards endColor
  float gravity = 0.0f;                // world units per second squared, downwards
  float drag = 0.0f;                   // fraction of speed lost per second
  float emissionRate = 10.0f;          // particles per second while emitting
  int burstCount = 0;                  // particles emitted at once at the start of each cycle
  glm::vec3 direction{0.0f, 1.0f, 0.0f};  // emission axis in the emitter's space
  float spreadDegrees = 25.0f;            // cone half-angle around the axis
  float shapeRadius = 0.0f;               // emitted from a sphere of this radius
  float spinRandom = 0.0f;                // radians per second, +- this
  int maxParticles = 256;                 // more are not emitted (pool size, fixed at creation)
  bool playOnAwake = true;
  // Particles live in the emitter's space and follow it (auras on a running character); otherwise
  // they stay where they were emitted (trails, sparks). Local gravity pulls along the emitter's -y.
  bool localSpace = false;
};

// A CPU particle system: emits into a fixed pool (reserved at construction, so emitting never
// allocates), simulates in world or emitter space, and is drawn by the renderer as camera-facing
// quads with its material. Play/Stop follow the usual meaning: Stop ends emission and lets live
// particles finish; Clear removes them.
class ParticleSimulation {
 public:
  explicit ParticleSimulation(ParticleSettings settings = {}, uint32_t seed = 0x9E3779B9u);

  void Play();
  void Stop();
  void Clear();
  // Emitting, or waiting for the start delay; false once stopped or a non-looping cycle ended.
  bool IsPlaying() const { return m_playing; }
  // Playing or still showing particles.
  bool IsAlive() const { return m_playing || !m_particles.empty(); }
  // Advances by `dt` seconds with the emitter at `emitter` (its world matrix).
  void Simulate(float dt, const glm::mat4& emitter);

  const std::vector<Particle>& Particles() const { return m_particles; }
  // How `p` (one of Particles()) is drawn now: its curves applied, its position in world space.
  ParticleLook Look(const Particle& p) const;
  float Time() const { return m_time; }
  ParticleSettings m_settings;

 private:
  void Emit(const glm::mat4& emitter);
  float Random01();

  std::vector<Particle> m_particles;
  bool m_playing = false;
  float m_time = 0.0f;  // seconds into the current cycle, after the start delay
  float m_delayLeft = 0.0f;
  float m_emitDebt = 0.0f;
  bool m_burstDone = false;
  uint32_t m_rng;
  glm::mat4 m_emitter{1.0f};  // the last emitter pose: local-space particles, trails between frames
  bool m_emitterValid = false;
};

}  // namespace gf
