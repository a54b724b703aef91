#pragma once
// The skin carousel: the fifteen characters in their idle pose. Outside edit mode only the
// browsed character shows.
#include "ui/skins/ModelCarousel.h"

namespace gf {

class SkinController;

class SkinScrollViewController : public ModelCarousel {
 public:
  float m_focusOutScale = 0.7f;  // layout: the size of a cell out of focus

  // Browse one skin on, with the snap animation; false (nothing changes) past the end.
  bool MoveToNext();
  bool MoveToPrev();
  // Equips the browsed skin.
  void SelectSkin();
  // Back to the equipped skin, at once.
  void CancelSkin();
  void ShowChara(int index);
  void HideChara(int index);
  SkinController* Skin(int index) const;

 protected:
  int RowCount() const override;
  TemplateRef RowPrefab(int index) const override;
  bool ProfileOwns(const UserData& user, int id) const override;
  const ReactiveCollection<int>& OwnedIds(const UserData& user) const override;
  int EquippedId(const UserData& user) const override;
  float FocusOutScale() const override { return m_focusOutScale; }
  void AdoptModel(int index, GameObject* model, GameObject& cell) override;
  void SetModelEnabledColour(int index, bool enabled) override;
  void SetModelShown(int index, bool shown) override;
  bool ShownOutsideEditMode(int index) const override { return index == SelectedIndex.Value(); }

 private:
  bool MoveTo(int index);
  std::vector<Ref<SkinController>> m_skins;
};

}  // namespace gf
