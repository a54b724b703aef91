#pragma once
// The new-skin popup: one per skin waiting in the run's skinIdsGot queue, each after the previous
// closed. The skin's model pops in with a spin; "use" equips it and brings the carousel to it.
#include <glm/gtc/quaternion.hpp>

#include "engine/SceneSingleton.h"
#include "ui/widgets/CommonPopupUIController.h"

namespace gf {

class Button;
class ScrollViewSnapController;
class SkinScrollViewController;
class Transform;

class SkinPopupUIController : public SceneSingleton<SkinPopupUIController, CommonPopupUIController> {
 public:
  // Layout.
  Transform* m_modelRoot = nullptr;
  Ref<Button> m_useButton;
  Ref<Button> m_backButton;
  Ref<ScrollViewSnapController> m_snapController;
  Ref<SkinScrollViewController> m_skinScrollController;
  float m_modelStartScale = 0.3f;
  double m_modelScaleToOneDuration = 0.5;
  float m_modelEndScasle = 1.1f;
  double m_modelScaleOneToEndDuration = 0.07;
  double m_modelScaleEndToOneDuration = 0.07;
  float m_rotateCountPerSecond = -4.0f;  // turns per second
  double m_rotateDuration = 0.5;         // seconds of the spin

  // With nothing waiting: runs `callBack` only. Otherwise shows the next waiting skin and keeps
  // `callBack` for when the last one has closed.
  void Open(Action callBack = nullptr) override;
  // Replaces the shown model with skin `id`'s.
  void LoadSkinPrefab(int id);
  // Closes, then shows the next waiting skin or ends.
  void OnClickBackButton();
  void SetOnCloseCompleted(Action action) { m_onCloseCompleted = std::move(action); }
  void SetCloseActionForPanelRoot() override;

  int CurrentSkinId() const { return m_curSkinId; }
  GameObject* Model() const { return m_model.Get(); }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Use();
  void CloseOrNext();
  void DestroyModel();

  Action m_onCloseCompleted;
  Ref<GameObject> m_model;
  int m_curSkinId = 0;
  Sequence m_entrance;
  double m_spinEndsAt = -1.0;
  glm::quat m_rotationBeforeSpin{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace gf
