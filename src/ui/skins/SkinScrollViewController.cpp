/*
 * Supplies the skin-specific parts of the model carousel: table rows, ownership, the equipped id
 * and the character models. Browsing goes through MoveTo, which changes SelectedIndex and then the
 * scroll position. Skin ids are one higher than row indices, and SelectSkin and CancelSkin convert
 * between the two.
 */
#include "ui/skins/SkinScrollViewController.h"

#include "engine/GameObject.h"
#include "match/SkinController.h"
#include "profile/SkinData.h"
#include "profile/UserData.h"
#include "ui/widgets/ScrollViewSnapController.h"

namespace gf {

int SkinScrollViewController::RowCount() const { return static_cast<int>(SkinData::Table().size()); }
// The index is not checked here, so it must lie in 0 to RowCount() - 1.
TemplateRef SkinScrollViewController::RowPrefab(int index) const { return SkinData::Table()[static_cast<size_t>(index)].LoadPrefab(); }
bool SkinScrollViewController::ProfileOwns(const UserData& user, int id) const { return user.HasSkin(id); }
const ReactiveCollection<int>& SkinScrollViewController::OwnedIds(const UserData& user) const { return user.SkinIDs; }
int SkinScrollViewController::EquippedId(const UserData& user) const { return user.SelectedSkinId.Value(); }

SkinController* SkinScrollViewController::Skin(int index) const {
  return index >= 0 && index < static_cast<int>(m_skins.size()) ? m_skins[static_cast<size_t>(index)].Get() : nullptr;
}

// Models are appended in call order and the index is ignored, so they must be adopted in row
// order. A missing model still takes an entry, which keeps the later ones at their own index.
void SkinScrollViewController::AdoptModel(int, GameObject* model, GameObject&) {
  m_skins.emplace_back(model ? model->GetComponent<SkinController>() : nullptr);
}

void SkinScrollViewController::SetModelEnabledColour(int index, bool enabled) {
  if (SkinController* s = Skin(index)) enabled ? s->ChangeColorEnable() : s->ChangeColorDisable();
}

void SkinScrollViewController::SetModelShown(int index, bool shown) { shown ? ShowChara(index) : HideChara(index); }

void SkinScrollViewController::ShowChara(int index) {
  if (SkinController* s = Skin(index)) s->Show();
}

void SkinScrollViewController::HideChara(int index) {
  if (SkinController* s = Skin(index)) s->Hide();
}

// There is no wrap-around: stepping back from 0 or on from the last cell returns false and leaves
// index and scroll alone.
bool SkinScrollViewController::MoveTo(int index) {
  if (index < 0 || index >= Count()) return false;
  SelectedIndex.SetValue(index);
  if (ScrollViewSnapController* snap = m_snapController.Get()) snap->SnapToIndex(index);
  return true;
}

bool SkinScrollViewController::MoveToNext() { return MoveTo(SelectedIndex.Value() + 1); }
bool SkinScrollViewController::MoveToPrev() { return MoveTo(SelectedIndex.Value() - 1); }

void SkinScrollViewController::SelectSkin() { Profile().SelectSkin(SelectedIndex.Value() + 1); }

void SkinScrollViewController::CancelSkin() {
  // Equipped id 4 gives index 3. The inner max keeps the upper bound at 0 when there are no cells,
  // since clamp needs bounds in order.
  SelectedIndex.SetValue(std::clamp(Profile().SelectedSkinId.Value() - 1, 0, std::max(Count() - 1, 0)));
  if (ScrollViewSnapController* snap = m_snapController.Get()) snap->MoveToIndex(SelectedIndex.Value());
}

}  // namespace gf
