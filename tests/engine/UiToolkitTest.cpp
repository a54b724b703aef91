// The interface's controls driven as a player would: presses, drags and typing through Input on
// the headless backend (UiDriver), frames stepped by the engine.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "EngineTestUtil.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/frame/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/PlatformTestUtil.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/testing/UiDriver.h"

namespace gf::test {
namespace {

// A 1080 x 1920 screen and canvas: one canvas unit is one pixel.
class UiToolkitTest : public CanvasTest {
 protected:
  // Counts from the parent's origin corner to the middle of the element, not to its own corner:
  // At({540, 960}, {400, 200}) covers x 340 to 740 and y 860 to 1060. The tests pick their press
  // points by this arithmetic.
  static RectLayout At(glm::vec2 centre, glm::vec2 size) { return RectLayout::At({0, 0}, centre, size); }
};

// The first click turns the toggle on, the second is refused while it is not interactable, the
// third turns it off. The list of heard values proves the refusal: a flip in the middle would have
// added a third entry.
TEST_F(UiToolkitTest, AToggleFlipsOnEachClickAndShowsItsMarkOnlyWhenOn) {
  GameObject* box = Node("Sound", At({200, 200}, {120, 120}));
  GameObject* mark = Node("Check", RectLayout::Fill(), &box->GetTransform());
  mark->GetComponent<Image>()->m_raycastTarget = false;
  Toggle* toggle = box->AddComponent<Toggle>();
  toggle->m_graphic = mark->GetComponent<Image>();
  std::vector<bool> heard;
  Subscription sub = toggle->OnValueChanged().Subscribe([&](const bool& on) { heard.push_back(on); });
  ui->Frames(1);
  EXPECT_FALSE(mark->GetComponent<Image>()->Enabled());
  ASSERT_TRUE(ui->Click("Canvas/Sound"));
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_TRUE(mark->GetComponent<Image>()->Enabled());
  toggle->m_interactable = false;
  ui->Click("Sound");
  toggle->m_interactable = true;
  ui->Click("Sound");
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

// The bar spans x 140 to 940, so a press at x maps to (x - 140) / 800 of the range 0 to 10. The
// press at 340 gives 200 / 800, hence 2.5; the drag ends at 740, giving 600 / 800, hence 7.5 and a
// fill 600 wide.
TEST_F(UiToolkitTest, ASliderTakesTheValueUnderThePressAndFollowsADrag) {
  GameObject* bar = Node("Volume", At({540, 400}, {800, 60}));
  GameObject* fill = Node("Fill", RectLayout::Fill(), &bar->GetTransform(), false);
  Slider* slider = bar->AddComponent<Slider>();
  slider->m_maxValue = 10.0f;
  slider->m_fillRect = fill->GetComponent<RectTransform>();
  ui->Frames(1);
  ui->ClickAt({140 + 200, 400});  // a quarter of the way
  EXPECT_NEAR(slider->Value(), 2.5f, 0.01f);
  ui->DragAt({340, 400}, {400, 0}, 8);  // to three quarters
  EXPECT_NEAR(slider->Value(), 7.5f, 0.01f);
  EXPECT_NEAR(fill->GetComponent<RectTransform>()->ScreenRect().size.x, 600.0f, 1.0f);
  ui->DragAt({740, 400}, {900, 0}, 4);  // past the end
  EXPECT_EQ(slider->Value(), 10.0f);
}

TEST_F(UiToolkitTest, ATextFieldTakesTypingCaretKeysAndEndsTheEditOnEnterOrAPressElsewhere) {
  GameObject* field = Node("Name", At({540, 800}, {600, 100}));
  GameObject* label = Node("Text", RectLayout::Fill(), &field->GetTransform(), false);
  Text* text = label->AddComponent<Text>();
  text->m_alignment = TextAnchor::MiddleLeft;
  InputField* input = field->AddComponent<InputField>();
  input->m_textComponent = text;
  input->m_characterLimit = 8;
  input->SetText("Player");
  Node("Elsewhere", At({540, 200}, {200, 100}));
  std::vector<std::string> ended;
  Subscription sub = input->OnEndEdit().Subscribe([&](const std::string& s) { ended.push_back(s); });
  ui->Frames(1);

  ASSERT_TRUE(ui->Click("Name"));
  EXPECT_TRUE(input->IsFocused());
  ui->Type("Mika");  // the whole old text was selected: typing replaces it
  EXPECT_EQ(input->GetText(), "Mika");
  // "Mika" loses its a, and Left puts the caret between i and k, at 2. The kana go in there and
  // leave the caret at 4, where the selection below starts.
  ui->Key(Key::Backspace);
  ui->Key(Key::Left);
  ui->Type("ちゃ");
  EXPECT_EQ(input->GetText(), "Miちゃk");
  // Shift is sent to Input directly because it has to stay down while Home is pressed; Home then
  // moves the caret to 0 and leaves the anchor at 4. Both count characters, not bytes: "Miちゃ" is
  // four characters but eight bytes in UTF-8.
  Input::OnKey(Key::LeftShift, true);
  ui->Key(Key::Home);
  Input::OnKey(Key::LeftShift, false);
  ui->Frames(1);
  EXPECT_EQ(input->SelectionAnchor(), 4);
  EXPECT_EQ(input->CaretPosition(), 0);
  ui->Key(Key::Delete);
  EXPECT_EQ(input->GetText(), "k");
  // The k already uses one of the eight places, so seven digits go in before it, the last two are
  // dropped, and the k behind the caret stays.
  ui->Type("123456789");  // cut at the limit of 8
  EXPECT_EQ(input->GetText(), "1234567k");
  EXPECT_TRUE(ended.empty());
  EXPECT_EQ(text->m_text, input->GetText());
  ui->Key(Key::Enter);
  EXPECT_FALSE(input->IsFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"1234567k"}));

