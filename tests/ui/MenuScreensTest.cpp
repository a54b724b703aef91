// The main menu as the game builds it (its layout, the tutorial popup of the common group, the
// yes/no dialog), played through the interface by UiDriver on the headless backend with a fresh
// profile of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/MainMenuController.h"
#include "app/StateController.h"
#include "app/StateTransitionEffectController.h"
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/ResourceFiles.h"
#include "services/SoundController.h"
#include "engine/GameObject.h"
#include "engine/ScreenFade.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/testing/UiDriver.h"
#include "match/GamePlayCameraController.h"
#include "services/VibrationController.h"
#include "storage/DataFolder.h"
#include "storage/UserDataManager.h"
#include "ui/Icons.h"
#include "ui/MainMenuLayout.h"
#include "ui/MainPanelLayout.h"
#include "ui/MainPanelUIController.h"
#include "ui/SettingsController.h"
#include "ui/TutorialPopupLayout.h"
#include "ui/TutorialPopupUIController.h"
#include "ui/TutorialScrollViewController.h"
#include "StorageTestUtil.h"

namespace gf {
namespace {

// A 0.3 s slide is over within 25 frames as long as each frame lasts at least 12 ms; tests that
// want to catch a panel in motion step 6 frames instead.
constexpr int k_OPEN_FRAMES = 25;   // a popup's or the settings' 0.3 s, and a little
constexpr int k_CLOSE_FRAMES = 25;

// A phone that can vibrate, for the settings' full column.
class VibratingPhone : public VibratorPlatform {
 public:
  // Each query answers yes, so that no check for a capability can drop the vibration row from the
  // settings.
  bool IsAndroid() const override { return true; }
  int ApiLevel() const override { return 30; }
  bool HasVibrator() const override { return true; }
  bool HasAmplitudeControl() const override { return true; }
  // The pulses go nowhere: the tests read the profile and the sound sources, not the motor.
  void Vibrate(int64_t) override {}
  void VibrateWaveform(const std::vector<int64_t>&, int) override {}
  void Cancel() override {}
};

// The main scene with the common group's fade and tutorial popup and the real main-menu group.
class MenuScreensTest : public ::testing::Test {
 protected:
  // Fixtures that need a vibrator override SetUp and call Boot themselves, so Boot runs once per
  // test, with the right device from the start.
  void SetUp() override { Boot(); }
  void Boot(bool vibrator = false) {
    // The vibration state is static and would carry over from the test before. It is reset and
    // given its platform before the engine boots, because the settings' column depends on whether
    // there is a vibrator.
    VibrationController::ResetForTests();
    // A null platform stands for a device that cannot vibrate.
    VibrationController::SetPlatform(vibrator ? &phone : nullptr);
    engine = std::make_unique<Engine>();
    engine->AddScene(0, "Main", [] {
      GameObject* camera = GameObject::Create("Main Camera");
      camera->SetTag("MainCamera");
      camera->AddComponent<Camera>();
      GameObject::Create("Directional Light")->SetTag("Light");
      StateController* controller = GameObject::Create("StateController")->AddComponent<StateController>();
      controller->m_commonUIObj = {MakeTemplate("Fade", [](GameObject& root) {
                                     root.AddComponent<ScreenFade>();
                                     root.AddComponent<StateTransitionEffectController>();
                                   }),
                                   TutorialPopupTemplate()};
      controller->m_mainMenuObj = {MainMenuGroupTemplate()};
      // The match group is an empty object: starting a match can be seen as a state change without
      // building a match. A test that needs a match camera creates its own.
      controller->m_gameplayObj = {MakeTemplate("Match", [](GameObject&) {})};
    });
    engine->Boot();
    ui = std::make_unique<UiDriver>(*engine);
    // This needs the StateController that the scene creates, so it follows the boot. `changes`
    // therefore holds only the state changes made after it, in order, and an empty list means the
    // test's presses started nothing.
    sub = StateController::Current()->OnStateChanged().Subscribe([this](const State& s) { changes.push_back(s); });
  }
  void TearDown() override {
    // The callback writes into this fixture, so it is cut off first. The driver was built on the
    // engine and goes before it, and the pointer to `phone` is withdrawn before the fixture that
    // owns `phone` is destroyed.
    sub.Dispose();
    ui.reset();
    engine.reset();
    VibrationController::SetPlatform(nullptr);
    VibrationController::ResetForTests();
  }
  UserData& User() { return UserDataManager::GetUserData(); }
  SettingsController* Settings() { return ui->Find("SettingsPanel")->GetComponent<SettingsController>(); }
  TutorialScrollViewController* Pages() { return ui->Find("Tutorial/Pages")->GetComponent<TutorialScrollViewController>(); }
  // Relative to the parent: the settings panel is at 0 when open and at its own height when parked
  // above.
  float LocalY(const char* path) { return ui->Find(path)->GetTransform().LocalPosition().y; }
  // Returned as a pointer so that a test can compare it with the address of the sprite it expects;
  // the pictures themselves are not compared.
  const Sprite* IconShown(const char* button) {
    const std::string path = std::string(button) + "/Face/Icon";
    return ui->Find(path)->GetComponent<Image>()->m_sprite;
  }

