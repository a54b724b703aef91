/*
 * Drives the state controller through a miniature main scene and checks which object groups live
 * in each state, in what order they come and go, and what subscribers hear. Each group's template
 * carries a marker that logs its set-up and destruction. The fixture registers the scene, Boot
 * starts it and subscribes, and Frames steps the engine so that delayed destruction and fades can
 * finish. Later tests build on the same scene to cover the fade and the set-up that the menu and
 * gameplay cores give the camera and the light.
 */
#include <algorithm>
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/MainMenuController.h"
#include "app/SceneCores.h"
#include "app/StateController.h"
#include "app/StateTransitionEffectController.h"
#include "core/Log.h"
#include "engine/Engine.h"
#include "engine/ScreenFade.h"
#include "engine/Time.h"
#include "engine/render/Light.h"

namespace gf {
namespace {

using ::testing::ElementsAre;

constexpr double k_FRAME = 1.0 / 60.0;

// Marks a group's objects and logs their set-up and destruction.
class GroupMarker : public Component {
 public:
  // Keeps a reference to the log, so the vector has to outlive every marker, including those
  // destroyed along with the engine.
  GroupMarker(std::vector<std::string>& log, std::string group) : group(std::move(group)), m_log(log) {}
  std::string group;

 protected:
  void Awake() override { m_log.push_back("+" + group); }
  void OnDestroy() override { m_log.push_back("-" + group); }

 private:
  std::vector<std::string>& m_log;
};

// The main scene of the game in miniature: camera, light, fade cover in the common group, and one
// marked template per state (plus the cores where the game has them).
class StateControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<Engine>();
    // The builder is merely registered here. It runs when the engine boots, so a test can still
    // add subscribers or templates beforehand.
    engine->AddScene(0, "Main", [this] { BuildMainScene(); });
  }
  void TearDown() override {
    // Destroying the engine can still trigger OnDestroy in live markers, which write to the log,
    // so it goes while the fixture's members exist.
    engine.reset();
  }

  // The marker goes on first and the optional extra set-up follows. The inner function copies the
  // group name and the extra function, because the template runs long after this call has
  // returned.
  TemplateRef Marked(const std::string& group, std::function<void(GameObject&)> more = nullptr) {
    return MakeTemplate(group, [this, group, more](GameObject& root) {
      root.AddComponent<GroupMarker>(log, group);
      if (more) more(root);
    });
  }

  void BuildMainScene() {
    GameObject::Create("Main Camera")->SetTag("MainCamera");
    GameObject* light = GameObject::Create("Directional Light");
    light->SetTag("Light");
    // Hard is the value neither core sets: the menu switches to None and gameplay to Soft. A test
    // can therefore tell that a core really changed it.
    light->AddComponent<Light>()->m_shadows = LightShadows::Hard;
    StateController* controller = GameObject::Create("StateController")->AddComponent<StateController>();
    // The null entries here and in the gameplay group check that unassigned slots in a list are
    // skipped without disturbing the others.
    controller->m_commonUIObj = {Marked("common", [](GameObject& root) {
                                   root.AddComponent<ScreenFade>();
                                   root.AddComponent<StateTransitionEffectController>();
                                 }),
                                 nullptr};
    controller->m_mainMenuObj = {Marked("menu", [](GameObject& root) { root.AddComponent<MainMenuCore>(); })};
    controller->m_gameplayObj = {nullptr, Marked("gameplay", [](GameObject& root) { root.AddComponent<GamePlayCore>(); })};
    controller->m_resultsObj = {Marked("results")};
  }

  void Boot() {
    engine->Boot();
    // Subscribing after the boot still delivers the current state, so heard begins with MAIN_MENU.
    // OnStateChanged does not replay, so changes starts out empty.
    stateSub = StateController::Current()->GameState().Subscribe([this](const State& s) { heard.push_back(s); });
    changeSub = StateController::Current()->OnStateChanged().Subscribe([this](const State& s) { changes.push_back(s); });
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Step(k_FRAME);
  }
  // Live marker objects of each group, in creation order.
  std::vector<std::string> Alive() {
    std::vector<GroupMarker*> markers;
    // Objects marked for destruction are left out, so a group disappears from this list before its
    // OnDestroy has run.
    FindObjectsOfType(markers);
    std::vector<std::string> groups;
    for (GroupMarker* m : markers) groups.push_back(m->group);
    return groups;
  }
  // Returns the instance id of the group's first live marker, or 0 if it has none. A different id
  // after a transition means that the group was built anew.
  int MarkerId(const std::string& group) {
    std::vector<GroupMarker*> markers;
    FindObjectsOfType(markers);
    for (GroupMarker* m : markers)
      if (m->group == group) return m->GetGameObject().InstanceId();
    return 0;
  }