  ui->Click("Name");
  ui->Type("Ren");
  ui->Click("Elsewhere");
  EXPECT_EQ(ended.back(), "Ren");
  ui->Type("x");  // nobody holds the keyboard
  EXPECT_EQ(input->GetText(), "Ren");
}

// The phone's keyboard hands back the whole text, so each KeyboardEdit replaces what the field
// holds instead of inserting at the caret. The field still applies its own rules to what comes
// back: control characters are dropped and the limit of 5 cuts the rest.
TEST_F(UiToolkitTest, APhonesKeyboardShowsWithTheFieldAndHandsBackItsWholeText) {
  test::ScopedTempPlatform platform;
  GameObject* field = Node("Name", At({540, 800}, {600, 100}));
  InputField* input = field->AddComponent<InputField>();
  input->m_characterLimit = 5;
  input->SetText("Player");  // cut to "Playe"
  Node("Elsewhere", At({540, 200}, {200, 100}));
  std::vector<std::string> ended;
  Subscription sub = input->OnEndEdit().Subscribe([&](const std::string& s) { ended.push_back(s); });
  ui->Frames(1);
  EXPECT_FALSE(platform.Get().ShownKeyboard());

  ASSERT_TRUE(ui->Click("Name"));
  ASSERT_TRUE(platform.Get().ShownKeyboard());
  EXPECT_EQ(platform.Get().ShownKeyboard()->text, "Playe");
  EXPECT_EQ(platform.Get().ShownKeyboard()->limit, 5);
  ui->KeyboardEdit("Mi\tka");  // control characters go; the rest replaces the text
  EXPECT_EQ(input->GetText(), "Mika");
  EXPECT_EQ(input->CaretPosition(), 4);
  ui->KeyboardEdit("Mikaela");
  EXPECT_EQ(input->GetText(), "Mikae");
  ui->Key(Key::Enter);
  EXPECT_EQ(ended, (std::vector<std::string>{"Mikae"}));
  EXPECT_FALSE(platform.Get().ShownKeyboard()) << "the edit's end puts the keyboard away";

  ui->Click("Name");
  ui->Click("Elsewhere");
  EXPECT_FALSE(platform.Get().ShownKeyboard());
  ui->KeyboardEdit("late");  // no field is edited any more
  EXPECT_EQ(input->GetText(), "Mikae");
}

// Typed and keyboard-edited text alike lose control characters and the invisible marks that
// reorder text, so a name field never holds them.
TEST_F(UiToolkitTest, ATextFieldDropsControlCharactersAndDirectionMarks) {
  test::ScopedTempPlatform platform;
  GameObject* field = Node("Name", At({540, 800}, {600, 100}));
  InputField* input = field->AddComponent<InputField>();
  ui->Frames(1);
  // The text is a std::string built with its length, since one case holds a zero byte at which a
  // plain C string would end. Some literals are split after a hex escape because the next
  // character, such as the e of "evil" after \xAE, would otherwise be read as part of the escape.
  const struct {
    std::string text;
    std::string kept;
  } cases[] = {
      {std::string("A\0B", 3), "AB"},
      {"Bell\a!", "Bell!"},
      {"\xE2\x80\xAE" "evil", "evil"},              // U+202E
      {"\xE2\x81\xA7" "r" "\xE2\x81\xA9", "r"},  // U+2067 … U+2069
      {"c\xC2\x9B" "1", "c1"},                       // U+009B (C1 control sequence introducer)
      {"\xE2\x80\x8E" "\xD8\x9C" "m", "m"},       // U+200E, U+061C
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kept);
    ASSERT_TRUE(ui->Click("Name"));
    ui->KeyboardEdit(c.text);
    EXPECT_EQ(input->GetText(), c.kept);
    // Empties the field while the edit goes on, so the next check sees the typed characters alone
    // and not what the keyboard left.
    input->SetText("");
    ui->Type(c.text);
    EXPECT_EQ(input->GetText(), c.kept);
    ui->Key(Key::Enter);
    input->SetText("");
  }
}

