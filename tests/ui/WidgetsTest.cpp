// The common widgets driven through the interface as a player would (UiDriver on the headless
// backend): popups and their click guard, the dialog, the snapping carousel and its focus.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/EngineTestUtil.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/ResourceFiles.h"
#include "engine/ui/testing/UiDriver.h"
#include "services/SoundController.h"
#include "storage/DataFolder.h"
#include "storage/UserDataManager.h"
#include "ui/widgets/ClosePanelUIController.h"
#include "ui/widgets/CommonButtonUIController.h"
#include "ui/widgets/CommonDialogPopupUIController.h"
#include "ui/widgets/IdleScaleAnimationController.h"
#include "ui/widgets/PanelRootUIController.h"
#include "ui/widgets/PopupUIController.h"
#include "ui/widgets/RadialProgressBarController.h"
#include "ui/widgets/ScaleUIController.h"
#include "ui/widgets/ScrollViewSnapController.h"
#include "ui/widgets/ScrollingLoopController.h"
#include "StorageTestUtil.h"

namespace gf::test {
namespace {

class WidgetsTest : public CanvasTest {
 protected:
  // The text is a child that fills the object, so a button's caption is found through the button's
  // own path.
  Text* Label(GameObject* o) { return Node("Label", RectLayout::Fill(), &o->GetTransform(), false)->AddComponent<Text>(); }
};

// The YES/NO dialog over a button of the screen beneath.
class DialogTest : public WidgetsTest {
 protected:
  // Builds the button beneath first and the dialog's full-size root after it, so the root lies on
  // top and takes the clicks while it is shown.
  void SetUp() override {
    WidgetsTest::SetUp();
    Button* beneath = Node("Beneath", RectLayout::At({0, 0}, {540, 1700}, {300, 100}))->AddComponent<Button>();
    subs.push_back(beneath->OnClick().Subscribe([this](const Unit&) { log.push_back("beneath"); }));
    // The fields are assigned after AddComponent, so the components' own set-up has to wait until
    // the scope ends and the wiring is complete.
    BuildScope build;
    GameObject* root = Node("DialogRoot", RectLayout::Fill());
    PanelRootUIController* panel = root->AddComponent<PanelRootUIController>();
    // The backdrop button sits on the root itself, so a click outside the window and its buttons
    // lands on it.
    panel->m_backdrop = root->AddComponent<Button>();
    GameObject* window = Node("Dialog", RectLayout::At({0.5f, 0.5f}, {0, 0}, {900, 600}), &root->GetTransform());
    GameObject* ok = Node("Ok", RectLayout::At({0.5f, 0}, {-200, 100}, {300, 120}), &window->GetTransform());
    GameObject* cancel = Node("Cancel", RectLayout::At({0.5f, 0}, {200, 100}, {300, 120}), &window->GetTransform());
    dialog = window->AddComponent<CommonDialogPopupUIController>();
    dialog->m_panelRoot = panel;
    dialog->m_okButton = ok->AddComponent<Button>();
    dialog->m_cancelButton = cancel->AddComponent<Button>();
    dialog->m_okButtonText = Label(ok);
    dialog->m_cancelButtonText = Label(cancel);
    dialog->m_titleText = Label(window);
    dialog->m_messageText = Label(window);
    this->panel = panel;
  }
  // The OK action logs a different word if the panel is still shown when it runs, so the log tells
  // not only that it ran but that the dialog had been hidden first.
  void OpenYesNo() {
    dialog->Open("RANK RESET", "message", nullptr, [this] { log.push_back(panel->IsShown() ? "ok-while-open" : "ok"); },
                 [this] { log.push_back("cancel"); }, CommonDialogPopupUIController::ButtonType::YES_NO);
  }
  CommonDialogPopupUIController* dialog = nullptr;
  PanelRootUIController* panel = nullptr;
  // Each handler appends its word here, so one comparison checks which handlers ran, how often and
  // in what order.
  std::vector<std::string> log;
  std::vector<Subscription> subs;
};

TEST_F(DialogTest, ClosingWhileItOpensDoesNothingAndItBlocksTheScreenBeneath) {
  ui->Frames(1);
  EXPECT_EQ(CommonDialogPopupUIController::Current(), dialog);
  EXPECT_FALSE(panel->IsShown()) << "set-up hides it";
  OpenYesNo();
  // Two frames in, the opening animation is still running, which is the state in which the next
  // two clicks must be dropped.
  ui->Frames(2);
  ASSERT_TRUE(dialog->IsAnimating());
  ui->Click("Dialog/Cancel");
  ui->Click("DialogRoot");  // the backdrop closes too, but not while opening
  // Half a second at 60 frames a second, long enough for the opening to finish. Had either click
  // counted, the panel would be hidden or "cancel" logged by now.
  ui->Frames(30);
  EXPECT_TRUE(panel->IsShown());
  EXPECT_TRUE(log.empty());
  // The captions are full-width letters, so plain ASCII "YES" or "NO" would not match.
  EXPECT_EQ(ui->TextOf("Dialog/Ok"), "ＹＥＳ");
  EXPECT_EQ(ui->TextOf("Dialog/Cancel"), "ＮＯ");
  EXPECT_EQ(dialog->GetTransform().LocalScale(), glm::vec3(1.0f));
  ui->ClickAt({540, 1700});  // the backdrop covers the button beneath: it closes the dialog
  ui->Frames(20);
  EXPECT_FALSE(panel->IsShown());
  EXPECT_EQ(log, std::vector<std::string>{}) << "the backdrop runs neither action";
  // Closing leaves the window at its shrunken scale, 0.1 wide and 0.5 high, until the next opening
  // grows it again.
  const glm::vec3 shrunk = dialog->GetTransform().LocalScale();
  EXPECT_NEAR(shrunk.x, 0.1f, 1e-5f);
  EXPECT_NEAR(shrunk.y, 0.5f, 1e-5f);
  // The same point as before now reaches the button beneath, because the hidden panel no longer
  // covers it.
  ui->ClickAt({540, 1700});
  EXPECT_EQ(log, std::vector<std::string>{"beneath"});
}

TEST_F(DialogTest, OkRunsOnceAfterClosingAndASecondOkCallsNothing) {
  ui->Frames(1);
  OpenYesNo();
  ui->Frames(30);
  ui->Click("Ok");
  ui->Click("Ok");  // still closing: dropped
  ui->Frames(20);
  EXPECT_EQ(log, std::vector<std::string>{"ok"}) << "after the dialog was hidden";
  // Opening without arguments must also drop what the previous opening set: the captions go back
  // to the defaults, and the OK click below adds no second "ok" to the log.
  dialog->Open();  // a fresh open without actions
  ui->Frames(30);
  EXPECT_EQ(ui->TextOf("Ok"), "ＯＫ");
  EXPECT_EQ(ui->TextOf("Cancel"), "ＣＡＮＣＥＬ");
  ui->Click("Ok");
  ui->Frames(20);
  EXPECT_FALSE(panel->IsShown());
  EXPECT_EQ(log, std::vector<std::string>{"ok"});
}

// The same Close call takes two paths: with a popup inside, the panel stays active until the popup
// has shrunk; without one it is deactivated within the call.
TEST_F(WidgetsTest, AClosePanelWaitsForItsPopupOrHidesAtOnce) {
  GameObject* withPopup = Node("Settings", RectLayout::Fill());
  GameObject* popupWindow = Node("Window", RectLayout::At({0.5f, 0.5f}, {0, 0}, {500, 500}), &withPopup->GetTransform());
  PopupUIController* popup = popupWindow->AddComponent<PopupUIController>();
  ClosePanelUIController* closer = withPopup->AddComponent<ClosePanelUIController>();
  GameObject* bare = Node("Bare", RectLayout::Fill());
  ClosePanelUIController* bareCloser = bare->AddComponent<ClosePanelUIController>();
  // Gives the popup time to grow to full scale, so that Close starts from a settled window.
  ui->Frames(25);
  EXPECT_EQ(closer->Popup(), popup);
  EXPECT_EQ(popupWindow->GetTransform().LocalScale(), glm::vec3(1.0f)) << "grown in when shown";
  closer->Close(withPopup);
  bareCloser->Close(bare);
  // No frame runs between the call and this check, so the bare panel must be hidden by Close
  // itself.
  EXPECT_FALSE(bare->ActiveSelf());
  // The panel is still active after 6 frames and gone after 16, so the closing animation has to
  // end between the two; a change to its length may need these numbers changed.
  ui->Frames(6);
  EXPECT_TRUE(withPopup->ActiveSelf());
  ui->Frames(10);
  EXPECT_FALSE(withPopup->ActiveSelf());
  withPopup->SetActive(true);
  // The small starting scale is set on activation itself, before any frame, so the window is not
  // seen at full size first.
  EXPECT_EQ(popupWindow->GetTransform().LocalScale(), PopupUIController::s_firstScale) << "grows in again";
}

// A carousel 1000 wide showing two 500-wide cells of eight, starting at cell 0.
class CarouselTest : public WidgetsTest {
 protected:
  // Eight cells of 500 in a view of 1000 leave two visible at a time, so the last cell that can
  // stand at the left edge is 8 - 2 = 6.
  void SetUp() override {
    WidgetsTest::SetUp();
    BuildScope build;
    GameObject* view = Node("Carousel", RectLayout::At({0, 0}, {540, 960}, {1000, 400}));
    view->AddComponent<Mask>();
    view->AddComponent<CanvasGroup>();
    // Anchored and pivoted at the left edge, so an x of 0 shows cell 0 and each further cell moves
    // the content by -500.
    GameObject* content = Node("Content", RectLayout::At({0, 0.5f}, {0, 0}, {0, 400}, {0, 0.5f}), &view->GetTransform(), false);
    GridLayoutGroup* grid = content->AddComponent<GridLayoutGroup>();
    grid->m_cellSize = {500, 400};
    grid->m_constraint = GridLayoutGroup::Constraint::FixedRowCount;
    for (int i = 0; i < 8; ++i) Node("Cell" + std::to_string(i), RectLayout::Fill(), &content->GetTransform());
    ScrollRect* scroll = view->AddComponent<ScrollRect>();
    scroll->m_content = content->GetComponent<RectTransform>();
    snap = view->AddComponent<ScrollViewSnapController>();
    // Records each reported index, not only those after a drag: jumps report too, and so does the
    // set-up, which is why the drag test looks only at the last entry.
    subs.push_back(snap->onRelease().Subscribe([this](const int& i) { released.push_back(i); }));
    this->content = content->GetComponent<RectTransform>();
  }
  // A third of a second, enough for a snap movement to come to rest; position and index are
  // checked after it.
  void Settle() { ui->Frames(20); }
  float ContentX() const { return content->m_layout.anchoredPosition.x; }