  std::vector<std::string> log;  // outlives the engine
  std::vector<State> heard, changes;
  Subscription stateSub, changeSub;
  std::unique_ptr<Engine> engine;
};

TEST_F(StateControllerTest, StartsWithTheCommonGroupThenForcesTheMainMenu) {
  // Created before the boot, because the forced first transition is logged during it.
  LogCapture capture;
  Boot();
  EXPECT_THAT(log, ElementsAre("+common", "+menu"));
  EXPECT_EQ(StateController::Current()->GameState().Value(), State::MAIN_MENU);
  EXPECT_TRUE(capture.Contains(LogLevel::Info, "[StateController] state MAIN_MENU (forced)"));
  EXPECT_EQ(Time::TargetFrameRate(), 60);
}

TEST_F(StateControllerTest, SameStateWithoutForceChangesNothing) {
  Boot();
  const int menu = MarkerId("menu");
  StateController::TransitionTo(State::MAIN_MENU);
  Frames(1);
  // The same id means the group was left alone and not destroyed and rebuilt.
  EXPECT_EQ(MarkerId("menu"), menu);
  EXPECT_THAT(heard, ElementsAre(State::MAIN_MENU));
  EXPECT_TRUE(changes.empty());
}

TEST_F(StateControllerTest, ForcedSameStateRebuildsTheGroupAndEmitsOnlyOnTheStream) {
  Boot();
  const int menu = MarkerId("menu");
  StateController::TransitionTo(State::MAIN_MENU, true);
  Frames(1);
  EXPECT_NE(MarkerId("menu"), menu);
  EXPECT_THAT(Alive(), ElementsAre("common", "menu"));
  // The property holds the same value as before, so it stays silent and heard keeps its single
  // first entry. The change stream reports the forced transition all the same.
  EXPECT_THAT(heard, ElementsAre(State::MAIN_MENU)) << "the property did not change";
  EXPECT_THAT(changes, ElementsAre(State::MAIN_MENU));
}

TEST_F(StateControllerTest, ObserversHearTheNewStateBetweenTheTwoGroups) {
  Boot();
  std::vector<GroupMarker*> markers;
  FindObjectsOfType(markers);
  // Markers come in creation order, so the last one belongs to the menu. The Ref lets the probe
  // test whether the object still exists before reading it.
  Ref<GroupMarker> menu = markers.back();
  std::vector<std::string> seen;
  Subscription probe = StateController::Current()->OnStateChanged().Subscribe([&](const State&) {
    // Taken inside the notification, this shows the middle of the transition: the old group is
    // already marked and the new one not yet built.
    seen = Alive();
    // The group being left is marked, and still readable until the end of the frame.
    seen.push_back(menu && menu->GetGameObject().IsDestroying() ? menu->group + " marked" : "?");
  });
  StateController::TransitionTo(State::GAMEPLAY);
  EXPECT_THAT(seen, ElementsAre("common", "menu marked")) << "no gameplay object yet";
  EXPECT_THAT(Alive(), ElementsAre("common", "gameplay"));
  Frames(1);
  // The old group's OnDestroy comes last, because destruction waits for the end of the frame while
  // the new group is set up at once.
  EXPECT_THAT(log, ElementsAre("+common", "+menu", "+gameplay", "-menu"));
}

// RESULTS is laid over GAMEPLAY, so entering it leaves the match objects alive. Going on to the
// menu then removes both groups.
TEST_F(StateControllerTest, ResultsKeepTheMatchAndLeavingResultsEndsBoth) {
  Boot();
  StateController::TransitionTo(State::GAMEPLAY);
  StateController::TransitionTo(State::RESULTS);
  StateController::TransitionTo(State::RESULTS);  // the driver's later calls are ignored
  Frames(1);
  EXPECT_THAT(Alive(), ElementsAre("common", "gameplay", "results"));

  StateController::TransitionTo(State::MAIN_MENU);
  Frames(1);
  EXPECT_THAT(Alive(), ElementsAre("common", "menu"));
  // Three entries for four calls: the repeated RESULTS was not forced and emitted nothing.
  EXPECT_THAT(changes, ElementsAre(State::GAMEPLAY, State::RESULTS, State::MAIN_MENU));
}

