#include "engine/render/ParticleSystem.h"

#include "engine/Time.h"
#include "engine/Transform.h"

namespace gf {
namespace {

// Each system its own sequence, numbered in the order they are made: a run that builds the same
// scene draws the same particles (an address would differ from run to run).
uint32_t NextSeed() {
  static uint32_t s_made = 0;
  return 0x9E3779B9u * ++s_made;
}

}  // namespace

ParticleSystem::ParticleSystem(ParticleSettings settings, std::shared_ptr<Material> material)
    : m_material(material ? std::move(material) : std::make_shared<Material>(ShaderKind::Particle)),
      m_simulation(settings, NextSeed()) {}

void ParticleSystem::Awake() {
  if (m_simulation.m_settings.playOnAwake) m_simulation.Play();
}

void ParticleSystem::Update() {
  m_simulation.Simulate(static_cast<float>(Time::DeltaTime()), GetTransform().LocalToWorld());
}

}  // namespace gf
