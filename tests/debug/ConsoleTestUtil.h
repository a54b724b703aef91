#pragma once
// A headless engine with the developer console on an object of its own, its profile in a fresh
// data folder and the match settings and hitbox constants put back after each test.
#include <gtest/gtest.h>

#include "debug/DebugUIController.h"
#include "engine/EngineTestUtil.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "match/GameFieldController.h"
#include "match/MatchSettings.h"
#include "sim/GameState.h"
#include "StorageTestUtil.h"

namespace gf::test {

class ConsoleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Input::Reset();
  }
  void TearDown() override {
    EngineTest::TearDown();
    MatchSettings::Current() = {};
    GameFieldController::s_difficulty = 0;
    GameState::k_PLAYER_WIDTH = m_width;
    GameState::k_PLAYER_HEIGHT = m_height;
    Input::Reset();
  }
  DebugUIController* MakeConsole() {
    DebugUIController* console = GameObject::Create("DebugUIController")->AddComponent<DebugUIController>();
    Frames(1);  // Start: the state and the locale line
    return console;
  }

  TempDataFolder m_folder;
  FixedPoint m_width = GameState::k_PLAYER_WIDTH, m_height = GameState::k_PLAYER_HEIGHT;
};

}  // namespace gf::test
