/*
 * Keeps a horizontal row resting on whole cells by writing the content's anchored x, where cell i
 * rests at -i times m_cellSizeX. Awake caches the view, that step and the cell count, which the
 * index arithmetic needs. The end of a drag picks a cell, StartMovement records both ends of the
 * movement, and LateUpdate interpolates between them and publishes position changes. With
 * wrap-around, WrapStep rotates the children after arrival; it shifts m_cellIndex but not
 * m_actualIndex, so CurrentIndex still names the same cell.
 */
#include "ui/widgets/ScrollViewSnapController.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"

namespace gf {

void ScrollViewSnapController::Awake() {
  m_actualIndex = m_cellIndex = m_startingIndex;
  m_scrollRect = GetGameObject().GetComponent<ScrollRect>();
  ScrollRect* view = m_scrollRect.Get();
  if (!view || !view->m_content) {
    LogError("[ScrollViewSnap] no scroll view with a content on ", GetGameObject().Name(), "?");
    return;
  }
  // The snap movement writes the content's position itself, so the view must not add a glide of
  // its own after a release.
  view->m_inertia = false;
  view->m_vertical = false;
  m_content = view->m_content;
  // The view's width decides the last cell; lay the interface out once if it never was.
  const RectTransform* viewport = view->m_viewport ? view->m_viewport.Get() : GetGameObject().GetComponent<RectTransform>();
  if (viewport && viewport->WorldRect().size.x <= 0.0f) {
    const ScreenSize s = Engine::Get().GetBackend().Screen();
    UiSystem::Layout({s.width, s.height});
  }
  Transform& content = m_content->GetTransform();
  // Inactive children take no slot in the row, so they must not count towards its width or its
  // last index.
  for (int i = 0; i < content.ChildCount(); ++i)
    if (content.GetChild(i)->GetGameObject().ActiveSelf()) ++m_contentsCount;
  if (GridLayoutGroup* grid = content.GetGameObject().GetComponent<GridLayoutGroup>()) {
    m_cellSize = grid->m_cellSize;
    m_cellSizeX = grid->m_cellSize.x + grid->m_spacing.x;
  }
  // Placed directly first, because MoveToIndex refuses an index past MaxIndex and would then keep
  // this position.
  SetContentPosition(glm::vec2(-m_cellSizeX * m_cellIndex, ContentPosition().y));
  m_canvasGroup = GetGameObject().GetComponent<CanvasGroup>();
  // Needs the cell count and the step from above; both go into the width.
  WidenContent();
  if (m_startingIndex < m_contentsCount) MoveToIndex(m_startingIndex);

  view->OnDragEvent().Subscribe([this](const PointerEvent& e) { OnDrag(e); }).AddTo(Subscriptions());
  view->OnEndDragEvent().Subscribe([this](const PointerEvent& e) { OnEndDrag(e); }).AddTo(Subscriptions());
  IsEnabledScroll.AsObservable().DistinctUntilChanged().Subscribe([this](const bool& on) {
    SetEnabled(on);
    if (ScrollRect* v = m_scrollRect.Get()) v->SetEnabled(on);
  }).AddTo(Subscriptions());
}

glm::vec2 ScrollViewSnapController::ContentPosition() const {
  const RectTransform* c = m_content.Get();
  return c ? c->m_layout.anchoredPosition : glm::vec2(0.0f);
}

void ScrollViewSnapController::SetContentPosition(glm::vec2 p) {
  if (RectTransform* c = m_content.Get()) c->m_layout.anchoredPosition = p;
}

glm::vec2 ScrollViewSnapController::TargetPosition(int index) const {
  return glm::vec2(-m_cellSizeX * index, ContentPosition().y);
}

void ScrollViewSnapController::WidenContent() {
  if (RectTransform* c = m_content.Get()) {
    // Keep the height the anchors give; only the width follows the cells.
    const float spanX = (c->m_layout.anchorMax.x - c->m_layout.anchorMin.x);
    const Transform* parent = c->GetTransform().Parent();
    const RectTransform* p = parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
    const float parentWidth = p ? p->WorldRect().size.x : 0.0f;
    // The anchors already give spanX times the parent's width, so only the remainder goes here.
    // Five cells of 200 under a 600 wide parent with full stretch: 1000 - 600 = 400.
    c->m_layout.sizeDelta.x = m_cellSizeX * m_contentsCount - spanX * parentWidth;
  }
}

int ScrollViewSnapController::MaxIndex() const {
  const ScrollRect* view = m_scrollRect.Get();
  const RectTransform* viewport = view ? (view->m_viewport ? view->m_viewport.Get() : GetGameObject().GetComponent<RectTransform>()) : nullptr;
  const float visible = viewport ? viewport->WorldRect().size.x : 0.0f;
  // The small addend keeps a quotient rounded to just under a whole number from losing a cell. A
  // 600 wide view with steps of 200 shows 3, so 5 cells give a last index of 2. With fewer cells
  // than fit, the result is negative.
  const int shown = m_cellSizeX > 0.0f ? static_cast<int>(std::floor(visible / m_cellSizeX + 1e-4f)) : 0;
  return m_contentsCount - shown;
}

int ScrollViewSnapController::CurrentIndex() const {
  if (m_contentsCount <= 0) return 0;
  const int i = m_actualIndex % m_contentsCount;
  // The remainder keeps the sign of m_actualIndex, which goes below 0 when wrapping backwards:
  // with 5 cells, -1 becomes 4.
  return i < 0 ? i + m_contentsCount : i;
}

float ScrollViewSnapController::GetHorizontalSnapValue(glm::vec2 position, int index) const {
  if (m_cellSizeX <= 0.0f) return 0.0f;
  // With steps of 200, x = -150 and index 1 the distance is 50, which gives 0.75.
  const float d = std::abs(-position.x - m_cellSizeX * index);
  return d >= m_cellSizeX ? 0.0f : 1.0f - d / m_cellSizeX;
}

void ScrollViewSnapController::PushLayoutElement(RectTransform* element) {
  if (!element || !m_content) return;
  ++m_contentsCount;
  element->GetTransform().SetParent(&m_content->GetTransform(), false);
  WidenContent();
}

void ScrollViewSnapController::MoveToIndex(int index) {
  if (index >= 0 && index <= MaxIndex()) {
    // Adds the difference instead of assigning, so the offset gathered by earlier wraps survives
    // the jump.
    m_actualIndex += index - m_cellIndex;
    m_cellIndex = index;
  }
  m_onRelease.OnNext(m_cellIndex);
  SetContentPosition(TargetPosition(m_cellIndex));
}

void ScrollViewSnapController::SnapToIndex(int index) {
  const int max = MaxIndex();
  // The index stays unclamped here, since WrapStep brings it back into the row after the movement.
  // When all cells fit in the view there is nothing to rotate, and the clamp applies even with
  // wrapping on.
  if (m_wrapAround && max > 0) {
    m_wrapPending = true;  // the row rotates once the movement ends
  } else {
    // MaxIndex can be negative for a short row; the inner max keeps the clamp's upper bound from
    // falling below its lower one.
    index = std::clamp(index, 0, std::max(max, 0));
  }
  m_actualIndex += index - m_cellIndex;
  m_cellIndex = index;
  m_onRelease.OnNext(m_cellIndex);
  StartMovement();
}

void ScrollViewSnapController::SnapToNext() { SnapToIndex(m_cellIndex + 1); }

void ScrollViewSnapController::SnapToPrev() { SnapToIndex(m_cellIndex - 1); }

void ScrollViewSnapController::StartMovement() {
  m_releasedPosition = ContentPosition();
  m_targetPosition = TargetPosition(m_cellIndex);
  // Engine time rather than the wall clock: the same on a device, and reproducible in tests.
  m_lerpStartedAt = Time::Now();
  // Blocked until LateUpdate sees the arrival, so a new drag does not begin on the row while it
  // moves.
  if (CanvasGroup* g = m_canvasGroup.Get()) g->m_blocksRaycasts = false;
  m_isLerping = true;
}

void ScrollViewSnapController::LateUpdate() {
  if (m_isLerping) {
    const double elapsedMs = (Time::Now() - m_lerpStartedAt) * 1000.0;
    // A duration of 0 gives t = 1 and arrives at the next LateUpdate. Otherwise 50 ms of 200 is t
    // = 0.25, a quarter of the way from the released position.
    const float t = m_lerpTimeMilliSeconds > 0 ? std::clamp(static_cast<float>(elapsedMs / m_lerpTimeMilliSeconds), 0.0f, 1.0f) : 1.0f;
    const float x = m_releasedPosition.x + (m_targetPosition.x - m_releasedPosition.x) * t;
    SetContentPosition(glm::vec2(x, ContentPosition().y));
    // Even at t = 1 the interpolated x can miss the target by a rounding error, hence a tolerance
    // and not equality.
    if (std::abs(x - m_targetPosition.x) < 0.001f) {
      m_isLerping = false;
      if (CanvasGroup* g = m_canvasGroup.Get()) g->m_blocksRaycasts = true;
      m_onLerpComplete.OnNext(Unit{});
      // Rotating before the report below means that subscribers get the shifted position and not
      // the one from before the wrap.
      if (m_wrapPending) {
        m_wrapPending = false;
        WrapStep();
      }
    }
  }
  const glm::vec2 p = ContentPosition();
  // Comparing positions also catches moves made by dragging or jumping. m_reported forces the
  // first report, even at position 0.
  if (!m_reported || p != m_lastReported) {
    m_reported = true;
    m_lastReported = p;
    m_OnChangedScrollPosition.OnNext(p);
  }
}

void ScrollViewSnapController::OnDrag(const PointerEvent& e) {
  const double dt = Time::DeltaTime();
  const float speed = static_cast<float>(std::abs(e.screenDelta.x) / (dt * 1000.0));
  // A frame time of 0 makes the speed infinite or NaN, which is ignored. At 60 frames per second,
  // 20 pixels in a frame is 1.2 per millisecond, over the default limit. The flag holds until the
  // release, so one fast frame is enough.
  if (std::isfinite(speed) && speed > m_triggerAcceleration) m_indexChangeTriggered = true;
}

void ScrollViewSnapController::OnEndDrag(const PointerEvent& e) {
  if (m_cellSizeX <= 0.0f) return;
  const float x = ContentPosition().x;
  // Distance from the resting place of the current cell, in cells.
  const float a = std::abs((x + m_cellSizeX * m_cellIndex) / m_cellSizeX);
  const bool change = m_indexChangeTriggered || a * 100.0f > m_triggerPercent;
  m_indexChangeTriggered = false;
  if (!change) {
    StartMovement();
    return;
  }
  // Releasing left of the press point pulls the row left, which means the next cell.
  const int direction = e.position.x < e.pressPosition.x ? 1 : -1;
  const float b = std::floor(a);
  int amount = 1;
  // Whole cells passed count fully, and the rest adds one more if it exceeds the trigger
  // percentage. At 5 percent, 1.3 cells move on by 2 and 1.03 by 1; anything below one cell moves
  // by 1.
  if (b > 0.0f) amount = static_cast<int>(b) + ((a - b) * 100.0f > m_triggerPercent ? 1 : 0);
  SnapToIndex(m_cellIndex + direction * amount);
}

void ScrollViewSnapController::WrapStep() {
  if (!m_content) return;
  Transform& content = m_content->GetTransform();
  if (content.ChildCount() == 0) return;
  if (m_cellIndex <= 0) {
    // The last cell moves to the front, so every other cell slides one place right. Index and
    // position shift with it and the view looks unchanged: cell 0 at x = 0 becomes cell 1 at x =
    // -200 for steps of 200.
    content.GetChild(content.ChildCount() - 1)->SetAsFirstSibling();
    m_cellIndex += 1;
    SetContentPosition(ContentPosition() + glm::vec2(-m_cellSizeX, 0.0f));
  } else if (m_cellIndex >= MaxIndex()) {
    // The mirror case: the first cell goes to the end, and the shown cell keeps its place on
    // screen with an index one lower.
    content.GetChild(0)->SetAsLastSibling();
    m_cellIndex -= 1;
    SetContentPosition(ContentPosition() + glm::vec2(m_cellSizeX, 0.0f));
  }
}

}  // namespace gf
