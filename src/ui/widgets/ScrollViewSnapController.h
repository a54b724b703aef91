#pragma once
// A horizontal scroll view that snaps to cells laid out in one row (the content's grid layout):
// a release moves on by one cell or more when the drag was fast or went far enough, or springs
// back; with wrap-around the cells rotate so the row never ends. It sits on the scroll view's
// object, beside its ScrollRect and CanvasGroup.
#include <glm/vec2.hpp>

#include "core/Reactive.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace gf {

class CanvasGroup;
class GridLayoutGroup;
class RectTransform;
class ScrollRect;
struct PointerEvent;

class ScrollViewSnapController : public Component {
 public:
  // Layout.
  int m_startingIndex = 0;
  bool m_wrapAround = false;
  float m_lerpTimeMilliSeconds = 200.0f;  // one movement to a cell
  float m_triggerPercent = 5.0f;          // percent of a cell a drag must go to change the cell
  float m_triggerAcceleration = 1.0f;     // pixels per millisecond: a drag this fast changes the cell

  // Scrolling on (true) or off; switches this component and the scroll view.
  ReactiveProperty<bool> IsEnabledScroll{true};
  // The content's anchored position, each frame it changed.
  Observable<glm::vec2> OnChangedScrollPosition() const { return m_OnChangedScrollPosition.AsObservable(); }
  // The cell a release, a snap or a jump settled on (the unchanged one for a refused jump).
  Observable<int> onRelease() const { return m_onRelease.AsObservable(); }
  // A movement reached its cell.
  Observable<Unit> onLerpComplete() const { return m_onLerpComplete.AsObservable(); }

  // The cell shown, counting wraps, as an index into the cells (0 when there are none).
  int CurrentIndex() const;
  // 1 when the cell `index` is centred at content position `position`, falling to 0 one cell away.
  float GetHorizontalSnapValue(glm::vec2 position, int index) const;
  // Adds a cell at the end of the row.
  void PushLayoutElement(RectTransform* element);
  void SnapToNext();
  void SnapToPrev();
  // Moves to cell `index` in m_lerpTimeMilliSeconds (clamped unless wrapping).
  void SnapToIndex(int index);
  // Jumps to cell `index` at once; an index outside 0 … the last start keeps the cell shown.
  void MoveToIndex(int index);

  int CellIndex() const { return m_cellIndex; }
  int ContentsCount() const { return m_contentsCount; }
  float CellSizeX() const { return m_cellSizeX; }
  bool IsLerping() const { return m_isLerping; }
  // The last cell a view of this width may start at.
  int MaxIndex() const;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  glm::vec2 ContentPosition() const;
  void SetContentPosition(glm::vec2 p);
  glm::vec2 TargetPosition(int index) const;
  void WidenContent();
  void StartMovement();
  void OnDrag(const PointerEvent& e);
  void OnEndDrag(const PointerEvent& e);
  void WrapStep();

  Subject<glm::vec2> m_OnChangedScrollPosition;
  Subject<int> m_onRelease;
  Subject<Unit> m_onLerpComplete;
  int m_actualIndex = 0;
  int m_cellIndex = 0;
  Ref<ScrollRect> m_scrollRect;
  Ref<CanvasGroup> m_canvasGroup;
  Ref<RectTransform> m_content;
  glm::vec2 m_cellSize{0.0f};
  float m_cellSizeX = 0.0f;  // a cell and the spacing after it
  int m_contentsCount = 0;
  bool m_indexChangeTriggered = false;
  bool m_isLerping = false;
  bool m_wrapPending = false;
  double m_lerpStartedAt = 0.0;
  glm::vec2 m_releasedPosition{0.0f};
  glm::vec2 m_targetPosition{0.0f};
  glm::vec2 m_lastReported{0.0f};
  bool m_reported = false;
};

}  // namespace gf
