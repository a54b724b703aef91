/*
 * Builds and runs a carousel of models, leaving the catalogue's details to virtual hooks. Awake
 * makes the cells and models, hands each to AdoptModel and the snap view, and then wires up
 * ownership, selection and edit mode. Row index and ID are tied throughout by ID = index + 1.
 */
#include "ui/skins/ModelCarousel.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "profile/UserData.h"
#include "storage/UserDataManager.h"
#include "ui/widgets/AutoRotateController.h"
#include "ui/widgets/ScaleUIController.h"
#include "ui/widgets/ScrollViewSnapController.h"

namespace gf {

bool ModelCarousel::IsOwnedIndex(int index) const {
  // An m_isOwned function replaces the profile check entirely.
  return m_isOwned ? m_isOwned(index + 1) : ProfileOwns(*m_userData, index + 1);
}

GameObject* ModelCarousel::Cell(int index) const {
  return index >= 0 && index < Count() ? m_cells[static_cast<size_t>(index)].Get() : nullptr;
}

void ModelCarousel::Awake() {
  m_userData = &UserDataManager::GetUserData();
  ScrollViewSnapController* snap = m_snapController.Get();
  Transform* parent = m_contentRootTrans ? m_contentRootTrans : &GetTransform();
  for (int i = 0; i < RowCount(); ++i) {
    GameObject* cell = Instantiate(m_scrollViewContentPrefab, parent);
    // Stops and does not skip, so cell i still belongs to row i; Count() may then be less than
    // RowCount().
    if (!cell) break;
    cell->SetName("Cell" + std::to_string(i + 1));
    m_cells.emplace_back(cell);
    ScaleUIController* focus = cell->GetComponentInChildren<ScaleUIController>(true);
    AutoRotateController* holder = cell->GetComponentInChildren<AutoRotateController>(true);
    GameObject* model = nullptr;
    if (TemplateRef prefab = RowPrefab(i)) {
      model = Instantiate(prefab, holder ? &holder->GetTransform() : &cell->GetTransform());
      Transform& t = model->GetTransform();
      // Clears the template root's own transform, so the model sits exactly on its holder.
      t.SetLocalPosition(glm::vec3(0.0f));
      t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
      t.SetLocalScale(glm::vec3(1.0f));
    }
    // Called even when there is no model, so that subclasses can keep their lists in step with the
    // cells.
    AdoptModel(i, model, *cell);
    if (snap) snap->PushLayoutElement(cell->GetComponent<RectTransform>());
    if (snap && focus) {
      const float out = FocusOutScale();
      // Scales between the outer size and 1 by the snap value f: with 0.7 outside, f = 0 gives
      // 0.7, f = 0.5 gives 0.85 and f = 1 gives 1. The subscription belongs to `focus`, whose raw
      // pointer it captures.
      snap->OnChangedScrollPosition()
          .Select([snap, i](const glm::vec2& p) { return snap->GetHorizontalSnapValue(p, i); })
          .DistinctUntilChanged()
          .Subscribe([focus, out](const float& f) { focus->SetLocalScale(out + (1.0f - out) * f); })
          .AddTo(focus->Subscriptions());
    }
  }
  Recolour();
  OwnedIds(*m_userData).ObserveCountChanged().Subscribe([this](const int&) { Recolour(); }).AddTo(Subscriptions());

  // Equipped ID 3 selects row 2. The inner max keeps the upper bound at 0 when there are no cells,
  // as std::clamp needs bounds in order.
  SelectedIndex.SetValue(std::clamp(EquippedId(*m_userData) - 1, 0, std::max(Count() - 1, 0)));
  if (snap) {
    snap->onRelease().Subscribe([this](const int& i) { SelectedIndex.SetValue(i); }).AddTo(Subscriptions());
    // Comes after the loop, since the view must have its cells before it can move to one.
    snap->MoveToIndex(SelectedIndex.Value());
  }
  IsEditMode.AsObservable().DistinctUntilChanged().Subscribe([this](const bool& edit) { ApplyEditMode(edit); }).AddTo(Subscriptions());
}

void ModelCarousel::Recolour() {
  for (int i = 0; i < Count(); ++i) SetModelEnabledColour(i, IsOwnedIndex(i));
}

void ModelCarousel::ApplyEditMode(bool editMode) {
  for (int i = 0; i < Count(); ++i) SetModelShown(i, editMode || ShownOutsideEditMode(i));
  if (ScrollViewSnapController* snap = m_snapController.Get()) snap->IsEnabledScroll.SetValue(editMode);
}

}  // namespace gf