  test::TempDataFolder folder;  // before the engine: it outlives it
  VibratingPhone phone;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<UiDriver> ui;
  std::vector<State> changes;
  Subscription sub;
};

TEST_F(MenuScreensTest, StartPressedTwiceStartsOneMatchAndTheOtherEntriesAreIgnoredThen) {
  ui->Frames(1);
  // Only the first press has to land. The results of the next two are left unchecked, as the menu
  // may refuse them; what counts is what they lead to.
  ASSERT_TRUE(ui->Click("StartButton"));
  ui->Click("StartButton");
  ui->Click("SettingsButton");  // leads elsewhere: ignored once the match is starting
  // Longer than the settings take to open, so a settings press that was wrongly obeyed would show
  // by now.
  ui->Frames(40);
  // The whole list is compared, so a second match start would fail here as an extra entry.
  EXPECT_EQ(changes, std::vector<State>{State::GAMEPLAY});
  EXPECT_FALSE(ui->IsShown("SettingsPanel"));
}

TEST_F(MenuScreensTest, EveryEntryOfThePanelIsShownAndInteractable) {
  ui->Frames(1);
  for (const char* entry : {"StartButton", "TournamentButton", "SkinButton", "RankListButton", "RecordButton",
                            "TutorialButton", "SettingsButton", "NameField/UserName"}) {
    EXPECT_TRUE(ui->IsShown(entry)) << entry;
    EXPECT_TRUE(ui->IsInteractable(entry)) << entry;
  }
}

// Each entry raises its own request once (the screens it opens listen to these).
struct EntryCase {
  // It also becomes the test's name, so it must be unique and made of letters and digits, without
  // the slashes of a longer path.
  const char* button;
  const char* heard;
};
// GoogleTest finds this by argument type and prints the button's name in a failure, instead of the
// struct's raw bytes.
void PrintTo(const EntryCase& c, std::ostream* out) { *out << c.button; }

class MenuEntryTest : public MenuScreensTest, public testing::WithParamInterface<EntryCase> {};

// All four requests are listened to whichever button is pressed, so a wrong, extra or repeated
// request fails as well as a silent one: SkinButton must leave exactly {"skin"}.
TEST_P(MenuEntryTest, RaisesItsRequest) {
  ui->Frames(1);
  MainPanelUIController* panel = FindObjectOfType<MainPanelUIController>();
  std::vector<std::string> heard;
  // Declared after `heard`, which the callbacks hold by reference, and so destroyed before it.
  CompositeSubscription subs;
  panel->OnShowTournament().Subscribe([&](const Unit&) { heard.push_back("tournament"); }).AddTo(subs);
  panel->ShowSkinPanelAction().Subscribe([&](const Unit&) { heard.push_back("skin"); }).AddTo(subs);
  panel->OnOpenRankList().Subscribe([&](const Unit&) { heard.push_back("ranks"); }).AddTo(subs);
  panel->OnOpenGameRecord().Subscribe([&](const Unit&) { heard.push_back("record"); }).AddTo(subs);
  ui->Click(GetParam().button);
  EXPECT_EQ(heard, std::vector<std::string>{GetParam().heard});
}

const EntryCase k_ENTRIES[] = {{"TournamentButton", "tournament"},
                               {"SkinButton", "skin"},
                               {"RankListButton", "ranks"},
                               {"RecordButton", "record"}};
INSTANTIATE_TEST_SUITE_P(Entries, MenuEntryTest, testing::ValuesIn(k_ENTRIES),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(MenuScreensTest, SettingsAreClosedBeforeTheFirstFrameAndSlideOpenAndShut) {
  ui->Frames(1);
  EXPECT_FALSE(ui->IsShown("SettingsPanel"));
  SettingsController* settings = Settings();
  // The height is asked of the controller, since it changes with the number of rows.
  EXPECT_FLOAT_EQ(LocalY("SettingsPanel"), settings->Height()) << "parked one height up";
  ui->Click("SettingsButton");
  // Well short of the slide's end: the panel must already be visible and still be above its
  // resting place.
  ui->Frames(6);
  EXPECT_TRUE(ui->IsShown("SettingsPanel"));
  EXPECT_GT(LocalY("SettingsPanel"), 1.0f) << "still sliding";
  ui->Frames(k_OPEN_FRAMES);
  EXPECT_NEAR(LocalY("SettingsPanel"), 0.0f, 1e-3f);
  // The same button closes what it opened.
  ui->Click("SettingsButton");
  ui->Frames(6);
  EXPECT_TRUE(ui->IsShown("SettingsPanel")) << "rolls up before it hides";
  ui->Frames(k_CLOSE_FRAMES);
  EXPECT_FALSE(ui->IsShown("SettingsPanel"));
  settings->Open();
  ui->Frames(k_OPEN_FRAMES);
  // No frame is stepped between this and the checks, so the panel has to be hidden and parked by
  // the call itself, without the slide.
  settings->Close(true);
  EXPECT_FALSE(settings->IsShown()) << "at once";
  EXPECT_FLOAT_EQ(LocalY("SettingsPanel"), settings->Height());
}

TEST_F(MenuScreensTest, TheTogglesFlipTheProfilesMuteSettingsAndShowThemBySprite) {
  ui->Frames(1);
  ui->Click("SettingsButton");
  ui->Frames(k_OPEN_FRAMES);
  // The presses below only flip the value, so the starting side has to be known.
  ASSERT_FALSE(User().MuteSound.Value());
  EXPECT_EQ(IconShown("SoundButton"), &IconSprite(Icon::SOUND_ON));
  ui->Click("SoundButton");
  EXPECT_TRUE(User().MuteSound.Value());
  EXPECT_EQ(IconShown("SoundButton"), &IconSprite(Icon::SOUND_OFF));
  ui->Click("SoundButton");
  EXPECT_FALSE(User().MuteSound.Value());
  // Written straight to the profile, with no press and no frame before the check: the icon follows
  // the value itself. The row is hidden here, as this fixture boots without a vibrator, but its
  // icon is still kept up to date.
  User().MuteVibration.SetValue(true);  // a change from elsewhere shows too
  EXPECT_EQ(IconShown("VibrationButton"), &IconSprite(Icon::VIBRATION_OFF));
  // Sound was flipped twice, so the saved data must hold the second flip; the test never asks for
  // a save.
  EXPECT_EQ(UserDataManager::GetSaveData().muteSound, false);
}

class VibratingMenuTest : public MenuScreensTest {
 protected:
  // Without a vibrator the vibration button is not shown and could not be pressed.
  void SetUp() override { Boot(true); }
};

// The toggles make no click of their own; turning vibration back on clicks, so the player hears it.
TEST_F(VibratingMenuTest, OnlyTurningVibrationOnClicks) {
  // The resource roots and the audio device are set up before the SoundController that works with
  // them; the silent device lets sources count as playing without any output.
  ResourceFiles::AddRootsFromEnvironment();
  AudioDevice::Install(std::make_unique<SilentAudioDevice>());
  SoundController* sound = GameObject::Create("Sound")->AddComponent<SoundController>();
  ui->Frames(1);
  ui->Click("SettingsButton");
  ui->Frames(k_OPEN_FRAMES);
  // Counts the sources playing the click at this moment, not the clicks made so far. The counts
  // can be compared because the test steps no frames between them, which could let an earlier
  // click run out.
  auto clicks = [&] {
    int playing = 0;
    for (AudioSource* s : sound->Sources())
      if (s->IsPlaying() && s->Clip() && s->Clip()->Name() == "Audio/SoundEffects/switch_01") ++playing;
    return playing;
  };
  const int before = clicks();  // the settings button's own click
  ui->Click("VibrationButton");
  EXPECT_TRUE(User().MuteVibration.Value());
  EXPECT_EQ(clicks(), before);
  // Pressed twice so that sound is on again afterwards; the last press needs it on for its click
  // to be heard.
  ui->Click("SoundButton");
  ui->Click("SoundButton");
  EXPECT_EQ(clicks(), before);
  ui->Click("VibrationButton");
  EXPECT_FALSE(User().MuteVibration.Value());
  EXPECT_EQ(clicks(), before + 1);
  // The controller is destroyed and given a frame to go before its audio device is taken away.
  Destroy(sound);
  ui->Frames(1);
  AudioDevice::Install(nullptr);
}

TEST_F(MenuScreensTest, TheNameIsStoredAsTypedWhenTheEditEnds) {
  ui->Frames(1);
  EXPECT_EQ(ui->TextOf("NameField/UserName"), "Player");
  ui->Click("NameField/UserName");
  // One for each letter of "Player".
  for (int i = 0; i < 6; ++i) ui->Key(Key::Backspace);
  // The leading space and the exclamation mark must come through unchanged: the name is neither
  // trimmed nor filtered.
  ui->Type(" Mika!");
  EXPECT_EQ(User().Name.Value(), "Player") << "not while typing";
  ui->Key(Key::Enter);
  EXPECT_EQ(User().Name.Value(), " Mika!");
  EXPECT_EQ(UserDataManager::GetSaveData().name, " Mika!");
  // An empty name is kept empty; the field then reads "Player" from its placeholder.
  ui->Click("NameField/UserName");
  // " Mika!" is six characters too, counting the space, so this empties the field.
  for (int i = 0; i < 6; ++i) ui->Key(Key::Backspace);
  ui->ClickAt({5, 5});  // a tap elsewhere ends the edit too
  EXPECT_EQ(User().Name.Value(), "");
  EXPECT_TRUE(ui->IsShown("NameField/UserName/Placeholder"));
  EXPECT_EQ(ui->TextOf("NameField/UserName/Placeholder"), "Player");
}

TEST_F(MenuScreensTest, RankResetNoChangesNothingAndYesResetsTheExperience) {
  ui->Frames(1);
  User().TotalExp.SetValue(900);
  // Compared with itself after NO, so the test does not depend on which rank 900 experience gives.
  const int rankBefore = User().Rank.Value().ID;
  ui->Click("SettingsButton");
  ui->Frames(k_OPEN_FRAMES);
  ASSERT_TRUE(ui->Click("RankResetButton"));
  ui->Frames(k_OPEN_FRAMES);
  EXPECT_EQ(ui->TextOf("Dialog/Title"), "RANK RESET");
  EXPECT_EQ(ui->TextOf("Dialog/Message"), MainPanelUIController::k_RANK_RESET_MESSAGE);
  EXPECT_EQ(ui->TextOf("OkButton"), "ＹＥＳ");
  EXPECT_EQ(ui->TextOf("CancelButton"), "ＮＯ");
  ui->Click("CancelButton");
  ui->Frames(k_CLOSE_FRAMES);
  EXPECT_FALSE(ui->IsShown("DialogRoot"));
  EXPECT_EQ(User().TotalExp.Value(), 900);
  EXPECT_EQ(User().Rank.Value().ID, rankBefore);
  // The settings are still open behind the closed dialog, so the reset can be pressed again at
  // once.
  ui->Click("RankResetButton");
  ui->Frames(k_OPEN_FRAMES);
  ui->Click("OkButton");
  ui->Frames(k_CLOSE_FRAMES);
  // YES has to reach three places: the experience, the rank that goes with it, and the saved data.
  EXPECT_EQ(User().TotalExp.Value(), 0);
  EXPECT_EQ(User().Rank.Value().ID, 1);
  EXPECT_EQ(UserDataManager::GetSaveData().totalExp, 0);
}

// The settings' column with and without a vibrator.
class SettingsRowsTest : public MenuScreensTest, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override { Boot(GetParam()); }
};

TEST_P(SettingsRowsTest, WithoutAVibratorTheColumnIsOneRowShorter) {
  const bool vibrator = GetParam();
  ui->Frames(1);
  ui->Click("SettingsButton");
  ui->Frames(k_OPEN_FRAMES);
  EXPECT_EQ(ui->IsShown("VibrationButton"), vibrator);
  // Sound, vibration and rank reset, or the same without vibration.
  const float rows = vibrator ? 3.0f : 2.0f;
  EXPECT_FLOAT_EQ(Settings()->Height(), rows * k_SETTINGS_ROW + 20.0f);
  const Rect sound = ui->ScreenRect("SoundButton"), reset = ui->ScreenRect("RankResetButton");
  // Screen y grows upwards, so the first row has the larger value and the step is positive.
  const float step = sound.min.y - reset.min.y;  // pixels between the first and the last row
  // The layout is measured against a height of 1920: on a screen 960 pixels high, a row takes half
  // of k_SETTINGS_ROW in pixels.
  const float rowPixels = k_SETTINGS_ROW * (ui->Screen().y / 1920.0f);
  // Three rows lie two steps apart from first to last, two rows one step. A hidden row that still
  // took up space would leave two steps in both cases.
  EXPECT_NEAR(step, (rows - 1.0f) * rowPixels, 1.0f) << "the rows below close up";
  // The button must also take presses at the place it moved to.
  EXPECT_TRUE(ui->Click("RankResetButton"));
  ui->Frames(k_OPEN_FRAMES);
  EXPECT_TRUE(ui->IsShown("Dialog"));
}

INSTANTIATE_TEST_SUITE_P(Vibrator, SettingsRowsTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Present" : "Absent"; });

// Which page buttons show when the tutorial opens at a page.
struct PageCase {
  int index;
  int shownPage;  // the page it ends on (a refused index keeps the last one)
  // Whether each button is visible on that page: there is nothing before page 0 and nothing after
  // page 3.
  bool prev, next;
};

class TutorialPageTest : public MenuScreensTest, public testing::WithParamInterface<PageCase> {};

TEST_P(TutorialPageTest, OpenedAtAPageShowsOnlyTheButtonsThatLeadSomewhere) {
  const PageCase c = GetParam();
  ui->Frames(1);
  ASSERT_EQ(Pages()->PageCount(), 4);
  // Gives a refused index a page to fall back on. With four pages, 7 and -1 are out of range and
  // must leave page 1, which differs from both ends, so clamping to 0 or 3 would be caught.
  Pages()->SetIndex(1);
  // Called directly, because the menu's tutorial button opens page 0.
  TutorialPopupUIController::Current()->OpenFromIndex(c.index);
  ui->Frames(k_OPEN_FRAMES);
  EXPECT_EQ(Pages()->SelectedIndex.Value(), c.shownPage);
  EXPECT_EQ(ui->IsShown("Tutorial/PrevButton"), c.prev);
  EXPECT_EQ(ui->IsShown("Tutorial/NextButton"), c.next);
  // The page shown sits in the view, at full size.
  const Rect view = ui->ScreenRect("Tutorial/Pages");
  const Rect page = ui->ScreenRect("Page" + std::to_string(c.shownPage));
  EXPECT_NEAR(page.Center().x, view.Center().x, 1.0f);
  EXPECT_NEAR(ui->Find("Page" + std::to_string(c.shownPage))->GetTransform().LocalPosition().z, 0.0f, 1e-3f);
}

// The first, a middle and the last page, then one index too high and one below zero.
INSTANTIATE_TEST_SUITE_P(Table, TutorialPageTest,
                         testing::Values(PageCase{0, 0, false, true}, PageCase{2, 2, true, true}, PageCase{3, 3, true, false},
                                         PageCase{7, 1, true, true}, PageCase{-1, 1, true, true}));

TEST_F(MenuScreensTest, TheTutorialButtonOpensPageZeroAndTheArrowsPageThrough) {
  ui->Frames(1);
  ui->Click("TutorialButton");
  ui->Frames(k_OPEN_FRAMES);
  ASSERT_TRUE(ui->IsShown("TutorialRoot"));
  EXPECT_EQ(Pages()->SelectedIndex.Value(), 0);
  // Three presses lead from page 0 to page 3, the last, where the next button goes away.
  for (int page = 1; page <= 3; ++page) {
    ASSERT_TRUE(ui->Click("Tutorial/NextButton"));
    ui->Frames(20);
    EXPECT_EQ(Pages()->SelectedIndex.Value(), page);
  }
  EXPECT_FALSE(ui->IsShown("Tutorial/NextButton"));
  ui->Click("Tutorial/PrevButton");
  ui->Frames(20);
  EXPECT_EQ(Pages()->SelectedIndex.Value(), 2);
  // Dragging to the left brings in the page on the right, from 2 to 3.
  ui->Drag("Tutorial/Pages", {-300, 0}, 20);  // a swipe pages on as well
  ui->Frames(20);
  EXPECT_EQ(Pages()->SelectedIndex.Value(), 3);
  // Had the press gone through, a match would have started and `changes` would hold GAMEPLAY.
  ui->Click("StartButton");  // under the popup: the backdrop takes it and closes
  ui->Frames(k_CLOSE_FRAMES);
  EXPECT_FALSE(ui->IsShown("TutorialRoot"));
  EXPECT_TRUE(changes.empty()) << "the press did not reach the start button";
}

// A profile's first match: the gameplay camera opens the tutorial and flies in once it is closed.
TEST_F(MenuScreensTest, TheFirstMatchWaitsForTheTutorialAndLaterMatchesDoNot) {
  ui->Frames(1);
  User().RankListFirstView.SetValue(false);  // no rank list popup in this scene either way
  // The wait happens only while this flag is set, and a fresh profile starts with it set.
  ASSERT_TRUE(User().TutorialFirstView.Value());
  GameObject* cameraObject = GameObject::Create("MatchCamera");
  cameraObject->AddComponent<Camera>();
  auto* camera = cameraObject->AddComponent<GamePlayCameraController>();
  ui->Frames(k_OPEN_FRAMES);
  EXPECT_TRUE(ui->IsShown("TutorialRoot"));
  EXPECT_EQ(Pages()->SelectedIndex.Value(), 0);
  // The flag is cleared and saved while the popup is still open, so a game ended at this point
  // does not show the tutorial again.
  EXPECT_FALSE(User().TutorialFirstView.Value());
  EXPECT_FALSE(UserDataManager::GetSaveData().tutorialFirstView) << "saved";
  // Checked with the popup fully open, so the start seen further down can only come from closing
  // it.
  EXPECT_FALSE(camera->FlyInStarted());
  ui->Click("Tutorial/BackButton");
  ui->Click("Tutorial/BackButton");  // while closing: dropped
  ui->Frames(k_CLOSE_FRAMES);
  EXPECT_FALSE(ui->IsShown("TutorialRoot"));
  EXPECT_TRUE(camera->FlyInStarted());
  // The close action ran once and is gone: the menu's tutorial closes without touching a camera.
  ui->Click("TutorialButton");
  ui->Frames(k_OPEN_FRAMES);
  ui->Click("Tutorial/BackButton");
  ui->Frames(k_CLOSE_FRAMES);
  // The first camera is gone before the second is made, so the second starts on its own, with the
  // flag already cleared.
  Destroy(cameraObject);
  ui->Frames(1);
  GameObject* second = GameObject::Create("MatchCamera2");
  second->AddComponent<Camera>();
  auto* later = second->AddComponent<GamePlayCameraController>();
  // Two frames are far fewer than a popup needs to open and close: the fly-in must start without
  // waiting for one.
  ui->Frames(2);
  EXPECT_TRUE(later->FlyInStarted());
  EXPECT_FALSE(ui->IsShown("TutorialRoot"));
}

}  // namespace
}  // namespace gf
