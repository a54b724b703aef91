#include "app/SceneCores.h"

#include "app/ShellHooks.h"
#include "engine/Time.h"
#include "services/RenderSetup.h"

namespace gf {
namespace {

// Destroys what a core added, whether a whole object or one component.
void DestroyAll(std::vector<Ref<Object>>& created) {
  for (const Ref<Object>& ref : created) {
    Object* o = ref.Get();
    if (auto* object = dynamic_cast<GameObject*>(o)) {
      Destroy(object);
    } else if (auto* component = dynamic_cast<Component*>(o)) {
      Destroy(component);
    }
  }
  created.clear();
}

}  // namespace

void MainMenuCore::Awake() {
  Time::SetTargetFrameRate(60);

  if (GameObject* camera = FindWithTag("MainCamera")) {
    if (ShellHooks::addMainMenuCamera)
      if (Component* behaviour = ShellHooks::addMainMenuCamera(*camera)) m_created.emplace_back(behaviour);
    if (TiltShift* tiltShift = camera->GetComponent<TiltShift>()) tiltShift->SetEnabled(false);
  } else {
    LogError("[MainMenuCore] no object tagged MainCamera?");
  }

  if (GameObject* light = FindWithTag("Light")) {
    if (ShellHooks::switchOffShadows) ShellHooks::switchOffShadows(*light);
  } else {
    LogError("[MainMenuCore] no object tagged Light?");
  }

  if (TemplateRef backdrop = Resources::LoadTemplate(k_BACKDROP_PATH)) m_created.emplace_back(Instantiate(backdrop));
}

void MainMenuCore::OnDestroy() { DestroyAll(m_created); }

void GamePlayCore::Awake() {
  if (GameObject* camera = FindWithTag("MainCamera")) {
    if (ShellHooks::addGameplayCamera)
      if (Component* behaviour = ShellHooks::addGameplayCamera(*camera)) m_created.emplace_back(behaviour);
  } else {
    LogError("[GamePlayCore] no object tagged MainCamera?");
  }

  if (GameObject* light = FindWithTag("Light")) {
    if (ShellHooks::useSoftShadows) ShellHooks::useSoftShadows(*light);
  } else {
    LogError("[GamePlayCore] no object tagged Light?");
  }
}

void GamePlayCore::OnDestroy() { DestroyAll(m_created); }

}  // namespace gf
