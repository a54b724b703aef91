/*
 * Plays the queue of passed ranks as sliding cards and then shows the rank reached. Open puts the
 * head of the queue on the card and hands RankUpAnimation to the base popup's opening; the routine
 * drains the queue, slides the card once per rank and starts the pop-in tween. One card object
 * serves all ranks, refilled after it has jumped back to the entry side. isAnimating ties this
 * together: the routine sets it, the end of the pop-in clears it, and OnClickBackButton does
 * nothing in between.
 */
#include "ui/rank/RankUpPopupUIController.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "match/MatchSettings.h"
#include "profile/UserTempData.h"
#include "ui/ArrivalPopups.h"
#include "ui/Widgets.h"
#include "ui/rank/RankEmblems.h"
#include "ui/widgets/PanelRootUIController.h"

namespace gf {

void RankUpPopupUIController::Awake() {
  CommonPopupUIController::Awake();
  if (Button* close = m_closeButton.Get())
    close->OnClick().Subscribe([this](const Unit&) { OnClickBackButton(); }).AddTo(Subscriptions());
  RegisterInstance();
  ArrivalPopupQueue::Ensure();
  SetPanelShown(false);
}

void RankUpPopupUIController::SetCloseActionForPanelRoot() {
  if (PanelRootUIController* root = m_panelRoot.Get()) root->SetCloseAction([this] { OnClickBackButton(); });
}

// Each call also records the rank's ID for ShownCards(), so a call that only prepares the card has
// to be undone, as Open does.
void RankUpPopupUIController::ShowOnCard(const RankData& rank) {
  m_shownCards.push_back(rank.ID);
  if (Text* text = m_rankText.Get()) text->m_text = rank.Name + " Rank " + std::to_string(rank.Rank);
  if (Image* icon = m_rankIcon.Get()) icon->m_sprite = RankEmblems::Find(m_rankIconAtlas ? *m_rankIconAtlas : RankEmblems::Atlas(), rank);
  if (Text* over = m_overRankText.Get()) {
    over->m_text = rank.IsOverRank ? std::to_string(rank.Rank) : "";
    // Set both ways because the card is reused: an ordinary rank after an over rank must switch
    // the number off again.
    over->GetGameObject().SetActive(rank.IsOverRank);
  }
}

void RankUpPopupUIController::Open(Action callBack) {
  std::deque<RankData>& queue = UserTempDataManager::GetUserTempData().rankUpQueue;
  // The callback runs synchronously here, before Open returns, and the popup is never activated.
  if (queue.empty()) {
    if (callBack) callBack();
    return;
  }
  // OnClickBackButton deactivates the object after closing, so a later opening has to activate it
  // again.
  GetGameObject().SetActive(true);
  m_shownCards.clear();
  if (Transform* card = m_rankPart.Get() ? &m_rankPart.Get()->GetTransform() : nullptr) {
    // The routine reads its starting x from the card, so this makes the first slide start at the
    // centre and not where an earlier run left the card.
    card->SetLocalPosition(glm::vec3(0.0f, card->LocalPosition().y, 0.0f));
    card->SetLocalScale(glm::vec3(1.0f));
    card->GetGameObject().SetActive(true);
  }
  ShowOnCard(queue.front());
  m_shownCards.clear();  // the resting card is the first slide's, counted when it moves
  CommonPopupUIController::Open([this] { StartRoutine(RankUpAnimation()); });
  onCloseCompleted = std::move(callBack);
}

Routine RankUpPopupUIController::RankUpAnimation() {
  // 1-3. Every passed rank slides left; the speed builds up across the cards.
  isAnimating = true;
  // Declared outside the loop so that the speed carries over from card to card. At 1000 units/s²
  // the first card covers its 300 units in about 0.77 s; the second covers 600 units in about 0.57
  // s.
  float speed = 0;
  int lastId = 0;
  // A reference to the live queue: a rank added while the cards slide is shown too, and the queue
  // is empty afterwards, so the next Open without new ranks calls back at once.
  std::deque<RankData>& queue = UserTempDataManager::GetUserTempData().rankUpQueue;
  Transform* card = m_rankPart.Get() ? &m_rankPart.Get()->GetTransform() : nullptr;
  while (!queue.empty()) {
    // Copied, because pop_front destroys the element.
    const RankData rank = queue.front();
    queue.pop_front();
    lastId = rank.ID;
    ShowOnCard(rank);
    // Without a card the loop still drains the queue and records the IDs, but does not wait.
    if (!card) continue;
    float x = card->LocalPosition().x;
    while (x > k_CARD_EXIT_X) {
      co_await NextFrame();
      const float dt = static_cast<float>(Time::DeltaTime());
      // The cap is tested before adding, so the speed can end up to one frame's gain above
      // m_maxSpeed. With frames of 0.02 s it grows by 20 each, and the first card moves to -0.4,
      // then -1.2.
      if (speed < m_maxSpeed) speed += dt * m_acceleration;
      x -= dt * speed;
      card->SetLocalPosition(glm::vec3(x, card->LocalPosition().y, 0.0f));
    }
    card->SetLocalPosition(glm::vec3(k_CARD_ENTRY_X, card->LocalPosition().y, 0.0f));
  }
  // 4-6. The rank reached pops in at the centre.
  if (card) card->GetGameObject().SetActive(false);
  co_await WaitSeconds(k_REACHED_WAIT);
  // The queue holds the ranks left behind, so the rank reached is the one after the last of them:
  // 4, 5 and 6 queued gives 7.
  ShowOnCard(RankData::GetById(lastId + 1));
  if (!card) {
    isAnimating = false;
    co_return;
  }
  card->SetLocalPosition(glm::vec3(0.0f, card->LocalPosition().y, 0.0f));
  card->SetLocalScale(m_curRankModelStartScale);
  card->GetGameObject().SetActive(true);
  m_popIn = TweenScale(*card, glm::vec3(1.0f), m_curRankModelScaleDuration).SetEase(Ease::OutBack).OnComplete([this] {
    // Must come before the autoplay close, which goes through OnClickBackButton and would be
    // refused while the flag is set.
    isAnimating = false;
    // An autoplayed run has no one to close it: it closes itself after a look.
    if (MatchSettings::Current().autoplay)
      DelayedCall(k_AUTOPLAY_CLOSE_DELAY, [this] { OnClickBackButton(); }).SetTarget(&GetGameObject());
  });
}

void RankUpPopupUIController::OnClickBackButton() {
  if (isAnimating) return;
  Close([this] {
    GetGameObject().SetActive(false);
    // Taken out of the member before the call, so that a callback which opens the popup again can
    // store a new action without it being cleared here.
    Action done = std::move(onCloseCompleted);
    onCloseCompleted = nullptr;
    if (done) done();
  });
}

RankUpPopupUIController* BuildRankUpPopup(Transform& canvas) {
  PanelRootUIController* panelRoot = MakePanelRoot(canvas, "RankUpPopup");

  GameObject* window = UiNode("Window", panelRoot->GetTransform(), RectLayout::At({0.5f, 0.5f}, {0, 0}, {900, 1100}));
  Panel(*window, Color::Hex(0x2B4A6B), 56, Press::Catch);
  GameObject* heading = UiNode("Heading", window->GetTransform(), RectLayout::At({0.5f, 1.0f}, {0, -120}, {820, 140}));
  Label(*heading, "ＲＡＮＫ ＵＰ！", 110.0f, Color::Hex(0xFFD75E));

  // The card area cuts the sliding cards off at its edges.
  GameObject* cardArea = UiNode("CardArea", window->GetTransform(), RectLayout::At({0.5f, 0.5f}, {0, 20}, {760, 640}));
  Panel(*cardArea, Color::Hex(0x1C3550), 40);
  cardArea->AddComponent<Mask>();
  GameObject* card = UiNode("RankCard", cardArea->GetTransform(), RectLayout::At({0.5f, 0.5f}, {0, 0}, {520, 600}));
  GameObject* iconNode = UiNode("Icon", card->GetTransform(), RectLayout::At({0.5f, 1.0f}, {0, -230}, {400, 400}));
  Image* icon = iconNode->AddComponent<Image>();
  icon->m_raycastTarget = false;
  GameObject* overNode = UiNode("OverRank", iconNode->GetTransform(), RectLayout::At({0.5f, 0.62f}, {0, 0}, {300, 110}));
  Text* over = Label(*overNode, "", 96.0f);
  GameObject* textNode = UiNode("RankText", card->GetTransform(), RectLayout::At({0.5f, 0.0f}, {0, 80}, {520, 110}));
  Text* rankText = Label(*textNode, "", 76.0f);

  Button* close = MakeButton(window->GetTransform(), "CloseButton", "ＯＫ", RectLayout::At({0.5f, 0.0f}, {0, 130}, {420, 150}),
                             Color::Hex(0x4FB3FF));
  auto* popup = window->AddComponent<RankUpPopupUIController>();
  popup->m_panelRoot = panelRoot;
  popup->m_closeButton = close;
  popup->m_rankPart = card->GetComponent<RectTransform>();
  popup->m_rankText = rankText;
  popup->m_rankIcon = icon;
  popup->m_overRankText = over;
  return popup;
}

}  // namespace gf
