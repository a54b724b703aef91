/*
 * Runs a paged carousel whose pages are the children of the content root. Awake ties the scale of
 * each page to the scroll position and wires the release and button events. Moves started here
 * store the target in SelectedIndex and then scroll to it, while a release reports its index back
 * and refreshes the buttons. Without a snap controller or content root Awake wires nothing, the
 * buttons included.
 */
#include "ui/TutorialScrollViewController.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "ui/widgets/ScaleUIController.h"
#include "ui/widgets/ScrollViewSnapController.h"

namespace gf {

int TutorialScrollViewController::PageCount() const { return m_contentRootTrans ? m_contentRootTrans->ChildCount() : 0; }

void TutorialScrollViewController::Awake() {
  ScrollViewSnapController* snap = m_snapController.Get();
  if (!snap || !m_contentRootTrans) return;
  for (int i = 0; i < PageCount(); ++i) {
    GameObject& page = m_contentRootTrans->GetChild(i)->GetGameObject();
    ScaleUIController* focus = page.GetComponent<ScaleUIController>();
    if (!focus) focus = page.AddComponent<ScaleUIController>();
    Ref<ScaleUIController> ref(focus);
    snap->OnChangedScrollPosition()
        .Select([snap, i](const glm::vec2& p) { return snap->GetHorizontalSnapValue(p, i); })
        .DistinctUntilChanged()
        .Subscribe([this, ref](const float& f) {
          // The snap value f blends the scale: with m_focusOutScale at 0.8, f = 1 gives 1.0, 0.5
          // gives 0.9 and 0 gives 0.8.
          if (ScaleUIController* s = ref.Get()) s->SetLocalScale(m_focusOutScale + (1.0f - m_focusOutScale) * f);
        })
        .AddTo(Subscriptions());
  }
  SelectedIndex.SetValue(0);
  snap->onRelease().Subscribe([this](const int& index) {
    SelectedIndex.SetValue(index);
    ShowButtons(index);
  }).AddTo(Subscriptions());
  snap->MoveToIndex(SelectedIndex.Value());
  if (Button* next = m_nextButton.Get()) next->OnClick().Subscribe([this](const Unit&) { MoveToNext(); }).AddTo(Subscriptions());
  if (Button* prev = m_prevButton.Get()) prev->OnClick().Subscribe([this](const Unit&) { MoveToPrev(); }).AddTo(Subscriptions());
}

// With four pages, page 0 hides the previous button and page 3 the next one; a single page hides
// both.
void TutorialScrollViewController::ShowButtons(int index) {
  if (Button* prev = m_prevButton.Get()) prev->GetGameObject().SetActive(index > 0);
  if (Button* next = m_nextButton.Get()) next->GetGameObject().SetActive(index < PageCount() - 1);
}

bool TutorialScrollViewController::SetIndex(int index) {
  if (index < 0 || index >= PageCount()) return false;
  SelectedIndex.SetValue(index);
  if (ScrollViewSnapController* snap = m_snapController.Get()) snap->MoveToIndex(index);
  return true;
}

bool TutorialScrollViewController::MoveBy(int step) {
  const int index = SelectedIndex.Value() + step;
  if (index < 0 || index >= PageCount()) return false;
  // The target is stored before the slide is over, so a second press during it steps on from
  // there.
  SelectedIndex.SetValue(index);
  if (ScrollViewSnapController* snap = m_snapController.Get()) snap->SnapToIndex(index);
  return true;
}

bool TutorialScrollViewController::MoveToNext() { return MoveBy(1); }
bool TutorialScrollViewController::MoveToPrev() { return MoveBy(-1); }

}  // namespace gf
