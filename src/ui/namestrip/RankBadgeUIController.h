#pragma once
// A compact rank badge: a disc in the tier's colour with the step (or the Legend number) on it.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Color.h"
#include "profile/RankData.h"

namespace gf {

class GameObject;
class Image;
class Text;

class RankBadgeUIController : public Component {
 public:
  // Layout.
  Ref<Image> m_disc;
  Ref<Text> m_number;

  // Shows `rank`: its tier's colour and its step.
  void SetRank(const RankData& rank);
  void SetVisible(bool visible);

  // The disc colour of a tier name ("Bronze" … "Legend"); grey for anything else.
  static Color TierColor(const std::string& tierName);
};

// A badge filling `node` (disc and number), hidden until SetRank.
RankBadgeUIController* MakeRankBadge(GameObject& node);

}  // namespace gf
