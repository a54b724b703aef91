/*
 * Presents each waiting skin in a popup with a model that grows, spins and settles, and lets the
 * player equip it. Open takes one ID from the temporary profile data; back and use both end in
 * CloseOrNext, which opens the popup again while IDs remain. The caller's action is carried along
 * that chain and runs after the last popup has closed. Update turns the model until the time set
 * by Open.
 */
#include "ui/skins/SkinPopupUIController.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "match/RagdollController.h"
#include "profile/SkinData.h"
#include "profile/UserData.h"
#include "profile/UserTempData.h"
#include "storage/UserDataManager.h"
#include "ui/ArrivalPopups.h"
#include "ui/skins/SkinScrollViewController.h"
#include "ui/widgets/PanelRootUIController.h"
#include "ui/widgets/ScrollViewSnapController.h"

namespace gf {

void SkinPopupUIController::Awake() {
  CommonPopupUIController::Awake();
  if (Button* back = m_backButton.Get()) back->OnClick().Subscribe([this](const Unit&) { OnClickBackButton(); }).AddTo(Subscriptions());
  if (Button* use = m_useButton.Get())
    use->OnClick().Subscribe([this](const Unit&) { BeforeClick([this] { Use(); }); }).AddTo(Subscriptions());
  RegisterInstance();
  ArrivalPopupQueue::Ensure();
  SetPanelShown(false);
}

void SkinPopupUIController::OnDestroy() { DestroyModel(); }

void SkinPopupUIController::SetCloseActionForPanelRoot() {
  if (PanelRootUIController* root = m_panelRoot.Get()) root->SetCloseAction([this] { OnClickBackButton(); });
}

void SkinPopupUIController::Open(Action callBack) {
  std::deque<int>& waiting = UserTempDataManager::GetUserTempData().skinIdsGot;
  // With nothing to show the action runs at once, so a caller waiting for it is not held up.
  if (waiting.empty()) {
    if (callBack) callBack();
    return;
  }
  GetGameObject().SetActive(true);
  m_curSkinId = waiting.front();
  // Taken off at opening, so CloseOrNext sees only the skins still to come.
  waiting.pop_front();
  LoadSkinPrefab(m_curSkinId);
  CommonPopupUIController::Open(nullptr);
  // Kept here and not passed to the base Open, because closing one popup of the chain must not run
  // it yet.
  m_onCloseCompleted = std::move(callBack);

  GameObject* model = m_model.Get();
  if (!model) return;
  if (RagdollController* ragdoll = model->GetComponentInChildren<RagdollController>(true)) ragdoll->SetHoldParent(true);
  Transform& t = model->GetTransform();
  t.SetLocalScale(glm::vec3(m_modelStartScale));
  m_entrance.Kill();
  m_entrance = MakeSequence();
  m_entrance.Append(TweenScale(t, glm::vec3(1.0f), m_modelScaleToOneDuration))
      .Append(TweenScale(t, glm::vec3(m_modelEndScasle), m_modelScaleOneToEndDuration))
      .Append(TweenScale(t, glm::vec3(1.0f), m_modelScaleEndToOneDuration))
      .SetTarget(model);
  // Saved before the first turn, so Update can put the model back exactly, wherever the last frame
  // left it.
  m_rotationBeforeSpin = t.LocalRotation();
  m_spinEndsAt = Time::Now() + m_rotateDuration;
}

void SkinPopupUIController::Update() {
  GameObject* model = m_model.Get();
  // A negative end time means that no spin is running.
  if (m_spinEndsAt < 0.0 || !model) return;
  Transform& t = model->GetTransform();
  if (Time::Now() >= m_spinEndsAt) {
    m_spinEndsAt = -1.0;
    t.SetLocalRotation(m_rotationBeforeSpin);
    return;
  }
  // Scaled by the frame time: at 2 turns per second a frame of 0.02 seconds turns 14.4 degrees.
  // Normalizing keeps rounding errors from building up in the quaternion.
  const float degrees = m_rotateCountPerSecond * 360.0f * static_cast<float>(Time::DeltaTime());
  t.SetLocalRotation(glm::normalize(t.LocalRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f))));
}

void SkinPopupUIController::LoadSkinPrefab(int id) {
  DestroyModel();
  const auto& table = SkinData::Table();
  if (id < 1 || id > static_cast<int>(table.size())) return;
  if (TemplateRef prefab = table[static_cast<size_t>(id - 1)].LoadPrefab())
    m_model = Instantiate(prefab, m_modelRoot ? m_modelRoot : &GetTransform());
}

void SkinPopupUIController::DestroyModel() {
  // The entrance scales the model's transform, so it is stopped before the model is destroyed.
  m_entrance.Kill();
  m_spinEndsAt = -1.0;
  if (GameObject* model = m_model.Get()) Destroy(model);
  m_model = nullptr;
}

void SkinPopupUIController::OnClickBackButton() {
  BeforeClick([this] { CloseOrNext(); });
}

void SkinPopupUIController::Use() {
  UserData& user = UserDataManager::GetUserData();
  if (SkinScrollViewController* carousel = m_skinScrollController.Get()) {
    // The carousel counts from 0 and skin IDs from 1. The previously equipped skin is hidden here,
    // while SelectedSkinId still names it, so EquipSkin has to come afterwards.
    carousel->HideChara(user.SelectedSkinId.Value() - 1);
    carousel->SelectedIndex.SetValue(m_curSkinId - 1);
    if (ScrollViewSnapController* snap = m_snapController.Get()) snap->MoveToIndex(m_curSkinId - 1);
    carousel->ShowChara(m_curSkinId - 1);
  }
  user.EquipSkin(m_curSkinId);
  CloseOrNext();
}

void SkinPopupUIController::CloseOrNext() {
  if (!UserTempDataManager::GetUserTempData().skinIdsGot.empty()) {
    // The next popup opens from the close callback, once the old model has been destroyed.
    Close([this] {
      DestroyModel();
      // The action given to the first Open still waits for the last popup of the chain.
      Open(std::exchange(m_onCloseCompleted, nullptr));
    });
    return;
  }
  Close([this] {
    DestroyModel();
    GetGameObject().SetActive(false);
    // The member is emptied and the object switched off before the action runs, so an action that
    // calls Open again finds a clean state and its own callback is not overwritten.
    if (Action done = std::exchange(m_onCloseCompleted, nullptr)) done();
  });
}

}  // namespace gf
