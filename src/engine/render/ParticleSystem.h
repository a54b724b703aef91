#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Particles.h"

namespace gf {

// A particle system on a scene object: emits at its object's pose, simulated every rendered
// frame with the frame time. Plays when it wakes if its settings say so.
class ParticleSystem : public Component {
 public:
  explicit ParticleSystem(ParticleSettings settings = {}, std::shared_ptr<Material> material = nullptr);

  void Play() { m_simulation.Play(); }
  void Stop() { m_simulation.Stop(); }
  void Clear() { m_simulation.Clear(); }
  bool IsPlaying() const { return m_simulation.IsPlaying(); }
  bool IsAlive() const { return m_simulation.IsAlive(); }
  // The main duration of one cycle, seconds, and whether it loops.
  float Duration() const { return m_simulation.m_settings.duration; }
  bool Loop() const { return m_simulation.m_settings.loop; }
  ParticleSettings& Settings() { return m_simulation.m_settings; }
  const ParticleSimulation& Simulation() const { return m_simulation; }

  std::shared_ptr<Material> m_material;

 protected:
  void Awake() override;
  void Update() override;

 private:
  ParticleSimulation m_simulation;
};

}  // namespace gf
