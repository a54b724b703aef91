/*
 * Makes up opponents from random draws over the name list and the two catalogues.
 */
#include "profile/DummyUserData.h"

#include "core/EngineRandom.h"
#include "profile/BulletData.h"
#include "profile/SkinData.h"

namespace gf {

std::unique_ptr<DummyUserData> DummyUserData::CreateData(std::optional<int> bulletId) {
  const auto& names = NameList();
  std::string name = names[static_cast<size_t>(EngineRandom::Range(0, static_cast<int>(names.size())))];
  // The draw is a zero-based index and IDs start at 1: with 15 skins, 0 … 14 becomes 1 … 15.
  const int skin = EngineRandom::Range(0, static_cast<int>(SkinData::Table().size())) + 1;
  // A given bullet ID is used unchecked against the catalogue, and no number is drawn.
  const int bullet = bulletId ? *bulletId : EngineRandom::Range(0, static_cast<int>(BulletData::Table().size())) + 1;
  const int rank = EngineRandom::Range(1, k_maxRankId + 1);
  return std::make_unique<DummyUserData>(std::move(name), skin, bullet, rank);
}

std::vector<std::unique_ptr<IUserInfo>> DummyUserData::Create(int count) {
  std::vector<std::unique_ptr<IUserInfo>> opponents;
  for (int i = 0; i < count; ++i) opponents.push_back(CreateData());
  return opponents;
}

}  // namespace gf