// A horizontal scroll view 600 wide over ten 200-wide cells with a button in the first.
class ScrollViewTest : public UiToolkitTest {
 protected:
  // The view covers x 240 to 840 and y 810 to 1110. Content 2000 wide in a view 600 wide can move
  // by 1400, so its offset runs from 0 down to -1400. Cells of 190 with gaps of 10 start 200
  // apart.
  void SetUp() override {
    UiToolkitTest::SetUp();
    view = Node("List", At({540, 960}, {600, 300}));
    view->AddComponent<Mask>();
    // Anchor and pivot both sit at the middle of the left edge, so an anchored x of 0 puts the
    // content's start at the view's left edge, and the offset reads directly as the distance
    // scrolled.
    GameObject* content = Node("Content", RectLayout::At({0, 0.5f}, {0, 0}, {2000, 300}, {0, 0.5f}), &view->GetTransform(), false);
    GridLayoutGroup* grid = content->AddComponent<GridLayoutGroup>();
    grid->m_cellSize = {190, 300};
    grid->m_spacing = {10, 0};
    grid->m_constraint = GridLayoutGroup::Constraint::FixedRowCount;
    for (int i = 0; i < 10; ++i) Node(("Cell" + std::to_string(i)).c_str(), At({0, 0}, {10, 10}), &content->GetTransform());
    button = Node("Go", RectLayout::Fill(), content->GetTransform().GetChild(0))->AddComponent<Button>();
    subs.push_back(button->OnClick().Subscribe([this](const Unit&) { ++clicks; }));
    scroll = view->AddComponent<ScrollRect>();
    scroll->m_content = content->GetComponent<RectTransform>();
    // With one axis and no inertia, the offset after a drag is the pointer's travel alone and
    // nothing moves the content after the release, so the tests can compare exact values.
    scroll->m_vertical = false;
    scroll->m_inertia = false;
    subs.push_back(scroll->OnBeginDragEvent().Subscribe([this](const PointerEvent&) { events += "b"; }));
    subs.push_back(scroll->OnDragEvent().Subscribe([this](const PointerEvent&) { events += "d"; }));
    subs.push_back(scroll->OnEndDragEvent().Subscribe([this](const PointerEvent&) { events += "e"; }));
    ui->Frames(1);
  }
  float ContentX() { return scroll->m_content->m_layout.anchoredPosition.x; }

