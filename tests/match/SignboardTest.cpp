// Name boards: the ID rules and their messages, the crown made once from its template, the local
// player's look, facing the camera, and the driver giving every character its board and crown.
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "MatchTestUtil.h"
#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/CameraView.h"
#include "engine/render/WorldText.h"
#include "match/PlayerSignboardController.h"

namespace gf {
namespace {

// Adds the comparison's bool to the count, and looks at direct children only, so a match nested
// deeper would not be counted.
int CountChildren(const Transform& node, const std::string& name) {
  int n = 0;
  for (int i = 0; i < node.ChildCount(); ++i) n += node.GetChild(i)->GetGameObject().Name() == name;
  return n;
}

// The board as the game's template builds it: a name text, a crown and a ring template.
TemplateRef BoardTemplate() {
  // The text is a child of the template's root, so it comes with the board, while the crown and
  // ring stay separate templates that the board instantiates only when it needs them.
  return MakeTemplate("PlayerSignboard", [](GameObject& root) {
    auto* board = root.AddComponent<PlayerSignboardController>();
    board->m_textMeshPro = GameObject::Create("Name", &root.GetTransform())->AddComponent<WorldText>();
    board->m_crownPrefab = MakeTemplate("Crown", [](GameObject&) {});
    board->m_localRingPrefab = MakeTemplate("LocalRing", [](GameObject&) {});
  });
}

class SignboardTest : public test::MatchTest {
 protected:
  PlayerSignboardController* MakeBoard() {
    // The board's parent is kept in the fixture because the ring must hang on the character, not
    // on the board.
    character = GameObject::Create("Character");
    return Instantiate(BoardTemplate(), &character->GetTransform())->GetComponent<PlayerSignboardController>();
  }
  GameObject* character = nullptr;
};

TEST_F(SignboardTest, AnIdIsSetOnceAndOnlyWithinBounds) {
  PlayerSignboardController* board = MakeBoard();
  LogCapture capture;
  // A rejected ID is logged and leaves PlayerId at -1, so the board can still take a valid one: 3
  // is accepted below after 12 and -1 were refused.
  board->SetPlayerId(12);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "[Signboard] playerId 12 not within bounds."));
  EXPECT_EQ(board->PlayerId(), -1);
  board->SetPlayerId(-1);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "[Signboard] playerId -1 not within bounds."));
  EXPECT_EQ(board->PlayerId(), -1);

  // Dropping the two errors lets the empty check below speak for the accepted ID alone.
  capture.Clear();
  board->SetPlayerId(3);
  EXPECT_EQ(board->PlayerId(), 3);
  EXPECT_TRUE(capture.Lines().empty());

  // The first valid ID wins. A later one draws a warning rather than an error, and the board stays
  // with 3.
  board->SetPlayerId(4);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "[Signboard] trying to set player Id again?"));
  EXPECT_EQ(board->PlayerId(), 3);
  // An opponent's board has no ring and the plain colour.
  EXPECT_EQ(board->LocalRing(), nullptr);
  EXPECT_EQ(board->m_textMeshPro->FillColor().ToVec4(), PlayerSignboardController::k_TEXT_COLOR.ToVec4());
}

TEST_F(SignboardTest, TheCrownIsMadeOnceAndSwitched) {
  PlayerSignboardController* board = MakeBoard();
  board->SetCrown(false);  // nothing to hide yet, and nothing is made for it
  EXPECT_EQ(board->Crown(), nullptr);
  board->SetCrown(true);
  // This pointer is compared again after the switching, to show that hiding and showing reuse the
  // same object.
  GameObject* crown = board->Crown();
  ASSERT_NE(crown, nullptr);
  EXPECT_TRUE(crown->ActiveSelf());
  EXPECT_EQ(crown->GetTransform().Parent(), &board->GetTransform());
  // Asking for a crown that is already visible must not instantiate another one.
  board->SetCrown(true);
  board->SetCrown(false);
  EXPECT_FALSE(crown->ActiveSelf());
  board->SetCrown(true);
  EXPECT_EQ(board->Crown(), crown);
  EXPECT_TRUE(crown->ActiveSelf());
  // The pointer check above would miss a surplus crown left beside the stored one; the count
  // catches it.
  EXPECT_EQ(CountChildren(board->GetTransform(), "Crown"), 1);
}

