#pragma once
// The bullet carousel: each bullet kind's model with its "id:NN" label; the models show only in
// edit mode.
#include <memory>
#include <string>
#include <vector>

#include "profile/BulletData.h"
#include "ui/skins/ModelCarousel.h"

namespace gf {

class BulletController;
class Material;

class BulletScrollViewController : public ModelCarousel {
 public:
  static constexpr float k_FOCUS_OUT_SCALE = 0.7f;

  // Layout: the rows shown (empty: the bullet catalogue).
  std::vector<BulletData> m_rows;

  // Equips the browsed bullet.
  void SelectBullet();
  BulletController* Bullet(int index) const;
  const BulletData& Row(int index) const;

  // "id:" and the ID in two digits at least ("id:03", "id:12").
  static std::string CellText(int id);

 protected:
  int RowCount() const override;
  TemplateRef RowPrefab(int index) const override { return Row(index).LoadPrefab(); }
  bool ProfileOwns(const UserData& user, int id) const override;
  const ReactiveCollection<int>& OwnedIds(const UserData& user) const override;
  int EquippedId(const UserData& user) const override;
  float FocusOutScale() const override { return k_FOCUS_OUT_SCALE; }
  void AdoptModel(int index, GameObject* model, GameObject& cell) override;
  void SetModelEnabledColour(int index, bool enabled) override;
  void SetModelShown(int index, bool shown) override;
  bool ShownOutsideEditMode(int) const override { return false; }

 private:
  std::vector<Ref<BulletController>> m_bullets;
  std::shared_ptr<Material> m_greyedOut;
};

}  // namespace gf