  GameObject* view = nullptr;
  ScrollRect* scroll = nullptr;
  Button* button = nullptr;
  int clicks = 0;
  std::string events;
  std::vector<Subscription> subs;
};

TEST_F(ScrollViewTest, CellsSitInOneRowAndAPressOutsideTheMaskMissesThem) {
  EXPECT_EQ(ui->ScreenRect("Content/Cell1").min, glm::vec2(240 + 200, 960 - 150));
  EXPECT_EQ(ui->ScreenRect("Content/Cell1").size, glm::vec2(190, 300));
  // Cell 4 lies right of the view: the mask keeps the pointer off it.
  EXPECT_EQ(UiSystem::Raycast(ui->ScreenRect("Cell4").Center(), ui->Screen()), nullptr);
  EXPECT_EQ(UiSystem::Raycast(ui->ScreenRect("Cell1").Center(), ui->Screen())->Name(), "Cell1");
}

TEST_F(ScrollViewTest, ADragScrollsWithTheFingerStopsAtTheEndAndCancelsTheClickBeneath) {
  const glm::vec2 go = ui->ScreenRect("Go").Center();
  ui->DragAt(go, {-300, 0}, 10);
  EXPECT_FLOAT_EQ(ContentX(), -300.0f);
  EXPECT_EQ(clicks, 0) << "a drag that began on the button is no click";
  EXPECT_EQ(events.front(), 'b');
  EXPECT_EQ(events.back(), 'e');
  EXPECT_NEAR(scroll->NormalizedPosition().x, 300.0f / 1400.0f, 1e-4f);
  // The first of these takes the offset from -300 to -1300, still in range; the second would reach
  // -2300 and is held at -1400.
  ui->DragAt(go, {-1000, 0}, 10);
  ui->DragAt(go, {-1000, 0}, 10);
  EXPECT_FLOAT_EQ(ContentX(), -1400.0f) << "clamped: the last cell ends at the view's edge";
  // Brings the button back into the view, without which the click below could not reach it.
  scroll->SetNormalizedPosition({0, 0});
  EXPECT_FLOAT_EQ(ContentX(), 0.0f);
  ui->Click("Go");
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, MasksPutTheirChildrenAndModelsInTheStencilAndKeepModelsFromTheCameras) {
  GameObject* model = GameObject::Create("Model", &button->GetTransform());
  model->AddComponent<MeshRenderer>(std::make_shared<Mesh>(Mesh::Box()), std::make_shared<Material>());
  model->AddComponent<ParticleSystem>();
  GameObject::Create("Camera")->AddComponent<Camera>();
  ui->Frames(1);
  RenderFrame frame;
  CollectRenderFrame(frame, ui->Screen());
  ASSERT_EQ(frame.cameras.size(), 1u);
  EXPECT_TRUE(frame.cameras[0].items.empty()) << "the model belongs to the interface";
  EXPECT_TRUE(frame.cameras[0].particles.empty()) << "its particles too";
  // Spells the stencil batches as words in their order, so one comparison checks order and
  // nesting: the mask is pushed, the model is drawn at reference 1, the mask is popped. Batches
  // that are none of these add nothing.
  std::string ops;
  for (const UiBatch& b : frame.ui.batches) {
    if (b.stencilOp == UiStencilOp::Push) ops += "push ";
    if (b.stencilOp == UiStencilOp::Pop) ops += "pop ";
    if (b.modelGroup >= 0) ops += "model@" + std::to_string(b.stencilRef) + " ";
  }
  EXPECT_EQ(ops, "push model@1 pop ");
  ASSERT_EQ(frame.ui.models.size(), 1u);
  ASSERT_EQ(frame.ui.models[0].items.size(), 1u);
  ASSERT_EQ(frame.ui.models[0].particles.size(), 1u);
  // Read the product from right to left: WorldToLocal takes a particle from the scene into the
  // model's own space, then the model's matrix takes it to the interface. With that matrix alone,
  // the model's place in the scene would count twice.
  EXPECT_EQ(frame.ui.models[0].particles[0].world, frame.ui.models[0].items[0].world * model->GetTransform().WorldToLocal())
      << "particles map from the scene's space to the interface's like the model";
  // Hung from the button's centre, in the screen's pixels of the overlay view.
  const glm::vec3 at(frame.ui.models[0].items[0].world[3]);
  EXPECT_NEAR(at.x, ui->ScreenRect("Go").Center().x, 0.01f);
  EXPECT_NEAR(at.y, ui->ScreenRect("Go").Center().y, 0.01f);
}

