#include "engine/render/ParticleSystem.h"

#include "engine/Time.h"
#include "engine/Transform.h"

namespace gf {

ParticleSystem::ParticleSystem(ParticleSettings settings, std::shared_ptr<Material> material)
    : m_material(material ? std::move(material) : std::make_shared<Material>(ShaderKind::Particle)),
      m_simulation(settings, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this) >> 4)) {}

void ParticleSystem::Awake() {
  if (m_simulation.m_settings.playOnAwake) m_simulation.Play();
}

void ParticleSystem::Update() {
  m_simulation.Simulate(static_cast<float>(Time::DeltaTime()), GetTransform().LocalToWorld());
}

}  // namespace gf
