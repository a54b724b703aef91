#pragma once
// The skin panel: browse the skin and bullet carousels, read what each is, and equip an owned
// pair. Shown and hidden by the main menu; while shown both carousels are in edit mode.
#include "core/Reactive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace gf {

class BulletScrollViewController;
class Button;
class GameObject;
class PopupUIController;
class SkinScrollViewController;
class Text;
class UserData;

class SkinPanelUIController : public Component {
 public:
  static constexpr float k_skinListPositionOffsetY = 30.0f;
  static constexpr double k_skinListMoveDuration = 0.1;

  // Layout.
  Ref<Text> m_explainSkinText1;  // the hint while the browsed skin is not owned
  Ref<Text> m_explainSkinText2;  // the browsed skin's description
  Ref<Text> m_explainBulletText;
  Ref<Button> m_selectButton;
  Ref<Button> m_closeButton;
  Subject<Unit> m_closeAction;  // the main menu hides the panel on it
  Ref<GameObject> m_bgPanel;
  Ref<SkinScrollViewController> m_skinScrollViewController;
  Ref<BulletScrollViewController> m_bulletScrollViewController;  // may be null
  Ref<Button> m_prevSkinButton;
  Ref<Button> m_nextSkinButton;

  bool IsSelectableSkin() const { return m_isSelectableSkin; }
  bool IsSelectableBullet() const { return m_isSelectableBullet; }
  // Leaves edit mode, equips the browsed pair and closes.
  void Select();
  // Back to the equipped skin at once, leaves edit mode and closes.
  void Close();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;

 private:
  void SetSkin(int index);
  void SetBullet(int index);
  void Refresh();
  void Finish();

  bool m_isSelectableSkin = false;
  bool m_isSelectableBullet = false;
  UserData* m_userData = nullptr;
  Ref<PopupUIController> m_popup;
  Tween m_slide;
};

}  // namespace gf