TEST_F(UiToolkitTest, ACameraCanvasShrinksWhatIsPushedBackTowardTheCentre) {
  GameObject* camObject = GameObject::Create("UICamera");
  camObject->SetTag("UICamera");
  Camera* camera = camObject->AddComponent<Camera>();
  camera->m_fieldOfView = 60.0f;
  // An empty culling mask and no clearing keep this camera from drawing scene objects or wiping
  // the picture; it is here to give the canvas its projection.
  camera->m_cullingMask = 0;
  camera->m_clearFlags = CameraClearFlags::Nothing;
  Canvas* c = canvas->GetComponent<Canvas>();
  c->m_renderMode = CanvasRenderMode::ScreenSpaceCamera;
  c->m_worldCamera = camera;
  GameObject* near = Node("Near", At({340, 960}, {200, 200}));
  GameObject* far = Node("Far", At({340, 960}, {200, 200}));
  far->GetTransform().SetLocalPosition({0, 0, 1000});
  ui->Frames(1);
  // A canvas 1920 high fills a 60 degree view at the distance 1920 / (2 tan 30°), about 1663. An
  // element 1000 further back is scaled by 1663 / 2663, about 0.62: its width of 200 becomes about
  // 125, and its centre, 200 left of the middle, moves to about 415.
  const float f = 1.0f / (1.0f + 1000.0f * 2.0f * std::tan(glm::radians(30.0f)) / 1920.0f);
  EXPECT_EQ(ui->ScreenRect("Near").size, glm::vec2(200, 200));
  EXPECT_NEAR(ui->ScreenRect("Far").size.x, 200 * f, 0.01f);
  EXPECT_NEAR(ui->ScreenRect("Far").Center().x, 540 - 200 * f, 0.01f);
  EXPECT_NEAR(far->GetComponent<RectTransform>()->Depth(), 1000.0f, 1e-4f);
  (void)near;
}

TEST_F(UiToolkitTest, AFullScreenBackdropAboveBlocksWhatLiesBeneathUntilHidden) {
  int under = 0, onTop = 0;
  Button* beneath = Node("Start", At({540, 300}, {400, 160}))->AddComponent<Button>();
  Subscription a = beneath->OnClick().Subscribe([&](const Unit&) { ++under; });
  GameObject* popupCanvas = GameObject::Create("PopupCanvas");
  popupCanvas->AddComponent<Canvas>()->m_sortingOrder = 10;
  GameObject* backdrop = Node("Backdrop", RectLayout::Fill(), &popupCanvas->GetTransform());
  backdrop->GetComponent<Image>()->m_color = Color(0, 0, 0, 0.5f);
  Button* ok = Node("Ok", At({540, 900}, {300, 120}), &backdrop->GetTransform())->AddComponent<Button>();
  Subscription b = ok->OnClick().Subscribe([&](const Unit&) { ++onTop; });
  ui->Frames(1);
  // Aims at the button's place, but the press lands on the half transparent backdrop of the higher
  // canvas, so under stays 0. Ok is the backdrop's child and lies in front of it, so its press
  // gets through.
  ui->Click("Start");
  ui->Click("Ok");
  EXPECT_EQ(under, 0);
  EXPECT_EQ(onTop, 1);
  backdrop->SetActive(false);
  ui->Click("Start");
  EXPECT_EQ(under, 1);
  EXPECT_FALSE(ui->Click("Ok")) << "a hidden element cannot be clicked";
}

