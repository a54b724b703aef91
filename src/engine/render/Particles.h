#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Color.h"

namespace gf {

struct Particle {
  glm::vec3 position{0.0f};  // world space
  glm::vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 1.0f;
  float rotation = 0.0f;  // radians, in the view plane
  float spin = 0.0f;      // radians per second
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
  Color startColor = Color::White();
  Color endColor = Color(1, 1, 1, 0);  // colour at the end of life, blended linearly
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
};

// A CPU particle system: emits into a fixed pool, simulates in world space, and is drawn by the
// renderer as camera-facing quads with its material. Play/Stop follow the usual meaning: Stop
// ends emission and lets live particles finish; Clear removes them.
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
};

}  // namespace gf
