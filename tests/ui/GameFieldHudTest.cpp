// The match HUD built by its layout over a running driver, read through the interface.
#include <memory>

#include <gtest/gtest.h>

#include "MatchTestUtil.h"
#include "engine/Backend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/testing/UiDriver.h"
#include "ui/GameFieldHudLayout.h"
#include "match/GameFieldUIController.h"
#include "ui/namestrip/NameStripLayout.h"

namespace gf {
namespace {

class GameFieldHudTest : public test::MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    ui = std::make_unique<UiDriver>(*engine);
  }
  void Build(int totalExp = test::k_EXP_4_PLAYERS_DIFFICULTY_0) {
    driver = MakeDriver(totalExp);
    BuildScope scope;
    GameObject* root = GameObject::Create("GamePlay");
    BuildGameFieldHud(*root);
    BuildNameStrip(*root);
  }
  void TearDown() override {
    ui.reset();
    MatchTest::TearDown();
  }
  // Gives the local player a boost that ends `framesLeft` after the next step.
  void Boost(int framesLeft) {
    PlayerState& p = driver->CurrentState()->m_playerStates[0];
    p.m_tempBoostMult = GameState::k_ITEM_BOOST_MULTIPLIER;
    p.m_boostEndTime = driver->CurrentState()->m_gameTime + 1 + framesLeft;
  }
  float Fill() const { return ui->Find("Boost/Gauge/Ring")->GetComponent<Image>()->m_fillAmount; }
  float Share() const { return driver->Events().boostProgress.Value(); }

  std::unique_ptr<UiDriver> ui;
  GameFieldController* driver = nullptr;
};

TEST_F(GameFieldHudTest, TheBoostGaugeShowsWhileABoostRunsAndDrainsWithIt) {
  Build();
  ui->Frames(1);
  driver->StartGame();
  ui->Frames(1);
  EXPECT_FALSE(ui->IsShown("Boost/Gauge")) << "no boost yet";

  Boost(450);
  ui->Frames(1);
  ASSERT_TRUE(ui->IsShown("Boost/Gauge"));
  EXPECT_FLOAT_EQ(Fill(), 0.75f);
  ui->Frames(150);
  EXPECT_FLOAT_EQ(Share(), 0.5f);
  EXPECT_FLOAT_EQ(Fill(), Share());

  Boost(0);  // runs out with the next step
  ui->Frames(1);
  EXPECT_FALSE(ui->IsShown("Boost/Gauge"));

  Boost(300);  // a second boost shows the gauge again, until the player is out
  ui->Frames(1);
  EXPECT_TRUE(ui->IsShown("Boost/Gauge"));
  EXPECT_FLOAT_EQ(Fill(), 0.5f);
  driver->DebugLoseBulletHit();
  ui->Frames(1);
  EXPECT_FALSE(ui->IsShown("Boost/Gauge"));
}

