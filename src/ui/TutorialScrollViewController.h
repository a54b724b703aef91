#pragma once
// The tutorial's pages: a snapping carousel of one page per cell, previous/next buttons that show
// only where there is a page to go to, and each page pushed back in depth as it leaves the centre.
#include "core/Reactive.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace gf {

class Button;
class ScrollViewSnapController;
class Transform;

class TutorialScrollViewController : public Component {
 public:
  // Layout.
  Transform* m_contentRootTrans = nullptr;  // the pages, as children in page order
  Ref<ScrollViewSnapController> m_snapController;
  float m_focusOutScale = 1.0f;  // a page one cell away; 1 keeps every page at full size
  Ref<Button> m_prevButton;
  Ref<Button> m_nextButton;

  // The page shown (or being moved to).
  ReactiveProperty<int> SelectedIndex{0};

  // Jumps to page `index` without animation; false (page unchanged) outside the pages.
  bool SetIndex(int index);
  // Slides to the next / previous page; false when there is none.
  bool MoveToNext();
  bool MoveToPrev();
  int PageCount() const;

 protected:
  void Awake() override;

 private:
  bool MoveBy(int step);
  void ShowButtons(int index);
};

}  // namespace gf