  ScrollViewSnapController* snap = nullptr;
  RectTransform* content = nullptr;
  std::vector<int> released;
  std::vector<Subscription> subs;
};

struct DragCase {
  const char* name;
  float cells;  // leftwards, in cells of 500 px
  // The number of frames the drag is spread over: the same distance in fewer frames is a faster
  // drag.
  int frames;
  int expected;
  bool touch = false;  // by finger instead of the mouse
};

class CarouselDragTest : public CarouselTest, public testing::WithParamInterface<DragCase> {};

// A slow drag earns its whole cells, plus one more if the rest passes a limit that lies between 4
// and 6 percent of a cell: 2.04 gives 2 and 2.06 gives 3. A flick earns a cell below that limit,
// by its speed.
TEST_P(CarouselDragTest, AReleaseSnapsToTheCellTheDragEarned) {
  const DragCase c = GetParam();
  ui->UseTouch(c.touch);
  ui->Frames(1);
  ASSERT_EQ(snap->MaxIndex(), 6);
  // Starts near the right edge of the view, which spans x from 40 to 1040, to leave room to the
  // left: the longest drag, 2.06 cells or 1030 pixels, ends at x = 0.
  ui->DragAt({1030, 960}, {-c.cells * 500.0f, 0}, c.frames);
  Settle();
  // Without wrap-around the cell's place in the row and the item's number are the same, so both
  // must equal the expected index.
  EXPECT_EQ(snap->CellIndex(), c.expected);
  EXPECT_EQ(snap->CurrentIndex(), c.expected);
  EXPECT_FLOAT_EQ(ContentX(), -500.0f * c.expected);
  EXPECT_EQ(released.back(), c.expected);
  EXPECT_FALSE(snap->IsLerping());
}

// The flicks cover 0.04 x 500 = 20 pixels in one frame. The 2.04 row moves about 10 pixels a frame
// and must not count as a flick, or it would reach cell 3.
INSTANTIATE_TEST_SUITE_P(Table, CarouselDragTest,
                         testing::Values(DragCase{"SlowThreePercentSpringsBack", 0.03f, 15, 0},
                                         DragCase{"SixPercentMovesOne", 0.06f, 30, 1},
                                         DragCase{"AFlickMovesOne", 0.04f, 1, 1},
                                         DragCase{"AFingerFlickMovesOne", 0.04f, 1, 1, true},
                                         DragCase{"TwoPointZeroSixCellsMoveThree", 2.06f, 100, 3},
                                         DragCase{"TwoPointZeroFourCellsMoveTwo", 2.04f, 100, 2}),
                         [](const testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(CarouselTest, FocusIsOneForTheCentredCellAndZeroOneCellAwayAsDepth) {
  ui->Frames(1);
  snap->MoveToIndex(2);
  const glm::vec2 p = content->m_layout.anchoredPosition;
  EXPECT_FLOAT_EQ(snap->GetHorizontalSnapValue(p, 2), 1.0f);
  EXPECT_FLOAT_EQ(snap->GetHorizontalSnapValue(p, 3), 0.0f);
  EXPECT_FLOAT_EQ(snap->GetHorizontalSnapValue(p, 1), 0.0f);
  // Moving the content half a cell further left, 250 of 500, brings cell 3 halfway to the focused
  // place, hence 0.5.
  EXPECT_FLOAT_EQ(snap->GetHorizontalSnapValue(p + glm::vec2(-250, 0), 3), 0.5f);
  ScaleUIController* focus = content->GetTransform().GetChild(3)->GetGameObject().AddComponent<ScaleUIController>();
  // The scale is turned into distance along z: 0.7 puts the cell 600 deep, and 1.0 brings it back
  // to the front.
  focus->SetLocalScale(0.7f);
  ui->Frames(1);
  EXPECT_NEAR(focus->GetTransform().LocalPosition().z, 600.0f, 1e-3f);
  EXPECT_NEAR(focus->GetGameObject().GetComponent<RectTransform>()->Depth(), 600.0f, 1e-3f);
  focus->SetLocalScale(1.0f);
  EXPECT_EQ(focus->GetTransform().LocalPosition(), glm::vec3(0.0f));
}

// The two calls treat a bad index differently: MoveToIndex stays where it is and reports the
// current cell again, while SnapToIndex goes to the nearest valid one.
TEST_F(CarouselTest, AJumpOutOfRangeKeepsTheCellAndReportsIt) {
  ui->Frames(1);
  snap->MoveToIndex(4);
  snap->MoveToIndex(7);  // past the last start (6)
  snap->MoveToIndex(-1);
  EXPECT_EQ(released, (std::vector<int>{0, 4, 4, 4})) << "set-up jumps to the starting cell first";
  // Cell 4 at 500 a cell: neither refused jump has moved the content.
  EXPECT_FLOAT_EQ(ContentX(), -2000.0f);
  snap->SnapToIndex(99);  // no wrap-around: clamped
  Settle();
  EXPECT_EQ(snap->CellIndex(), 6);
}

TEST_F(CarouselTest, WithScrollingOffADragMovesNothing) {
  ui->Frames(1);
  snap->IsEnabledScroll.SetValue(false);
  ui->DragAt({1030, 960}, {-600, 0}, 20);
  Settle();
  EXPECT_FLOAT_EQ(ContentX(), 0.0f);
  // Repeating the same drag with scrolling on shows that the switch held the row still, and not a
  // drag too weak to move it.
  snap->IsEnabledScroll.SetValue(true);
  ui->DragAt({1030, 960}, {-600, 0}, 20);  // 1.2 cells: one and the 20 % beyond it
  Settle();
  EXPECT_EQ(snap->CellIndex(), 2);
}

// CurrentIndex names the item and CellIndex its place in the row. Going back from the first item
// makes item 7 current; the row is then rotated so that Cell7 is the first child, and the content
// rests at x = 0 again.
TEST_F(CarouselTest, WithWrapAroundTheRowRotatesAfterTheMovement) {
  snap->m_wrapAround = true;
  ui->Frames(1);
  std::vector<glm::vec2> positions;
  subs.push_back(snap->OnChangedScrollPosition().Subscribe([&](const glm::vec2& p) { positions.push_back(p); }));
  snap->SnapToPrev();
  // Three frames are fewer than the movement needs, so the lerp and the input block can be seen
  // while they last; Settle then lets it finish.
  ui->Frames(3);
  EXPECT_TRUE(snap->IsLerping());
  EXPECT_FALSE(snap->GetGameObject().GetComponent<CanvasGroup>()->m_blocksRaycasts) << "no input while moving";
  Settle();
  EXPECT_EQ(snap->CurrentIndex(), 7) << "one before the first is the last";
  EXPECT_EQ(snap->CellIndex(), 0);
  EXPECT_EQ(content->GetTransform().GetChild(0)->GetGameObject().Name(), "Cell7");
  EXPECT_FLOAT_EQ(ContentX(), 0.0f);
  EXPECT_GE(positions.size(), 5u) << "the position is published every frame it moves";
  EXPECT_TRUE(snap->GetGameObject().GetComponent<CanvasGroup>()->m_blocksRaycasts);
}

TEST_F(WidgetsTest, TheRadialBarHidesAtZeroAndFillsOtherwise) {
  GameObject* gauge = Node("Gauge", RectLayout::At({0, 0}, {200, 200}, {120, 120}));
  GameObject* ring = Node("Ring", RectLayout::Fill(), &gauge->GetTransform());
  Image* image = ring->GetComponent<Image>();
  // The fill amount only affects an image of the filled type.
  image->m_type = ImageType::Filled;
  RadialProgressBarController* bar = nullptr;
  {
    // The ring is hidden as soon as this scope ends, without a frame, so the bar's set-up must run
    // after m_imageObject is assigned and not inside AddComponent.
    BuildScope build;
    bar = gauge->AddComponent<RadialProgressBarController>();
    bar->m_targetImage = image;
    bar->m_imageObject = ring;
  }
  EXPECT_FALSE(ring->ActiveSelf());
  bar->SetProgress(0.5f);
  EXPECT_TRUE(ring->ActiveSelf());
  EXPECT_FLOAT_EQ(image->m_fillAmount, 0.5f);
  // Zero switches the whole ring object off instead of leaving an active image with nothing
  // filled.
  bar->SetProgress(0.0f);
  EXPECT_FALSE(ring->ActiveSelf());
  EXPECT_FALSE(ui->IsShown("Gauge/Ring"));
}

TEST_F(WidgetsTest, TheIdlePulseBeatsTwiceEveryThreeSecondsAndTheDriftWraps) {
  Button* button = Node("Start", RectLayout::At({0, 0}, {540, 300}, {300, 100}))->AddComponent<Button>();
  button->GetGameObject().AddComponent<IdleScaleAnimationController>();
  GameObject* cloud = Node("Cloud", RectLayout::At({0, 0}, {0, 1500}, {100, 50}));
  ScrollingLoopController* drift = cloud->AddComponent<ScrollingLoopController>();
  // The drift runs between -100 and 100, a span of 200, and the cloud starts in the middle at 0.
  drift->m_minX = -100;
  drift->m_maxX = 100;
  drift->m_speedX = 120;
  float biggest = 1.0f;
  // 210 frames are 3.5 s, which takes in the start of the first pulse at about 3 s. The scale is
  // sampled every frame because the peak is brief.
  for (int i = 0; i < 60 * 3 + 30; ++i) {
    ui->Frames(1);
    biggest = std::max(biggest, button->GetTransform().LocalScale().x);
    // Up to 170 frames, about 2.8 s, the button must keep its exact size; the gap before 3 s
    // leaves room for the pulse to start a little early.
    if (i < 170) {
      EXPECT_EQ(button->GetTransform().LocalScale().x, 1.0f) << "frame " << i;
    }
  }
  EXPECT_GT(biggest, 1.05f);
  // Brings the total to 240 frames or 4 s, past the end of the pulse at about 3.8 s.
  ui->Frames(30);
  EXPECT_EQ(button->GetTransform().LocalScale(), glm::vec3(1.0f)) << "the double pulse lasts 0.8 s";
  // 4 s at 120 per second from 0: 480 units in a span of 200 wraps to 80.
  EXPECT_NEAR(cloud->GetTransform().LocalPosition().x, 80.0f, 3.0f);
}

TEST_F(WidgetsTest, TheButtonDecoratorGreysEveryGroupAndRestoresItsOwnColours) {
  GameObject* b = Node("Button", RectLayout::At({0, 0}, {540, 300}, {300, 100}));
  b->AddComponent<Button>();
  Image* surface = b->GetComponent<Image>();
  // Surface and shadow get different colours, so the restore below would fail if one group's
  // colour were used for the other.
  surface->m_color = Color(0.2f, 0.6f, 1.0f, 1.0f);
  Image* shadow = Node("Shadow", RectLayout::Fill(), &b->GetTransform())->GetComponent<Image>();
  shadow->m_color = Color(0.1f, 0.3f, 0.5f, 1.0f);
  Text* text = Label(b);
  CommonButtonUIController* deco = nullptr;
  {
    BuildScope build;
    deco = b->AddComponent<CommonButtonUIController>();
    deco->m_surfaces = {surface};
    deco->m_shadows = {shadow};
    deco->m_surfaceTexts = {text};
  }
  // Each group has a grey of its own, whatever its colour was: 0.3 for surfaces, 0.2 for shadows
  // and 0.6 for texts.
  deco->SetDisableColor();
  EXPECT_EQ(surface->m_color, Color(0.3f, 0.3f, 0.3f, 1.0f));
  EXPECT_EQ(shadow->m_color, Color(0.2f, 0.2f, 0.2f, 1.0f));
  EXPECT_EQ(text->m_color, Color(0.6f, 0.6f, 0.6f, 1.0f));
  deco->SetNormalColor();
  EXPECT_EQ(surface->m_color, Color(0.2f, 0.6f, 1.0f, 1.0f));
  EXPECT_EQ(shadow->m_color, Color(0.1f, 0.3f, 0.5f, 1.0f));
  EXPECT_EQ(text->m_color, Color::White());
  EXPECT_TRUE(ui->Click("Button")) << "a click with no sound service is harmless";
}

// The click sound through the sound service, with the committed sounds, a silent device and a
// fresh profile of its own.
TEST_F(WidgetsTest, EveryClickOfADecoratedButtonPlaysTheClickSound) {
  ResourceFiles::AddRootsFromEnvironment();
  // Installed before the sound controller is created, so that its sources never meet a real
  // output.
  AudioDevice::Install(std::make_unique<SilentAudioDevice>());
  // Lives to the end of the test, so the controller works on this profile throughout.
  TempDataFolder folder;
  SoundController* sound = GameObject::Create("Sound")->AddComponent<SoundController>();
  GameObject* b = Node("Button", RectLayout::At({0, 0}, {540, 300}, {300, 100}));
  b->AddComponent<Button>();
  // No surfaces, shadows or texts are assigned: the click sound does not depend on them.
  b->AddComponent<CommonButtonUIController>();
  ui->Frames(1);
  ui->Click("Button");
  // Counts the sources playing this clip, so a click that sounded twice would fail as surely as a
  // silent one. A source may have no clip, which is why Clip() is tested before its name is read.
  int playing = 0;
  for (AudioSource* s : sound->Sources())
    if (s->IsPlaying() && s->Clip() && s->Clip()->Name() == "Audio/SoundEffects/switch_01") ++playing;
  EXPECT_EQ(playing, 1);
  // The controller goes first, and a frame runs to complete its removal, before the device it
  // plays through is taken away.
  Destroy(sound->GetGameObject().GetComponent<SoundController>());
  ui->Frames(1);
  AudioDevice::Install(nullptr);
}

}  // namespace
}  // namespace gf::test
