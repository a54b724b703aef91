#pragma once
// One row of the results table: medal with the place, the participant's name and rank emblem.
// A row is filled once and then keeps its content for the life of the screen.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Color.h"
#include "engine/ui/UiGeometry.h"
#include "profile/ResultData.h"

namespace gf {

class GameObject;
class Image;
class RankIconUIController;
class RectTransform;
class Text;

class ResultDataUIController : public Component {
 public:
  // Layout.
  Ref<Image> m_rankMedalImage;
  Ref<Text> m_rankText;
  std::vector<Color> m_rankMedalColors;  // by place, the last for every worse place
  Ref<Text> m_playerNameText;
  Color m_ownNameColor = Color::White();
  Color m_otherNameColor = Color::White();
  Ref<RankIconUIController> m_rankIcon;

  // Empty row: no medal, no name, no emblem.
  void Initialize();
  // Fills the row with `data`; false, and nothing changed, when it was filled before.
  bool Set(const ResultData& data);
  // Hides the whole row.
  void Hide();
  bool IsSet() const { return m_isSet; }
  // The name text's rectangle (the name strip lines its text up with it).
  RectTransform* TextRectTransform() const;

 private:
  bool m_isSet = false;
};

// A row at `layout` under `parent`, named `name`.
ResultDataUIController* MakeResultRow(Transform& parent, const std::string& name, const RectLayout& layout);

}  // namespace gf
