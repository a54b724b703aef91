/*
 * Keeps a scene node's components in step with its place in the hierarchy. Create hands each new
 * object to the engine, Attach adds components to it, and SetActive compares the activity before
 * and after the switch so that callbacks run only on a real change. Waking and enabling go down
 * the active part of the subtree, except that components still being built are left to the
 * engine's wake queue.
 */
#include "engine/GameObject.h"

#include "engine/Engine.h"

namespace gf {

GameObject::GameObject(std::string name) : m_name(std::move(name)) {}

GameObject::~GameObject() {
  // Children are freed in the same batch; drop the links so no one walks a freed node.
  m_transform.DetachFromParent();
  for (Transform* child : m_transform.m_children) child->m_parent = nullptr;
  m_transform.m_children.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  Engine& engine = Engine::Get();
  GameObject* object = engine.Register(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
  if (parent) object->m_transform.SetParent(parent, false);
  return object;
}

bool GameObject::ActiveInHierarchy() const {
  for (const Transform* t = &m_transform; t; t = t->Parent())
    if (!t->GetGameObject().m_activeSelf) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (active == m_activeSelf) return;
  // Must be read before the flag changes. Under an inactive parent the result is false both before
  // and after, so no callback runs.
  const bool wasActive = ActiveInHierarchy();
  m_activeSelf = active;
  HierarchyActivityChanged(wasActive);
}

void GameObject::HierarchyActivityChanged(bool wasActive) {
  const bool now = ActiveInHierarchy();
  if (now && !wasActive) Activate();
  if (!now && wasActive) Deactivate();
}

void GameObject::Activate() {
  if (IsDestroying()) return;
  const bool building = Engine::Get().m_buildDepth > 0;
  // By index: a callback may add components to this object.
  for (size_t i = 0; i < m_components.size(); ++i) {
    Component* c = m_components[i].get();
    if (building && !c->m_awake) continue;  // woken with its build
    // Also reached on every later reactivation, so CallAwake has to accept a component that is
    // already awake.
    c->CallAwake();
    c->CallEnable();
  }
  for (int i = 0; i < m_transform.ChildCount(); ++i) {
    GameObject& child = m_transform.GetChild(i)->GetGameObject();
    if (child.m_activeSelf) child.Activate();
  }
}

void GameObject::Deactivate() {
  Engine& engine = Engine::Get();
  for (size_t i = 0; i < m_components.size(); ++i) {
    Component* c = m_components[i].get();
    c->CallDisable();
    // Routines end here for good; Activate does not restart them.
    engine.StopRoutinesOf(c);
  }
  for (int i = 0; i < m_transform.ChildCount(); ++i) {
    GameObject& child = m_transform.GetChild(i)->GetGameObject();
    if (child.m_activeSelf) child.Deactivate();
  }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Engine& engine = Engine::Get();
  Component* c = component.get();
  // The owner and both lists are set before any callback, so an Awake can already use its object
  // and find itself among the components.
  c->m_gameObject = this;
  m_components.push_back(std::move(component));
  engine.RegisterComponent(c);
  if (engine.m_buildDepth > 0) {
    engine.m_wakeQueue.push_back(c);
    return;
  }
  if (!ActiveInHierarchy() || IsDestroying()) return;  // wakes when first activated
  c->CallAwake();
  c->CallEnable();
}

}  // namespace gf