TEST_F(UiToolkitTest, TheDumpListsEveryElementWithPathKindRectTextAndFlags) {
  GameObject* panel = Node("Panel", At({540, 960}, {400, 200}));
  Text* label = Node("Title", RectLayout::Fill(), &panel->GetTransform(), false)->AddComponent<Text>();
  label->m_text = "RANK \"1\"";
  // Hidden before the first frame, so it has no laid-out rect: the dump shows 0x0 at the origin,
  // not 20x20.
  Node("Hidden", At({10, 10}, {20, 20}), &panel->GetTransform())->SetActive(false);
  // The panel is listed by its Button rather than its Image. The flag is the element's own: the
  // title inside it still reads interactable=1.
  panel->AddComponent<Button>()->m_interactable = false;
  ui->Frames(1);
  std::istringstream lines(ui->Dump());
  std::vector<std::string> got;
  for (std::string line; std::getline(lines, line);) got.push_back(line);
  EXPECT_EQ(got, (std::vector<std::string>{
                     "Canvas Canvas [0,0 1080x1920] \"\" shown=1 interactable=1",
                     "Canvas/Panel Button [340,860 400x200] \"\" shown=1 interactable=0",
                     "Canvas/Panel/Title Text [340,860 400x200] \"RANK \\\"1\\\"\" shown=1 interactable=1",
                     "Canvas/Panel/Hidden Image [0,0 0x0] \"\" shown=0 interactable=1",
                 }));
}

// The references r and b are used after further images have been added, so the atlas must keep its
// sprites at fixed addresses as it grows.
TEST(SpriteAtlasTest, ImagesShareAPageAndKeepTheirPixels) {
  SpriteAtlas atlas;
  Texture2D red(8, 4, Color(1, 0, 0, 1)), blue(16, 16, Color(0, 0, 1, 1)), huge(2000, 10, Color::White());
  const Sprite& r = atlas.Add("red", red, 2.0f);
  const Sprite& b = atlas.Add("blue", blue);
  EXPECT_EQ(&atlas.Add("red", blue), &r) << "a known name keeps its sprite";
  EXPECT_EQ(r.texture, b.texture);
  EXPECT_EQ(r.borderLeft, 2.0f);
  const Texture2D& page = *r.texture;
  // Turns the sprite's texture coordinates back into its first pixel; rounding absorbs the float
  // error. The image is 8 by 4, so +7, +3 is its last pixel and +8 is the first column outside it.
  const int rx = static_cast<int>(std::lround(r.uvMinX * page.Width())), ry = static_cast<int>(std::lround(r.uvMinY * page.Height()));
  EXPECT_EQ(page.GetPixel(rx + 7, ry + 3), Color(1, 0, 0, 1));
  EXPECT_EQ(page.GetPixel(rx + 8, ry + 3).a, 0.0f) << "a transparent gutter between images";
  EXPECT_NEAR((r.uvMaxX - r.uvMinX) * page.Width(), 8.0f, 1e-3f);
  EXPECT_NE(atlas.Add("huge", huge).texture, r.texture) << "too large for a page: a page of its own";
  EXPECT_EQ(atlas.Find("blue"), &b);
  const Sprite* circle = &Sprites::Circle();
  EXPECT_EQ(circle, SpriteAtlas::Shared().Find("Circle")) << "the procedural sprites live in the shared atlas";
}

}  // namespace
}  // namespace gf::test
