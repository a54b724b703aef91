/*
 * Simulates particles on the CPU: each Simulate call first ages and moves the living ones, then
 * emits new ones for the time that passed. Play resets the cycle's clock, delay, burst and
 * fractional emission, which Simulate then advances; Emit draws a particle's start values from the
 * system's own random sequence. Look turns a stored particle into what is drawn, using the emitter
 * pose kept by the last Simulate, so it should be called after it.
 */
#include "engine/render/Particles.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

namespace gf {

namespace {
float Mix(float a, float b, float t) { return a + (b - a) * t; }
Color Mix(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); }
}  // namespace

template <typename T>
T LifeCurve<T>::Evaluate(float t) const {
  // Keys must be in ascending time. With (0, 1) and (0.5, 2), t = 0.25 gives 1.5. Two keys at the
  // same time make a step: the first value holds at that time, the second just after it.
  if (count == 0) return T{};
  if (t <= keys[0].time) return keys[0].value;
  for (int k = 1; k < count; ++k) {
    if (t <= keys[k].time) {
      const float span = keys[k].time - keys[k - 1].time;
      return Mix(keys[k - 1].value, keys[k].value, span > 0.0f ? (t - keys[k - 1].time) / span : 1.0f);
    }
  }
  return keys[count - 1].value;
}
// The definition above is visible only here, so a curve of another value type needs its own line.
template struct LifeCurve<float>;
template struct LifeCurve<Color>;

ParticleSimulation::ParticleSimulation(ParticleSettings settings, uint32_t seed)
    : m_settings(settings), m_rng(seed ? seed : 1u) {
  m_particles.reserve(static_cast<size_t>(std::max(settings.maxParticles, 0)));
}

void ParticleSimulation::Play() {
  // Playing again while already playing changes nothing; a restart needs Stop first. Living
  // particles are kept either way.
  if (m_playing) return;
  m_playing = true;
  m_time = 0.0f;
  m_delayLeft = m_settings.startDelay;
  m_emitDebt = 0.0f;
  m_burstDone = false;
  m_emitterValid = false;  // a recycled emitter may have jumped since it last played
}

void ParticleSimulation::Stop() { m_playing = false; }

void ParticleSimulation::Clear() { m_particles.clear(); }

float ParticleSimulation::Random01() {
  // xorshift32: views must not draw from the match's shared random stream.
  m_rng ^= m_rng << 13;
  // A state of 0 would stay 0 for good, which is why the constructor replaces a zero seed by 1.
  m_rng ^= m_rng >> 17;
  m_rng ^= m_rng << 5;
  // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
  return (m_rng >> 8) * (1.0f / 16777216.0f);
}