TEST_F(StateControllerTest, RetryFromResultsBuildsAFreshMatch) {
  Boot();
  StateController::TransitionTo(State::GAMEPLAY);
  StateController::TransitionTo(State::RESULTS);
  Frames(1);
  // Remembered so that a match carried over from RESULTS can be told from a new one; the group
  // name alone would look the same.
  const int firstMatch = MarkerId("gameplay");
  StateController::TransitionTo(State::GAMEPLAY, true);
  Frames(1);
  EXPECT_THAT(Alive(), ElementsAre("common", "gameplay"));
  EXPECT_NE(MarkerId("gameplay"), firstMatch);
  // GAMEPLAY appears twice because RESULTS lay in between, so the property really changed each
  // time.
  EXPECT_THAT(heard, ElementsAre(State::MAIN_MENU, State::GAMEPLAY, State::RESULTS, State::GAMEPLAY));
}

TEST_F(StateControllerTest, UndefinedStateLogsAndKeepsTheStateButNotTheGroup) {
  Boot();
  LogCapture capture;
  // A value outside the defined states. The old group is torn down before the state is rejected,
  // so the property still says MAIN_MENU while only the common group remains.
  StateController::TransitionTo(static_cast<State>(7));
  Frames(1);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Tried to transition to undefined state 7"));
  EXPECT_EQ(StateController::Current()->GameState().Value(), State::MAIN_MENU);
  EXPECT_TRUE(changes.empty());
  EXPECT_THAT(Alive(), ElementsAre("common")) << "the group was already destroyed";
}

// Uses a bare engine and not the fixture, whose scene would bring a controller with it.
TEST(StateControllerAbsent, TransitionWithoutAControllerOnlyLogs) {
  Engine engine;
  engine.AddScene(0, "Empty", nullptr);
  engine.Boot();
  LogCapture capture;
  StateController::TransitionTo(State::GAMEPLAY);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "StateController == null? Need an instance to be able to transition"));
}

TEST_F(StateControllerTest, ControllerClearsItsInstanceWhenDestroyed) {
  Boot();
  Destroy(&StateController::Current()->GetGameObject());
  Frames(1);
  // Checked after a frame, since the destruction requested above completes at its end.
  EXPECT_EQ(StateController::Current(), nullptr);
}

// The fade -----------------------------------------------------------------------------------

TEST_F(StateControllerTest, FadeCoversTransitionsAndUncovers) {
  Boot();
  auto* effect = FindObjectOfType<StateTransitionEffectController>();
  ASSERT_NE(effect, nullptr);
  // Lets the effect find its cover first, so the pointer read next is filled in.
  Frames(1);
  ScreenFade* cover = effect->fade.Get();
  ASSERT_NE(cover, nullptr) << "looked up before the first frame";

  effect->TransitionWithFade(State::GAMEPLAY);
  // 15 frames are 0.25 s, half of the 0.5 s it takes to cover the screen, hence an opacity of 0.5.
  // The state must not change while the old scene still shows through.
  Frames(15);
  EXPECT_NEAR(cover->Opacity(), 0.5f, 1e-3f);
  EXPECT_TRUE(changes.empty());
  // Frame 30 completes the cover, and the transition happens behind it at full opacity.
  Frames(15);
  EXPECT_THAT(changes, ElementsAre(State::GAMEPLAY)) << "covered after 0.5 s";
  EXPECT_EQ(cover->Opacity(), 1.0f);
  // Another 30 frames uncover the screen again. Input must be released by then, or the new state
  // could not be operated.
  Frames(30);
  EXPECT_EQ(cover->Opacity(), 0.0f);
  EXPECT_FALSE(cover->BlocksInput());
}

