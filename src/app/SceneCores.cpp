/*
 * Prepares the shared camera and light when a menu or gameplay core awakes, then publishes the
 * core with the camera so that subscribers can add behaviours and hand them over through Adopt.
 * Each core keeps these additions as references and destroys them in its OnDestroy. A missing
 * camera or light is logged and the remaining set-up goes on, but without a camera nothing is
 * published.
 */
#include "app/SceneCores.h"

#include "engine/Time.h"
#include "engine/render/Light.h"
#include "services/RenderSetup.h"

namespace gf {
namespace {

// Destroys what a core added, whether a whole object or one component.
void DestroyAll(std::vector<Ref<Object>>& created) {
  for (const Ref<Object>& ref : created) {
    // An object freed earlier gives null here; both casts then give null too, and the entry is
    // skipped.
    Object* o = ref.Get();
    if (auto* object = dynamic_cast<GameObject*>(o)) {
      Destroy(object);
    } else if (auto* component = dynamic_cast<Component*>(o)) {
      Destroy(component);
    }
  }
  created.clear();
}

void SetShadows(GameObject& light, LightShadows mode) {
  if (Light* l = light.GetComponent<Light>()) l->m_shadows = mode;
}

Subject<CoreEntered<MainMenuCore>>& MainMenuEntered() {
  static Subject<CoreEntered<MainMenuCore>> s_entered;
  return s_entered;
}

Subject<CoreEntered<GamePlayCore>>& GamePlayEntered() {
  static Subject<CoreEntered<GamePlayCore>> s_entered;
  return s_entered;
}

}  // namespace

Observable<CoreEntered<MainMenuCore>> MainMenuCore::Entered() { return MainMenuEntered().AsObservable(); }
Observable<CoreEntered<GamePlayCore>> GamePlayCore::Entered() { return GamePlayEntered().AsObservable(); }

void MainMenuCore::Awake() {
  Time::SetTargetFrameRate(60);

  GameObject* camera = FindWithTag("MainCamera");
  if (!camera) LogError("[MainMenuCore] no object tagged MainCamera?");
  // The menu's camera shows the board from above: no depth-of-field band.
  if (camera)
    if (TiltShift* tiltShift = camera->GetComponent<TiltShift>()) tiltShift->SetEnabled(false);

  if (GameObject* light = FindWithTag("Light")) {
    SetShadows(*light, LightShadows::None);
  } else {
    LogError("[MainMenuCore] no object tagged Light?");
  }

  if (TemplateRef backdrop = Resources::LoadTemplate(k_BACKDROP_PATH)) m_created.emplace_back(Instantiate(backdrop));
  // Comes last, so subscribers find the light already set and any backdrop instantiated.
  if (camera) MainMenuEntered().OnNext({this, camera});
}

void MainMenuCore::OnDestroy() { DestroyAll(m_created); }

void GamePlayCore::Awake() {
  GameObject* camera = FindWithTag("MainCamera");
  if (!camera) LogError("[GamePlayCore] no object tagged MainCamera?");

  if (GameObject* light = FindWithTag("Light")) {
    // Set explicitly because the menu core leaves the tagged light at None.
    SetShadows(*light, LightShadows::Soft);
  } else {
    LogError("[GamePlayCore] no object tagged Light?");
  }
  if (camera) GamePlayEntered().OnNext({this, camera});
}

void GamePlayCore::OnDestroy() { DestroyAll(m_created); }

}  // namespace gf