// Upright and in landscape, with twelve participants, the gauge lies wholly on the screen beside
// the clock, clear of it and of every panel of the name strip in the top right corner.
TEST_F(GameFieldHudTest, TheBoostGaugeFitsBesideTheClockClearOfTheNameStrip) {
  Build(test::k_EXP_12_PLAYERS_DIFFICULTY_4);
  ui->Frames(1);
  ASSERT_EQ(driver->PlayerNumber(), 12);
  driver->StartGame();
  Boost(300);
  for (ScreenSize screen : {ScreenSize{1080, 1920}, ScreenSize{360, 640}, ScreenSize{1280, 720}, ScreenSize{1080, 2340},
                            ScreenSize{2340, 1080}}) {
    static_cast<HeadlessBackend&>(engine->GetBackend()).SetScreen(screen);
    ui->Frames(1);
    ASSERT_TRUE(ui->IsShown("Boost/Gauge")) << screen.width;
    const Rect gauge = ui->ScreenRect("Boost");
    const Rect clock = ui->ScreenRect("Timer");
    EXPECT_TRUE(gauge.Max().x <= clock.min.x || gauge.min.x >= clock.Max().x) << screen.width;
    EXPECT_GE(gauge.min.x, 0.0f) << screen.width;
    EXPECT_LE(gauge.Max().x, static_cast<float>(screen.width)) << screen.width;
    EXPECT_LE(gauge.Max().y, static_cast<float>(screen.height)) << screen.width;
    EXPECT_NEAR(gauge.Center().y, clock.Center().y, 1.0f) << screen.width;
    int panels = 0;
    for (int i = 0; i < 12; ++i) {
      const std::string panel = "UserNamePanels/UserNamePanel_" + std::to_string(i);
      if (!ui->IsShown(panel)) continue;
      ++panels;
      const Rect p = ui->ScreenRect(panel);
      const bool apart = p.Max().x <= gauge.min.x || p.min.x >= gauge.Max().x || p.Max().y <= gauge.min.y ||
                         p.min.y >= gauge.Max().y;
      EXPECT_TRUE(apart) << screen.width << "x" << screen.height << ": the gauge covers panel " << i;
    }
    EXPECT_EQ(panels, 12) << screen.width;
  }
}

// The real markers over the real strip: eleven opponents off the top right corner, where the strip
// and the clock are, are drawn beside one another and over neither.
TEST_F(GameFieldHudTest, CrowdedMarkersKeepClearOfEachOtherTheStripAndTheClock) {
  Build(test::k_EXP_12_PLAYERS_DIFFICULTY_4);
  GameObject* strip = ui->Find("UserNamePanels");
  ASSERT_NE(strip, nullptr);
  GameFieldUIController* hud = GameFieldUIController::Current();
  ASSERT_NE(hud, nullptr);
  hud->m_markerObstacles.push_back(strip->GetComponent<RectTransform>());  // as the match's group does
  for (ScreenSize screen : {ScreenSize{540, 960}, ScreenSize{960, 540}}) {
    SCOPED_TRACE(screen.width);
    static_cast<HeadlessBackend&>(engine->GetBackend()).SetScreen(screen);
    driver->m_playerScreenPositions[0] = {0.5f, 0.5f};
    for (int k = 1; k < 12; ++k) driver->m_playerScreenPositions[k] = {0.55f + 0.06f * k, 1.3f + 0.02f * k};
    ui->Frames(3);
    std::vector<Rect> pieces{ui->ScreenRect("Timer")};
    for (int i = 0; i < 12; ++i) pieces.push_back(ui->ScreenRect("UserNamePanels/UserNamePanel_" + std::to_string(i)));
    std::vector<Rect> marks;
    for (const Ref<EnemyPositionUIController>& m : hud->Markers()) {
      ASSERT_TRUE(m->GetGameObject().ActiveSelf());
      for (const char* part : {"", "/Name"}) {
        const RectTransform* rect = part[0] ? m->label.Get() : m->rectTransform.Get();
        marks.push_back(rect->ScreenRect());
      }
    }
    auto apart = [](const Rect& a, const Rect& b) {
      return a.Max().x <= b.min.x + 0.5f || b.Max().x <= a.min.x + 0.5f || a.Max().y <= b.min.y + 0.5f ||
             b.Max().y <= a.min.y + 0.5f;
    };
    for (size_t a = 0; a < marks.size(); ++a) {
      for (const Rect& piece : pieces) EXPECT_TRUE(apart(marks[a], piece)) << "marker part " << a;
      for (size_t b = a + 1; b < marks.size(); ++b) {
        if (a / 2 != b / 2) {
          EXPECT_TRUE(apart(marks[a], marks[b])) << "marker parts " << a << " and " << b;
        }
      }
      EXPECT_GE(marks[a].min.x, -0.5f);
      EXPECT_LE(marks[a].Max().x, screen.width + 0.5f);
    }
  }
}

}  // namespace
}  // namespace gf
