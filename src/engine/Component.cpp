/*
 * Guards the lifecycle callbacks with flags, so that repeated calls from activation, enabling and
 * destruction run each callback only when due, and passes routines to the Engine with this
 * component as owner.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace gf {

Transform& Component::GetTransform() const { return m_gameObject->GetTransform(); }

bool Component::IsActiveAndEnabled() const { return m_enabled && m_gameObject->ActiveInHierarchy(); }

bool Component::TakesPart() const { return m_enableCalled && !IsDestroying(); }

void Component::SetEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  // Stored before the calls below because CallEnable tests it. Before Awake has run, this only
  // records the wish.
  m_enabled = enabled;
  if (enabled) {
    CallEnable();
  } else {
    CallDisable();
  }
}

void Component::CallAwake() {
  if (m_awake || IsDestroying()) return;
  m_awake = true;
  Awake();
}

void Component::CallEnable() {
  if (m_enableCalled || !m_awake || !m_enabled || IsDestroying() || !m_gameObject->ActiveInHierarchy()) return;
  // Set before OnEnable, so a component that disables itself inside it still gets its OnDisable.
  m_enableCalled = true;
  OnEnable();
  if (!m_started) Engine::Get().QueueStart(this);
}

void Component::CallDisable() {
  if (!m_enableCalled) return;
  m_enableCalled = false;
  OnDisable();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return Engine::Get().StartRoutine(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) { Engine::Get().StopRoutine(handle); }

void Component::StopAllRoutines() { Engine::Get().StopRoutinesOf(this); }

}  // namespace gf
