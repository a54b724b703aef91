/*
 * Connects the skin panel's widgets to the two carousels and caches whether the browsed skin and
 * bullet are owned. Index changes and changes in the owned counts run SetSkin or SetBullet, which
 * set the cached flags, and then Refresh, which turns them into hint, colour and button state.
 * Awake has to run before Start, since it fetches the profile pointer that Start subscribes
 * through. Select and Close both take the carousels out of edit mode and end in Finish; OnEnable
 * puts them back into it.
 */
#include "ui/skins/SkinPanelUIController.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "profile/BulletData.h"
#include "profile/SkinData.h"
#include "profile/UserData.h"
#include "storage/UserDataManager.h"
#include "ui/skins/BulletScrollViewController.h"
#include "ui/skins/SkinScrollViewController.h"
#include "ui/widgets/PopupUIController.h"

namespace gf {
namespace {

// Accepts null so that callers can pass the result of a Ref's Get() straight in; a missing widget
// is skipped.
void SetShown(Component* c, bool shown) {
  if (c) c->GetGameObject().SetActive(shown);
}

}  // namespace

void SkinPanelUIController::Awake() {
  if (GameObject* bg = m_bgPanel.Get()) bg->SetActive(false);
  m_popup = GetGameObject().GetComponentInChildren<PopupUIController>(true);
  m_userData = &UserDataManager::GetUserData();
  if (Button* next = m_nextSkinButton.Get())
    next->OnClick().Subscribe([this](const Unit&) {
      if (SkinScrollViewController* s = m_skinScrollViewController.Get()) s->MoveToNext();
    }).AddTo(Subscriptions());
  if (Button* prev = m_prevSkinButton.Get())
    prev->OnClick().Subscribe([this](const Unit&) {
      if (SkinScrollViewController* s = m_skinScrollViewController.Get()) s->MoveToPrev();
    }).AddTo(Subscriptions());
  if (Button* select = m_selectButton.Get()) select->OnClick().Subscribe([this](const Unit&) { Select(); }).AddTo(Subscriptions());
  if (Button* close = m_closeButton.Get()) close->OnClick().Subscribe([this](const Unit&) { Close(); }).AddTo(Subscriptions());

  SkinScrollViewController* skins = m_skinScrollViewController.Get();
  if (skins && m_bulletScrollViewController) {
    // Edit mode lifts the skin row to make room for the bullet row beneath.
    // From a fixed rest height, so quick toggles cannot make it creep.
    const float restY = skins->GetTransform().LocalPosition().y;
    // Pairwise needs two values before it emits, so the first one moves nothing. With a rest
    // height of 330 the target is 360 on entering edit mode and 330 on leaving it.
    skins->IsEditMode.AsObservable().Pairwise().Subscribe([this, skins, restY](const Pair<bool>& p) {
      if (p.previous == p.current) return;
      Transform& t = skins->GetTransform();
      const glm::vec3 at = t.LocalPosition();
      // Ends a slide still under way, so that two tweens do not drive the same position.
      m_slide.Kill();
      m_slide = TweenLocalPosition(t, glm::vec3(at.x, restY + (p.current ? k_skinListPositionOffsetY : 0.0f), at.z),
                                   k_skinListMoveDuration)
                    .SetTarget(skins);
    }).AddTo(Subscriptions());
  }
}

void SkinPanelUIController::OnEnable() {
  if (GameObject* bg = m_bgPanel.Get()) bg->SetActive(true);
  if (SkinScrollViewController* s = m_skinScrollViewController.Get()) s->IsEditMode.SetValue(true);
  if (BulletScrollViewController* b = m_bulletScrollViewController.Get()) b->IsEditMode.SetValue(true);
}

void SkinPanelUIController::Start() {
  if (SkinScrollViewController* skins = m_skinScrollViewController.Get()) {
    // The owned count is merged in because an unlock changes ownership without moving the index,
    // and the flag must be worked out again then.
    Merge<Unit>({skins->SelectedIndex.AsObservable().DistinctUntilChanged().AsUnit(),
                 m_userData->SkinIDs.ObserveCountChanged().AsUnit()})
        .Subscribe([this, skins](const Unit&) {
          SetSkin(skins->SelectedIndex.Value());
          Refresh();
        })
        .AddTo(Subscriptions());
  }
  if (BulletScrollViewController* bullets = m_bulletScrollViewController.Get()) {
    Merge<Unit>({bullets->SelectedIndex.AsObservable().DistinctUntilChanged().AsUnit(),
                 m_userData->BulletIDs.ObserveCountChanged().AsUnit()})
        .Subscribe([this, bullets](const Unit&) {
          SetBullet(bullets->SelectedIndex.Value());
          Refresh();
        })
        .AddTo(Subscriptions());
  }
}

// An index outside the table returns early and leaves the previous flag, text and arrows as they
// were.
void SkinPanelUIController::SetSkin(int index) {
  SkinScrollViewController* skins = m_skinScrollViewController.Get();
  const auto& table = SkinData::Table();
  if (!skins || index < 0 || index >= static_cast<int>(table.size())) return;
  m_isSelectableSkin = skins->IsOwnedIndex(index);
  if (Text* t = m_explainSkinText2.Get()) t->m_text = table[static_cast<size_t>(index)].Description();
  // The arrows vanish at the ends: with 15 cells, index 0 hides the previous one and index 14 the
  // next one.
  SetShown(m_prevSkinButton.Get(), index > 0);
  SetShown(m_nextSkinButton.Get(), index < skins->Count() - 1);
}

void SkinPanelUIController::SetBullet(int index) {
  BulletScrollViewController* bullets = m_bulletScrollViewController.Get();
  if (!bullets || index < 0 || index >= bullets->Count()) return;
  m_isSelectableBullet = bullets->IsOwnedIndex(index);
  if (Text* t = m_explainBulletText.Get()) t->m_text = bullets->Row(index).Description();
}

void SkinPanelUIController::Refresh() {
  SetShown(m_explainSkinText1.Get(), !m_isSelectableSkin);
  if (Text* t = m_explainBulletText.Get()) t->m_color = m_isSelectableBullet ? Color::White() : Color(1.0f, 0.0f, 0.0f, 1.0f);
  // Without a bullet carousel SetBullet does not run and the bullet flag stays false, so the flag
  // counts only when the carousel is there.
  if (Button* select = m_selectButton.Get())
    select->m_interactable = m_isSelectableSkin && (!m_bulletScrollViewController || m_isSelectableBullet);
}

void SkinPanelUIController::Select() {
  // The button is greyed out then, but a call from elsewhere must not equip what is not owned.
  if (!m_isSelectableSkin || (m_bulletScrollViewController && !m_isSelectableBullet)) return;
  if (SkinScrollViewController* skins = m_skinScrollViewController.Get()) {
    skins->IsEditMode.SetValue(false);
    skins->SelectSkin();
  }
  if (BulletScrollViewController* bullets = m_bulletScrollViewController.Get()) {
    bullets->IsEditMode.SetValue(false);
    bullets->SelectBullet();
  }
  Finish();
}

void SkinPanelUIController::Close() {
  if (SkinScrollViewController* skins = m_skinScrollViewController.Get()) {
    // The index returns to the equipped skin before edit mode ends, because outside edit mode
    // ShownOutsideEditMode picks the character at SelectedIndex.
    skins->CancelSkin();
    skins->IsEditMode.SetValue(false);
  }
  if (BulletScrollViewController* bullets = m_bulletScrollViewController.Get()) bullets->IsEditMode.SetValue(false);
  Refresh();
  Finish();
}

void SkinPanelUIController::Finish() {
  // One ending for both paths: the popup's Close receives it where Awake found a popup, otherwise
  // it runs at once. OnEnable shows the background again.
  auto done = [this] {
    m_closeAction.OnNext(Unit{});
    if (GameObject* bg = m_bgPanel.Get()) bg->SetActive(false);
  };
  if (PopupUIController* popup = m_popup.Get()) {
    popup->Close(done);
  } else {
    done();
  }
}

}  // namespace gf
