#pragma once
// The common part of the skin and bullet carousels: one cell per catalogue row in a snapping
// scroll view, each holding that row's live model on a slowly turning holder, its focus shown as
// depth by the distance from the centre, owned rows in their colours and the others dimmed.
// SelectedIndex follows the cell a release settled on; in edit mode the view scrolls.
#include <functional>
#include <vector>

#include "core/Reactive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Resources.h"

namespace gf {

class GameObject;
class ScrollViewSnapController;
class Transform;
class UserData;

class ModelCarousel : public Component {
 public:
  // Layout. The cell template carries a ScaleUIController and, below it, an AutoRotateController
  // (the model's holder) and optionally a Text.
  TemplateRef m_scrollViewContentPrefab;
  Transform* m_contentRootTrans = nullptr;  // where cells are made before the view takes them
  Ref<ScrollViewSnapController> m_snapController;
  // Who owns the row with this ID; null: the profile.
  std::function<bool(int id)> m_isOwned;

  // The browsed row (0-based).
  ReactiveProperty<int> SelectedIndex{0};
  // Every model shown and the view scrolling (the skin panel is open).
  ReactiveProperty<bool> IsEditMode{false};

  int Count() const { return static_cast<int>(m_cells.size()); }
  bool IsOwnedIndex(int index) const;
  GameObject* Cell(int index) const;

 protected:
  void Awake() override;

  // The rows, their models and ownership, as the two catalogues differ.
  virtual int RowCount() const = 0;
  virtual TemplateRef RowPrefab(int index) const = 0;
  virtual bool ProfileOwns(const UserData& user, int id) const = 0;
  virtual const ReactiveCollection<int>& OwnedIds(const UserData& user) const = 0;
  virtual int EquippedId(const UserData& user) const = 0;
  virtual float FocusOutScale() const = 0;
  // The model of row `index` was made in `cell` (`model` may be null: nothing registered).
  virtual void AdoptModel(int index, GameObject* model, GameObject& cell) = 0;
  virtual void SetModelEnabledColour(int index, bool enabled) = 0;
  virtual void SetModelShown(int index, bool shown) = 0;
  // Whether model `index` stays visible outside edit mode.
  virtual bool ShownOutsideEditMode(int index) const = 0;

  void Recolour();
  void ApplyEditMode(bool editMode);
  UserData& Profile() const { return *m_userData; }

 private:
  std::vector<Ref<GameObject>> m_cells;
  UserData* m_userData = nullptr;
};

}  // namespace gf
