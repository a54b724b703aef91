#pragma once
// A plain stand-in for the results screen: the local player's place in the running match and a
// button back to the main menu. The results screen replaces it.
#include "core/Reactive.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Resources.h"

namespace gf {

class Button;
class Text;

class MatchOverPanelController : public Component {
 public:
  Ref<Text> m_title;         // layout: "ＷＩＮ" / "ＬＯＳＥ．．．" once the place is known
  Ref<Text> m_place;         // layout: "#3 / 8"
  Ref<Button> m_menuButton;  // layout

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool m_leaving = false;
};

// The results group: a canvas over the field with the panel, its texts and the menu button.
TemplateRef ResultsGroupTemplate();

}  // namespace gf