TEST_F(StateControllerTest, SecondStartPressDuringTheFadeStartsOneMatch) {
  Boot();
  auto* effect = FindObjectOfType<StateTransitionEffectController>();
  // The main panel's start button: a flag set by the first press ignores the others.
  bool transition = false;
  // Captures the flag by reference, so both presses share it.
  auto pressStart = [&] {
    if (transition) return;
    transition = true;
    effect->TransitionWithFade(State::GAMEPLAY);
  };
  pressStart();
  Frames(10);
  pressStart();
  // With the 10 frames before, this makes 70, more than the 60 of a full fade out and in. A second
  // fade started at frame 10 would also have reached its covered point by now.
  Frames(60);
  EXPECT_THAT(changes, ElementsAre(State::GAMEPLAY));
  EXPECT_THAT(Alive(), ElementsAre("common", "gameplay"));

  // Without the flag, a second request replaces the running fade: still one transition.
  effect->TransitionWithFade(State::MAIN_MENU);
  Frames(10);
  // Arrives while the screen is only partly covered. The 60 frames that follow are enough for a
  // complete new fade.
  effect->TransitionWithFade(State::MAIN_MENU);
  Frames(60);
  EXPECT_THAT(changes, ElementsAre(State::GAMEPLAY, State::MAIN_MENU));
}

// The cores ----------------------------------------------------------------------------------

class CameraBehaviour : public Component {
 public:
  // The kind tells which core's subscriber added the component to the shared camera.
  explicit CameraBehaviour(std::string kind) : kind(std::move(kind)) {}
  std::string kind;
};

TEST_F(StateControllerTest, CoresSetUpCameraLightAndBackdropAndTakeThemBack) {
  std::vector<std::string> calls;
  CompositeSubscription links;
  // Both subscriptions are made before the boot, because the menu core already enters during it.
  MainMenuCore::Entered().Subscribe([&](const CoreEntered<MainMenuCore>& e) {
    calls.push_back("menu core on " + e.camera->Name());
    // Adopting ties the new component to the core. The camera outlives both cores, so without this
    // the component would stay on it after the state has changed.
    e.core->Adopt(*e.camera->AddComponent<CameraBehaviour>("menu"));
  }).AddTo(links);
  GamePlayCore::Entered().Subscribe([&](const CoreEntered<GamePlayCore>& e) {
    calls.push_back("gameplay core on " + e.camera->Name());
    e.core->Adopt(*e.camera->AddComponent<CameraBehaviour>("gameplay"));
  }).AddTo(links);
  // Registered before the boot, as the menu core looks for its backdrop when it enters.
  Resources::AddTemplate(MainMenuCore::k_BACKDROP_PATH, [](GameObject& root) { root.SetTag("Backdrop"); });

  Boot();
  GameObject* camera = FindWithTag("MainCamera");
  Light* light = FindWithTag("Light")->GetComponent<Light>();
  EXPECT_EQ(camera->GetComponent<CameraBehaviour>()->kind, "menu");
  EXPECT_NE(FindWithTag("Backdrop"), nullptr);
  EXPECT_EQ(light->m_shadows, LightShadows::None);

  StateController::TransitionTo(State::GAMEPLAY);
  // One frame lets the menu group, its adopted component and the backdrop actually go before they
  // are counted.
  Frames(1);
  std::vector<CameraBehaviour*> behaviours;
  camera->GetComponents(behaviours);
  // Exactly one shows that the menu's component was taken off again and that gameplay added just
  // its own.
  ASSERT_EQ(behaviours.size(), 1u);
  EXPECT_EQ(behaviours[0]->kind, "gameplay");
  EXPECT_EQ(FindWithTag("Backdrop"), nullptr);
  EXPECT_EQ(light->m_shadows, LightShadows::Soft);
  EXPECT_THAT(calls, ElementsAre("menu core on Main Camera", "gameplay core on Main Camera"));

  // Going back checks the opposite direction: the gameplay component has to leave the camera and a
  // fresh menu one has to appear.
  StateController::TransitionTo(State::MAIN_MENU);
  Frames(1);
  behaviours.clear();
  camera->GetComponents(behaviours);
  ASSERT_EQ(behaviours.size(), 1u);
  EXPECT_EQ(behaviours[0]->kind, "menu");
  // Templates are registered outside the engine and would outlive this test. The next test expects
  // the backdrop to be absent.
  Resources::Remove(MainMenuCore::k_BACKDROP_PATH);
}

TEST_F(StateControllerTest, CoresWithoutSubscribersOnlyMissTheBackdrop) {
  LogCapture capture;
  Boot();
  StateController::TransitionTo(State::GAMEPLAY);
  Frames(2);
  // The single error is the missing backdrop of the menu. Entering gameplay and running on without
  // subscribers adds none.
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "GameField/Home_BG/Home_BG_01 not found"));
}

}  // namespace
}  // namespace gf
