#include "ui/ArrivalPopups.h"

#include <algorithm>
#include <memory>

#include "app/MainMenuController.h"
#include "engine/GameObject.h"
#include "match/GamePlayCameraController.h"
#include "profile/UserData.h"
#include "storage/UserDataManager.h"
#include "ui/TutorialPopupUIController.h"
#include "ui/rank/RankPopups.h"
#include "ui/rank/RankUpPopupUIController.h"
#include "ui/skins/SkinPopupUIController.h"

namespace gf {

void ArrivalPopupQueue::Add(ArrivalPopup kind, Action then) {
  ArrivalPopupQueue* queue = Current();
  if (!queue) {
    if (then) then();
    return;
  }
  queue->Wait(kind, std::move(then));
  queue->ShowNext();
}

void ArrivalPopupQueue::AddMenuArrival() {
  ArrivalPopupQueue* queue = Current();
  if (!queue) return;
  queue->Wait(ArrivalPopup::RankUps, nullptr);
  queue->Wait(ArrivalPopup::NewSkins, nullptr);
  queue->ShowNext();
}

ArrivalPopupQueue& ArrivalPopupQueue::Ensure() {
  if (ArrivalPopupQueue* queue = Current()) return *queue;
  auto* queue = GameObject::Create("ArrivalPopups")->AddComponent<ArrivalPopupQueue>();
  // At once, not at its Awake: inside a build the next popup to wake would make another.
  queue->ClaimInstance();
  return *queue;
}

void ArrivalPopupQueue::Awake() {
  RegisterInstance();
  MainMenuController::Arrived().Subscribe([](const Unit&) { AddMenuArrival(); }).AddTo(Subscriptions());
  GamePlayCameraController::FirstTimePopupsWanted().Subscribe([this](const GamePlayCameraController::FirstTimePopups& request) {
    Wait(ArrivalPopup::FirstMatchRankList, nullptr);
    Wait(ArrivalPopup::FirstMatchTutorial, request.onClosed);  // the camera waits for the last
    ShowNext();
  }).AddTo(Subscriptions());
}

void ArrivalPopupQueue::ShowNext() {
  // A popup torn down while open (its screen left) never closes: it holds nothing up.
  if (m_showing && (!m_showingPopup || m_showingPopup->IsDestroying())) m_showing.reset();
  while (!m_showing && !m_waiting.empty()) {
    // The first waiting entry of the earliest kind; entries of one kind keep the order they came in.
    auto next = std::min_element(m_waiting.begin(), m_waiting.end(),
                                 [](const Entry& a, const Entry& b) { return a.kind < b.kind; });
    Entry entry = std::move(*next);
    m_waiting.erase(next);
    const unsigned opening = ++m_opened;
    m_showing = entry.kind;
    auto then = std::make_shared<Action>(std::move(entry.then));
    Ref<ArrivalPopupQueue> self(this);
    const bool shown = Open(entry.kind, [self, opening, then] {
      ArrivalPopupQueue* queue = self.Get();
      if (!queue || queue->m_opened != opening || !queue->m_showing) return;
      queue->m_showing.reset();
      if (Action run = std::exchange(*then, nullptr)) run();
      queue->ShowNext();
    });
    if (!shown) {  // nothing to show: the entry is done
      m_showing.reset();
      if (Action run = std::exchange(*then, nullptr)) run();
    }
  }
}

bool ArrivalPopupQueue::Open(ArrivalPopup kind, Action closed) {
  UserData& user = UserDataManager::GetUserData();
  switch (kind) {
    case ArrivalPopup::RankUps: {
      RankUpPopupUIController* popup = RankUpPopupUIController::Current();
      if (!popup) return false;
      m_showingPopup = popup;
      popup->Open(std::move(closed));
      return true;
    }
    case ArrivalPopup::NewSkins: {
      SkinPopupUIController* popup = SkinPopupUIController::Current();
      if (!popup) return false;
      m_showingPopup = popup;
      popup->Open(std::move(closed));
      return true;
    }
    case ArrivalPopup::FirstMatchRankList: {
      RankListPopupUIController* popup = RankListPopupUIController::Current();
      // Not in the scene: the flag stays, so that the first showing is not lost.
      if (!popup || !user.RankListFirstView.Value()) return false;
      user.RankListFirstView.SetValue(false);
      m_showingPopup = popup;
      popup->SetCloseAction(std::move(closed));
      popup->Open();
      return true;
    }
    case ArrivalPopup::FirstMatchTutorial: {
      TutorialPopupUIController* popup = TutorialPopupUIController::Current();
      if (!popup || !user.TutorialFirstView.Value()) return false;
      user.TutorialFirstView.SetValue(false);
      m_showingPopup = popup;
      popup->SetCloseAction(std::move(closed));
      popup->OpenFromIndex(0);
      return true;
    }
  }
  return false;
}

}  // namespace gf
