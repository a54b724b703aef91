/*
 * Supplies ModelCarousel with the bullet side of its work: the rows, the profile's bullet IDs and
 * the handling of each model. The base class calls AdoptModel once per cell in row order, and the
 * colour and visibility hooks then find the bullets by that same index. SelectBullet writes the
 * browsed row back to the profile.
 */
#include "ui/skins/BulletScrollViewController.h"

#include <cstdio>

#include "engine/GameObject.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "match/FieldObjectControllers.h"
#include "match/SkinController.h"
#include "profile/UserData.h"

namespace gf {

std::string BulletScrollViewController::CellText(int id) {
  // The longest int takes 11 characters; with "id:" and the terminator that makes 15, so 24 is
  // enough.
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "id:%02d", id);
  return buffer;
}

// The index is not checked: it must lie in 0 to RowCount() - 1. RowCount chooses between m_rows
// and the catalogue in the same way, and the two must agree.
const BulletData& BulletScrollViewController::Row(int index) const {
  const std::vector<BulletData>& rows = m_rows.empty() ? BulletData::Table() : m_rows;
  return rows[static_cast<size_t>(index)];
}

int BulletScrollViewController::RowCount() const {
  return static_cast<int>((m_rows.empty() ? BulletData::Table() : m_rows).size());
}

bool BulletScrollViewController::ProfileOwns(const UserData& user, int id) const { return user.HasBullet(id); }
const ReactiveCollection<int>& BulletScrollViewController::OwnedIds(const UserData& user) const { return user.BulletIDs; }
int BulletScrollViewController::EquippedId(const UserData& user) const { return user.SelectedBulletId.Value(); }

BulletController* BulletScrollViewController::Bullet(int index) const {
  return index >= 0 && index < static_cast<int>(m_bullets.size()) ? m_bullets[static_cast<size_t>(index)].Get() : nullptr;
}

void BulletScrollViewController::AdoptModel(int index, GameObject* model, GameObject& cell) {
  if (Text* label = cell.GetComponentInChildren<Text>(true)) label->m_text = CellText(Row(index).Id());
  BulletController* bullet = nullptr;
  if (model) {
    bullet = model->GetComponent<BulletController>();
    // The catalogue's models are plain: the carousel brings the greying-out itself.
    if (!bullet) bullet = model->AddComponent<BulletController>();
    if (!bullet->m_disableColorMaterial) {
      // Made on first need and shared by all bullets that bring no grey material of their own.
      if (!m_greyedOut) m_greyedOut = std::make_shared<Material>(ShaderKind::Lit, SkinController::s_disableColor);
      bullet->m_disableColorMaterial = m_greyedOut;
    }
  }
  // A row without a model is stored as null too; skipping it would shift the index of every later
  // bullet.
  m_bullets.emplace_back(bullet);
}

void BulletScrollViewController::SetModelEnabledColour(int index, bool enabled) {
  if (BulletController* b = Bullet(index)) enabled ? b->ChangeColorEnable() : b->ChangeColorDisable();
}

void BulletScrollViewController::SetModelShown(int index, bool shown) {
  if (BulletController* b = Bullet(index)) shown ? b->Show() : b->Hide();
}

// Indices start at 0 and IDs at 1, so row 0 equips bullet 1. Needs the profile pointer that Awake
// sets.
void BulletScrollViewController::SelectBullet() { Profile().SelectedBulletId.SetValue(SelectedIndex.Value() + 1); }

}  // namespace gf
