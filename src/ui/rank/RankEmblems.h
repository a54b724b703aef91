#pragma once
// The rank emblems: one sprite per tier and step, drawn in code the first time any is asked for
// and kept in the shared interface atlas. Names follow the rank icon's rule: the tier in lower case,
// "_", then the step ("gold_3"), or "0" for the over-ranks ("legend_0").
#include <string>

#include "profile/RankData.h"

namespace gf {

struct Sprite;
class SpriteAtlas;

namespace RankEmblems {

constexpr int k_SIZE = 160;  // pixels per emblem

// The atlas with every emblem in it (drawn on first call).
SpriteAtlas& Atlas();
// The sprite name for a rank.
std::string SpriteName(const RankData& rank);
// The emblem of `rank` in `atlas`; null when the atlas has no sprite of that name.
const Sprite* Find(const SpriteAtlas& atlas, const RankData& rank);

}  // namespace RankEmblems
}  // namespace gf

namespace gf::RankEmblems {
// A five-pointed white star (the experience stars, tinted by their image).
const Sprite& Star();
}  // namespace gf::RankEmblems
