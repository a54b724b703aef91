#pragma once
// A headless engine with a match driver on a fixed board, its local participant made up for the
// test (rank from `totalExp`), and the shared random stream seeded.
#include <memory>

#include <gtest/gtest.h>

#include "core/EngineRandom.h"
#include "engine/EngineTestUtil.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "match/GameFieldController.h"
#include "match/TouchController.h"
#include "ProfileTestUtil.h"
#include "sim/Random.h"

namespace gf::test {

// Total experience of ranks with the given size and strength.
constexpr int k_EXP_4_PLAYERS_DIFFICULTY_0 = 0;      // Bronze 1
constexpr int k_EXP_12_PLAYERS_DIFFICULTY_4 = 12400;  // Platinum 5
constexpr int k_EXP_12_PLAYERS_DIFFICULTY_5 = 19200;  // Master 5

class MatchTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Input::Reset();
    EngineRandom::SetSource(&m_engineRandom);
    RandomUtils::Shared().SetSeed(7);
    MatchSettings::Current().debugBoardNumber = 0;
    MatchSettings::Current().debugStageThemaId = 1;
  }
  void TearDown() override {
    EngineTest::TearDown();
    MatchSettings::Current() = {};
    EngineRandom::SetSource(nullptr);
    Input::Reset();
  }

  // A driver (with its touch input) for a local player at `totalExp`.
  // `skin`: the local participant's (it must be owned; 0: the profile's default).
  GameFieldController* MakeDriver(int totalExp, int skin = 0) {
    m_user = MakeUser(totalExp);
    if (skin > 0) {
      m_user->GetSkin(skin);
      m_user->SelectSkin(skin);
    }
    MatchSettings::Current().localUserOverride = m_user.get();
    BuildScope scope;
    GameObject* object = GameObject::Create("GameField");
    TouchController* touch = object->AddComponent<TouchController>();
    GameFieldController* driver = object->AddComponent<GameFieldController>();
    driver->m_touchController = touch;
    return driver;
  }

  std::unique_ptr<UserData> m_user;
  SeededRandomSource m_engineRandom{11};
};

}  // namespace gf::test