void ParticleSimulation::Emit(const glm::mat4& emitter) {
  if (static_cast<int>(m_particles.size()) >= m_settings.maxParticles) return;
  const ParticleSettings& s = m_settings;
  // Direction inside a cone around the axis.
  const glm::vec3 axis = glm::length(s.direction) > 0 ? glm::normalize(s.direction) : glm::vec3(0, 1, 0);
  // The cross product with a nearly parallel helper would vanish, so a steep axis uses x instead.
  const glm::vec3 helper = std::abs(axis.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 u = glm::normalize(glm::cross(axis, helper));
  const glm::vec3 v = glm::cross(axis, u);
  const float cosMax = std::cos(glm::radians(s.spreadDegrees));
  // Drawing the cosine evenly, not the angle, spreads directions evenly over the cone's cap
  // instead of crowding them at the axis.
  const float cosT = 1.0f - Random01() * (1.0f - cosMax);
  const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
  const float phi = Random01() * glm::two_pi<float>();
  const glm::vec3 local = axis * cosT + (u * std::cos(phi) + v * std::sin(phi)) * sinT;

  Particle p;
  const glm::vec3 start = local * (s.shapeRadius * Random01());
  p.position = s.localSpace ? start : glm::vec3(emitter * glm::vec4(start, 1.0f));
  // w = 0 leaves out the emitter's translation, and normalising below keeps its scale from
  // changing the speed.
  const glm::vec3 worldDir = s.localSpace ? local : glm::vec3(emitter * glm::vec4(local, 0.0f));
  const float speed = s.startSpeed + s.startSpeedRandom * Random01();
  p.velocity = (glm::length(worldDir) > 0 ? glm::normalize(worldDir) : worldDir) * speed;
  p.lifetime = std::max(0.01f, s.startLifetime + s.startLifetimeRandom * Random01());
  p.size = s.startSize + s.startSizeRandom * Random01();
  p.rotation = Random01() * glm::two_pi<float>();
  p.spin = (Random01() * 2.0f - 1.0f) * s.spinRandom;
  p.color = s.startColor;
  m_particles.push_back(p);
}

ParticleLook ParticleSimulation::Look(const Particle& p) const {
  const ParticleSettings& s = m_settings;
  const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
  ParticleLook look;
  look.position = s.localSpace ? glm::vec3(m_emitter * glm::vec4(p.position, 1.0f)) : p.position;
  // Size 0.2 with an end factor of 0.5 is 0.2 * 0.75 = 0.15 halfway through life.
  look.size = p.size * (s.sizeOverLife.Empty() ? 1.0f + (s.endSizeFactor - 1.0f) * t : s.sizeOverLife.Evaluate(t));
  look.color = s.colorOverLife.Empty() ? Color::Lerp(p.color, s.endColor * p.color, t) : p.color * s.colorOverLife.Evaluate(t);
  return look;
}

void ParticleSimulation::Simulate(float dt, const glm::mat4& emitter) {
  if (dt < 0.0f) dt = 0.0f;
  const glm::mat4 previous = m_emitterValid ? m_emitter : emitter;
  m_emitter = emitter;
  m_emitterValid = true;
  const ParticleSettings& s = m_settings;

  // Age and move what is alive; dead particles are swapped out (order does not matter).
  for (size_t i = 0; i < m_particles.size();) {
    Particle& p = m_particles[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // i stays put, because the particle moved into this slot has not been aged yet.
      p = m_particles.back();
      m_particles.pop_back();
      continue;
    }
    p.velocity.y -= s.gravity * dt;
    // Clamped at 0 so a long frame stops a particle instead of reversing it.
    p.velocity *= std::max(0.0f, 1.0f - s.drag * dt);
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
    ++i;
  }

  if (!m_playing) return;
  if (m_delayLeft > 0.0f) {
    m_delayLeft -= dt;
    m_emitterValid = false;  // where it waited says nothing about where it starts
    if (m_delayLeft > 0.0f) return;
    // Only the time after the delay emits: 0.1 s left and a frame of 0.25 s leave 0.15 s.
    dt = -m_delayLeft;
    m_delayLeft = 0.0f;
  }
  // Emission over the cycle; a looping system restarts its cycle (and its burst).
  float left = dt;
  while (m_playing) {
    if (!m_burstDone) {
      for (int i = 0; i < s.burstCount; ++i) Emit(emitter);
      m_burstDone = true;
    }
    const float step = std::min(left, std::max(s.duration - m_time, 0.0f));
    // The fraction carries over: 10 per second over 0.25 s is 2.5, so two are emitted and 0.5
    // waits for the next step.
    m_emitDebt += step * s.emissionRate;
    // A fast emitter spreads what it emits in a frame along the way it moved, so a trail stays
    // a line instead of a row of dots.
    const int count = static_cast<int>(m_emitDebt);
    for (int i = 0; i < count; ++i) {
      const float along = (i + 1.0f) / count;
      glm::mat4 at = emitter;
      if (!s.localSpace) at[3] = previous[3] + (emitter[3] - previous[3]) * along;
      Emit(at);
    }
    m_emitDebt -= static_cast<float>(count);
    m_time += step;
    left -= step;
    if (m_time < s.duration) break;
    if (!s.loop) {
      m_playing = false;
      break;
    }
    m_time = 0.0f;
    m_burstDone = false;
    // A zero duration never uses up `left`, so without this the loop would not end.
    if (left <= 0.0f || s.duration <= 0.0f) break;
  }
}

}  // namespace gf
