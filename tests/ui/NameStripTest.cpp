#include <string>

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/testing/UiDriver.h"
#include "match/MatchTestUtil.h"
#include "ui/namestrip/NameStripLayout.h"

namespace gf {
namespace {

// A twelve-participant match held before its start (the driver records nothing then), with the
// strip over it; the test settles places and kills on the driver's own observables, as its steps
// would, and watches the strip through the laid-out interface.
class NameStripTest : public test::MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    m_field = MakeDriver(test::k_EXP_12_PLAYERS_DIFFICULTY_4);
    {
      BuildScope scope;
      BuildNameStrip(*GameObject::Create("GamePlay"));
    }
    m_ui = std::make_unique<UiDriver>(*engine);
    m_ui->Frames(2);
  }
  void TearDown() override {
    m_ui.reset();
    MatchTest::TearDown();
  }

  static std::string Panel(int i) { return "UserNamePanels/UserNamePanel_" + std::to_string(i); }
  // The drawn scale of an element of the strip: its height on screen over its laid-out height.
  float DrawnScale(const std::string& path) {
    GameObject* canvas = m_ui->Find("NameStripUI");
    const RectTransform* canvasRect = canvas->GetComponent<RectTransform>();
    const float pixelsPerUnit = canvasRect->ScreenRect().size.y / canvasRect->WorldRect().size.y;
    const float laidOut = m_ui->Find(path)->GetComponent<RectTransform>()->m_layout.sizeDelta.y;
    return m_ui->ScreenRect(path).size.y / (laidOut * pixelsPerUnit);
  }
  // Participant `index` is out at `place`; then a second of frames for the slide, the tick and the
  // re-arrangement.
  void Eliminate(int index, int place) {
    m_field->ResultDatas.Add(ResultData(index, place, 30, m_field->m_userInfos[index]->GetName(),
                                        m_field->m_userInfos[index]->GetRankId()));
    m_ui->Frames(60);
  }

  GameFieldController* m_field = nullptr;
  std::unique_ptr<UiDriver> m_ui;
};

TEST_F(NameStripTest, TheStripGrowsAsParticipantsFallAndLosersReturnSmallInPlaceOrder) {
  ASSERT_EQ(m_field->PlayerNumber(), 12);
  for (int i = 0; i < 12; ++i) EXPECT_TRUE(m_ui->IsShown(Panel(i) + "/Name")) << i;
  EXPECT_EQ(m_ui->TextOf(Panel(0) + "/Name"), "Player");
  EXPECT_NEAR(DrawnScale("UserNamePanels"), 0.7f, 0.002f);

  // Active count → strip scale: from 9 up the smallest, then a step below 9, 7 and 5.
  const struct {
    int activeAfter;
    float scale;
  } k_STEPS[] = {{11, 0.7f}, {10, 0.7f}, {9, 0.7f}, {8, 0.799f}, {7, 0.799f}, {6, 0.898f}, {5, 0.898f}, {4, 1.0f}};
  int next = 11;
  for (const auto& step : k_STEPS) {
    Eliminate(next, next + 1);
    --next;
    EXPECT_NEAR(DrawnScale("UserNamePanels"), step.scale, 0.002f) << step.activeAfter << " still in";
  }

  // The first one out came back as a results row at 0.7 of the strip's scale, showing its place,
  // below every panel still in and below the row of the better place.
  EXPECT_FALSE(m_ui->IsShown(Panel(11) + "/Name"));
  EXPECT_TRUE(m_ui->IsShown(Panel(11) + "/Result"));
  EXPECT_EQ(m_ui->TextOf(Panel(11) + "/Result/Medal"), "12");
  EXPECT_EQ(m_ui->TextOf(Panel(11) + "/Result/Name"), m_field->m_userInfos[11]->GetName());
  EXPECT_NEAR(DrawnScale(Panel(11)), 0.7f, 0.002f);
  EXPECT_NEAR(DrawnScale(Panel(0)), 1.0f, 0.002f);
  const Rect worst = m_ui->ScreenRect(Panel(11));
  const Rect better = m_ui->ScreenRect(Panel(10));
  EXPECT_LT(worst.Max().y, better.min.y + 1.0f);
  for (int i = 0; i < 4; ++i) EXPECT_LT(better.Max().y, m_ui->ScreenRect(Panel(i)).min.y + 1.0f) << i;
  // Rows and panels stay on the screen.
  EXPECT_GE(worst.min.x, 0.0f);
  EXPECT_LE(m_ui->ScreenRect(Panel(0)).Max().x, static_cast<float>(m_ui->Screen().x));
}

TEST_F(NameStripTest, TheLastOneStandingKeepsItsPanel) {
  for (int i = 11; i >= 1; --i) Eliminate(i, i + 1);
  Eliminate(0, 1);  // the winner's place comes in last; it is never eliminated
  EXPECT_TRUE(m_ui->IsShown(Panel(0) + "/Name"));
  EXPECT_FALSE(m_ui->IsShown(Panel(0) + "/Result"));
  EXPECT_NEAR(DrawnScale(Panel(0)), 1.0f, 0.002f);
  // Places run down the strip: 2 right under the winner, 12 at the bottom.
  for (int i = 1; i < 11; ++i)
    EXPECT_LT(m_ui->ScreenRect(Panel(i + 1)).Max().y, m_ui->ScreenRect(Panel(i)).min.y + 1.0f) << i;
}

TEST_F(NameStripTest, KillsMoveALeaderUpWithACrownAndCountsNeverFall) {
  EXPECT_FALSE(m_ui->IsShown(Panel(3) + "/Crown"));
  EXPECT_FALSE(m_ui->IsShown(Panel(3) + "/Name/KillCount"));
  m_field->AddKill(3, 5);
  m_field->UpdatePlayerRanking();
  m_ui->Frames(60);
  EXPECT_TRUE(m_ui->IsShown(Panel(3) + "/Crown"));
  EXPECT_EQ(m_ui->TextOf(Panel(3) + "/Name/KillCount"), "1");
  // Top of the strip now, above the local player.
  EXPECT_GT(m_ui->ScreenRect(Panel(3)).min.y, m_ui->ScreenRect(Panel(0)).Max().y - 1.0f);

  // A second killer with as many kills shares the crown; a count read lower is not shown lower.
  m_field->AddKill(7, 6);
  m_field->UpdatePlayerRanking();
  m_ui->Frames(60);
  EXPECT_TRUE(m_ui->IsShown(Panel(3) + "/Crown"));
  EXPECT_TRUE(m_ui->IsShown(Panel(7) + "/Crown"));
  m_field->m_userInfos[3]->SetKillCountForBattle(0);
  m_field->RankedPlayersList.SetValueAndForceNotify(m_field->RankedPlayersList.Value());
  m_ui->Frames(60);
  EXPECT_EQ(m_ui->TextOf(Panel(3) + "/Name/KillCount"), "1");
  m_field->m_userInfos[3]->SetKillCountForBattle(1);

  // An eliminated leader loses crown and count.
  Eliminate(7, 12);
  EXPECT_FALSE(m_ui->IsShown(Panel(7) + "/Crown"));
  EXPECT_FALSE(m_ui->IsShown(Panel(7) + "/Name/KillCount"));
}

}  // namespace
}  // namespace gf
