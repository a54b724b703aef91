#pragma once
// A rank's emblem: the tier's sprite with its step, and for the over-ranks the Legend number in a
// text over it. Used on the rank display, the results rows, the rank list and the name strip.
#include "engine/Component.h"
#include "engine/Object.h"
#include "profile/RankData.h"

namespace gf {

class Image;
class SpriteAtlas;
class Text;

class RankIconUIController : public Component {
 public:
  // Layout.
  SpriteAtlas* m_rankIconAtlas = nullptr;  // null: the emblems' own atlas
  Ref<Image> m_image;
  Ref<Text> m_textPro;  // the over-rank number

  // Shows or hides the emblem and its number.
  void SetVisible(bool visible);
  // Shows `rank`'s emblem (empty when the atlas lacks it); the number only for an over-rank.
  void SetRank(const RankData& rank);

 protected:
  void Awake() override;  // without image or number text the widget switches itself off
};

// Builds an icon filling `node` (emblem image, number text), hidden until SetRank.
RankIconUIController* MakeRankIcon(GameObject& node);

}  // namespace gf