TEST_F(SignboardTest, MissingReferencesAreLoggedAndABoardWithoutCrownShowsNone) {
  LogCapture capture;
  PlayerSignboardController* board;
  {
    // No reference is filled before the scope closes, so the board's checks find both the text and
    // the crown template null and log one error for each.
    BuildScope scope;
    board = GameObject::Create("Bare")->AddComponent<PlayerSignboardController>();
  }
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "[SIGNBOARD] m_textMeshPro == null?"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "[SIGNBOARD] m_crownPrefab == null?"));
  // There is no expectation for this call: reaching the next line is the check that a board
  // without a text component tolerates it.
  board->SetText("Nobody");
  board->SetCrown(true);
  EXPECT_EQ(board->Crown(), nullptr);
}

TEST_F(SignboardTest, TheLocalPlayersBoardStandsOut) {
  PlayerSignboardController* board = MakeBoard();
  // ID 0 is the local player's. The ring is expected straight after the call, without running a
  // frame.
  board->SetPlayerId(0);
  ASSERT_NE(board->LocalRing(), nullptr);
  // On the ground under the character, not turning with the board.
  EXPECT_EQ(board->LocalRing()->GetTransform().Parent(), &character->GetTransform());
  EXPECT_EQ(board->m_textMeshPro->FillColor().ToVec4(), PlayerSignboardController::k_LOCAL_TEXT_COLOR.ToVec4());
}

TEST_F(SignboardTest, TheBoardFacesTheCameraEveryFrame) {
  GameObject* camera = GameObject::Create("Camera");
  camera->SetTag("MainCamera");
  camera->GetTransform().SetEulerAngles({50.0f, 0.0f, 0.0f});
  character = GameObject::Create("Character");
  character->GetTransform().SetEulerAngles({0.0f, 130.0f, 0.0f});
  PlayerSignboardController* board =
      Instantiate(BoardTemplate(), &character->GetTransform())->GetComponent<PlayerSignboardController>();
  // The character is always turned 90 degrees away from the camera's yaw, for example 165 against
  // 75, so a board that merely inherited its parent's rotation would fail.
  for (float yaw : {0.0f, 75.0f, -160.0f}) {
    camera->GetTransform().SetEulerAngles({50.0f, yaw, 0.0f});
    character->GetTransform().SetEulerAngles({0.0f, yaw + 90.0f, 0.0f});
    Frames(1);
    // A quaternion and its negative are the same rotation, so the absolute dot product is 1 when
    // both match. Being 90 degrees apart would give about 0.71.
    const glm::quat want = camera->GetTransform().Rotation(), got = board->GetTransform().Rotation();
    EXPECT_NEAR(std::abs(glm::dot(want, got)), 1.0f, 1e-4f) << "yaw " << yaw;
  }
}

TEST_F(SignboardTest, TheDriverNamesEveryBoardAndCrownsTheLeader) {
  m_user = test::MakeUser(test::k_EXP_4_PLAYERS_DIFFICULTY_0);
  // The settings hold a raw pointer, so m_user keeps ownership and must outlive its use by the
  // driver.
  MatchSettings::Current().localUserOverride = m_user.get();
  GameFieldController* driver;
  {
    // The board template is assigned after AddComponent, so the players must not be built before
    // this scope ends, or they would get no boards.
    BuildScope scope;
    GameObject* object = GameObject::Create("GameField");
    driver = object->AddComponent<GameFieldController>();
    driver->m_touchController = object->AddComponent<TouchController>();
    driver->m_playerSignboardPrefab = BoardTemplate();
  }
  ASSERT_EQ(driver->PlayerObjs().size(), 4u);
  for (int i = 0; i < 4; ++i) {
    auto* board = driver->PlayerObjs()[i]->GetComponentInChildren<PlayerSignboardController>(true);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->PlayerId(), i);
    EXPECT_EQ(board->m_textMeshPro->GetText(), driver->m_userInfos[i]->GetName());
    EXPECT_EQ(board->LocalRing() != nullptr, i == 0);
  }
  // One kill is enough to put player 2 alone in front of three players without any.
  driver->AddKill(2, 1);
  driver->UpdatePlayerRanking();
  for (int i = 0; i < 4; ++i) {
    auto* board = driver->PlayerObjs()[i]->GetComponentInChildren<PlayerSignboardController>(true);
    // A board that never led has a null crown, which counts as not showing one just like a hidden
    // crown.
    EXPECT_EQ(board->Crown() != nullptr && board->Crown()->ActiveSelf(), i == 2) << i;
  }
}

}  // namespace
}  // namespace gf
