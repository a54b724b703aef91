#pragma once
// GameObject: a named, tagged node of the scene that carries a Transform and components.
//
// The engine owns every object: create them with GameObject::Create or Instantiate (Engine.h) and
// end them with Destroy, which takes effect at the end of the frame. Components added while a
// template or scene is being built are set up together once the build is done, so their set-up
// (Awake) already sees the layout fields the build assigned.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace gf {

class GameObject final : public Object {
 public:
  // A new, active object under `parent` (null: the scene root) with identity local pose.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  ~GameObject() override;

  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  const std::string& Tag() const { return m_tag; }
  void SetTag(std::string tag) { m_tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return m_tag == tag; }
  // Physics and camera layer, 0 … 31.
  int Layer() const { return m_layer; }
  void SetLayer(int layer) { m_layer = layer; }

  Transform& GetTransform() { return m_transform; }
  const Transform& GetTransform() const { return m_transform; }

  // Activity: an object takes part in the frame only when it and all its parents are active.
  // Switching changes call OnEnable / OnDisable on the enabled components below, at once.
  bool ActiveSelf() const { return m_activeSelf; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  // Components ------------------------------------------------------------------------------
  // Constructs T(args...) on this object. Outside a build it is set up at once (Awake, then
  // OnEnable when active); its Start runs before the next frame or physics step.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  // The first component of type T (or derived from it) that is not being destroyed, or null.
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : m_components)
      if (!c->IsDestroying())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : m_components)
      if (!c->IsDestroying())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  // Depth first from this object; inactive objects are searched only with `includeInactive`.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (int i = 0; i < m_transform.ChildCount(); ++i)
      if (T* t = m_transform.GetChild(i)->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    GetComponents(out);
    for (int i = 0; i < m_transform.ChildCount(); ++i)
      m_transform.GetChild(i)->GetGameObject().GetComponentsInChildren(out, includeInactive);
  }
  // This object first, then its parents.
  template <typename T>
  T* GetComponentInParent() const {
    for (const Transform* t = &m_transform; t; t = t->Parent())
      if (T* c = t->GetGameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

  // Survives scene loads (the object and everything below it).
  bool PersistsAcrossScenes() const { return m_persistent; }
  // Build index of the scene the object belongs to.
  int SceneIndex() const { return m_sceneIndex; }

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  friend void DontDestroyOnLoad(GameObject* object);
  explicit GameObject(std::string name);

  void Attach(std::unique_ptr<Component> component);
  // Runs the set-up and enable callbacks that a change of activity owes, for this subtree.
  void HierarchyActivityChanged(bool wasActive);
  void Activate();
  void Deactivate();

  std::string m_name;
  std::string m_tag = "Untagged";
  int m_layer = 0;
  bool m_activeSelf = true;
  bool m_persistent = false;
  int m_sceneIndex = -1;
  Transform m_transform{*this};
  std::vector<std::unique_ptr<Component>> m_components;
};

}  // namespace gf
