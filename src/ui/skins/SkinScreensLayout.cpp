/*
 * Builds the node trees of the skin panel, the new-skin popup and the banner, and hands the
 * finished nodes to their controllers. The camera from AddMenuUiCamera is passed to both other
 * builders, whose canvases draw through it so that models and flat widgets share one view.
 * AddSkinPanel has to fill the panel before AddSkinPopupAndBanner runs, because the popup looks up
 * the skin carousel inside it. The helpers give both carousels the same structure and all the
 * model holders the same resting pose.
 */
#include "ui/skins/SkinScreensLayout.h"

#include "app/MainMenuController.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "ui/Widgets.h"
#include "ui/skins/BulletScrollViewController.h"
#include "ui/skins/SkinGetPanelUIController.h"
#include "ui/skins/SkinPanelUIController.h"
#include "ui/skins/SkinPopupUIController.h"
#include "ui/skins/SkinScrollViewController.h"
#include "ui/widgets/AutoRotateController.h"
#include "ui/widgets/PanelRootUIController.h"
#include "ui/widgets/ScaleUIController.h"
#include "ui/widgets/ScrollViewSnapController.h"

namespace gf {
namespace {

// Canvas units. AddSkinPanel passes each size twice, as the view's size and as the grid's cell
// size, which is what makes one cell fill the view exactly; change both uses together.
constexpr glm::vec2 k_SKIN_CELL{620.0f, 760.0f};
constexpr glm::vec2 k_BULLET_CELL{380.0f, 300.0f};
constexpr float k_CHARACTER_SCALE = 120.0f;  // canvas units per model unit
constexpr float k_BULLET_SCALE = 260.0f;

// Sets up `node` as a full-size canvas drawn by `uiCamera`. The camera is kept by address, so it
// must live as long as the canvas. The callers pass 5 for the panel, 20 for the popup and 30 for
// the banner.
Canvas* CameraCanvas(GameObject& node, int sortingOrder, Camera& uiCamera) {
  Canvas* canvas = node.AddComponent<Canvas>();
  canvas->m_sortingOrder = sortingOrder;
  canvas->m_renderMode = CanvasRenderMode::ScreenSpaceCamera;
  canvas->m_worldCamera = &uiCamera;
  node.AddComponent<RectTransform>()->m_layout = RectLayout::Fill();
  return canvas;
}

// A model holder that turns slowly; models face the viewer (away from +z) at rest.
GameObject* Holder(Transform& parent, glm::vec3 position, float scale, float degreesPerSecond) {
  GameObject* holder = GameObject::Create("ModelHolder", &parent);
  holder->GetTransform().SetLocalPosition(position);
  // The half turn about y brings the model round to the viewer; the -12 degrees about x add a
  // slight tilt.
  holder->GetTransform().SetLocalEulerAngles({-12.0f, 180.0f, 0.0f});
  holder->GetTransform().SetLocalScale(glm::vec3(scale));
  // A speed of zero leaves the component off altogether, so nothing competes with a controller
  // that turns the model itself.
  if (degreesPerSecond != 0.0f) holder->AddComponent<AutoRotateController>()->m_degreesPerSecond = degreesPerSecond;
  return holder;
}

// The template is made on the first call and kept in a static, so later calls return the same one
// and layout changes belong inside the builder.
TemplateRef SkinCell() {
  static TemplateRef cell = MakeTemplate("SkinCell", [](GameObject& root) {
    root.AddComponent<RectTransform>()->m_layout = RectLayout::Fill();
    root.AddComponent<ScaleUIController>();
    Holder(root.GetTransform(), {0.0f, -250.0f, 0.0f}, k_CHARACTER_SCALE, AutoRotateController::k_DEFAULT_DEGREES_PER_SECOND);
  });
  return cell;
}

// Built once like the skin cell, but the holder sits 30 units up to leave the bottom of the cell
// to the id label.
TemplateRef BulletCell() {
  static TemplateRef cell = MakeTemplate("BulletCell", [](GameObject& root) {
    root.AddComponent<RectTransform>()->m_layout = RectLayout::Fill();
    root.AddComponent<ScaleUIController>();
    Holder(root.GetTransform(), {0.0f, 30.0f, 0.0f}, k_BULLET_SCALE, AutoRotateController::k_DEFAULT_DEGREES_PER_SECOND);
    GameObject* label = UiNode("IdLabel", root.GetTransform(), RectLayout::At({0.5f, 0.0f}, {0.0f, 40.0f}, {360.0f, 70.0f}));
    Label(*label, "id:00", 52.0f);
  });
  return cell;
}

// A horizontal view one cell wide; the neighbours show beside it, pushed back.
template <typename Carousel>
Carousel* MakeCarousel(Transform& parent, const std::string& name, const RectLayout& layout, glm::vec2 cell,
                       TemplateRef cellTemplate) {
  // The components are added in dependency order: the scroll rect needs the content node, and the
  // carousel is given the snap controller made just before it.
  GameObject* view = UiNode(name, parent, layout);
  Image* grab = view->AddComponent<Image>();  // takes the drags
  // Zero alpha keeps the drag surface out of sight while the image itself stays in place.
  grab->m_color = Color(1.0f, 1.0f, 1.0f, 0.0f);
  view->AddComponent<CanvasGroup>();
  // Anchor and pivot are both at the left middle and the width starts at zero, so the content
  // grows rightwards from the view's left edge as cells are added.
  GameObject* content = UiNode("Content", view->GetTransform(), RectLayout::At({0.0f, 0.5f}, {0.0f, 0.0f}, {0.0f, cell.y}, {0.0f, 0.5f}));
  GridLayoutGroup* grid = content->AddComponent<GridLayoutGroup>();
  grid->m_cellSize = cell;
  grid->m_constraint = GridLayoutGroup::Constraint::FixedRowCount;
  ScrollRect* scroll = view->AddComponent<ScrollRect>();
  scroll->m_content = content->GetComponent<RectTransform>();
  ScrollViewSnapController* snap = view->AddComponent<ScrollViewSnapController>();
  Carousel* carousel = view->AddComponent<Carousel>();
  carousel->m_scrollViewContentPrefab = std::move(cellTemplate);
  carousel->m_contentRootTrans = &content->GetTransform();
  carousel->m_snapController = snap;
  return carousel;
}

// Differs from a plain Label in that long texts wrap within the width of `layout`.
Text* TextNode(Transform& parent, const std::string& name, const std::string& text, const RectLayout& layout, float size,
               Color color = Palette::k_UI_TEXT) {
  GameObject* node = UiNode(name, parent, layout);
  Text* label = Label(*node, text, size, color);
  label->m_wrap = true;
  return label;
}

}  // namespace

Camera* AddMenuUiCamera(GameObject& menuRoot) {
  GameObject* object = GameObject::Create("MenuUICamera", &menuRoot.GetTransform());
  Camera* camera = object->AddComponent<Camera>();
  camera->m_fieldOfView = 40.0f;
  // An empty mask keeps every scene layer off this camera, which leaves it only the canvases that
  // name it.
  camera->m_cullingMask = 0;
  camera->m_clearFlags = CameraClearFlags::DepthOnly;  // models drawn on it must not sink into the scene
  camera->m_depth = 10.0f;
  return camera;
}

// The controller sits on the canvas object and receives each part as it is built. `menu` is
// captured by reference below, so it must outlive the panel.
void AddSkinPanel(GameObject& skinPanel, MainMenuController& menu, Camera& uiCamera) {
  GameObject* canvasObject = GameObject::Create("SkinPanelCanvas", &skinPanel.GetTransform());
  CameraCanvas(*canvasObject, 5, uiCamera)->m_expand = true;  // the carousels and buttons keep their places in landscape
  Transform& root = canvasObject->GetTransform();
  auto* panel = canvasObject->AddComponent<SkinPanelUIController>();

  // Made ahead of the title, carousels and buttons, as the backdrop behind them.
  GameObject* bg = UiNode("BgPanel", root, RectLayout::Fill());
  Image* shade = bg->AddComponent<Image>();
  shade->m_color = Palette::k_UI_SHADOW.WithAlpha(0.55f);
  panel->m_bgPanel = bg;

  GameObject* title = UiNode("Title", root, RectLayout::At({0.5f, 1.0f}, {0.0f, -150.0f}, {900.0f, 140.0f}));
  Label(*title, "ＳＫＩＮＳ", 96.0f);

  // The bullet row sits under the skin row; edit mode lifts the skin row a little.
  panel->m_skinScrollViewController =
      MakeCarousel<SkinScrollViewController>(root, "SkinCarousel", RectLayout::At({0.5f, 0.5f}, {0.0f, 330.0f}, k_SKIN_CELL), k_SKIN_CELL, SkinCell());
  // The skin row is 760 high around 330, so it ends at -50; this row is 300 high around -420, so
  // it starts at -270. The gap between them holds the two skin texts at -80 and -150, and the
  // bullet text goes below at -610.
  panel->m_bulletScrollViewController = MakeCarousel<BulletScrollViewController>(
      root, "BulletCarousel", RectLayout::At({0.5f, 0.5f}, {0.0f, -420.0f}, k_BULLET_CELL), k_BULLET_CELL, BulletCell());

  // The arrows share the skin carousel's height of 330, so moving that row means moving them too.
  panel->m_prevSkinButton = MakeButton(root, "PrevSkinButton", "＜", RectLayout::At({0.0f, 0.5f}, {110.0f, 330.0f}, {150.0f, 170.0f}),
                                       Color::Hex(0x4FC3FF));
  panel->m_nextSkinButton = MakeButton(root, "NextSkinButton", "＞", RectLayout::At({1.0f, 0.5f}, {-110.0f, 330.0f}, {150.0f, 170.0f}),
                                       Color::Hex(0x4FC3FF));

  panel->m_explainSkinText1 = TextNode(root, "ExplainSkinText1", "Not yet unlocked: complete its mission",
                                       RectLayout::At({0.5f, 0.5f}, {0.0f, -80.0f}, {960.0f, 70.0f}), 48.0f, Color::Hex(0xFFD75E));
  panel->m_explainSkinText2 =
      TextNode(root, "ExplainSkinText2", "", RectLayout::At({0.5f, 0.5f}, {0.0f, -150.0f}, {960.0f, 80.0f}), 54.0f);
  panel->m_explainBulletText =
      TextNode(root, "ExplainBulletText", "", RectLayout::At({0.5f, 0.5f}, {0.0f, -610.0f}, {960.0f, 70.0f}), 48.0f);

  // Centres at -250 and 250 with widths of 440 leave 60 units between the two buttons.
  panel->m_selectButton = MakeButton(root, "SelectButton", "ＳＥＬＥＣＴ", RectLayout::At({0.5f, 0.0f}, {-250.0f, 180.0f}, {440.0f, 170.0f}),
                                     Color::Hex(0x69C770));
  panel->m_closeButton = MakeButton(root, "CloseButton", "ＣＬＯＳＥ", RectLayout::At({0.5f, 0.0f}, {250.0f, 180.0f}, {440.0f, 170.0f}),
                                    Color::Hex(0xFF8A3D));
  // The panel only signals that it wants to close; the menu does the hiding. The subscription ends
  // with the panel's own.
  panel->m_closeAction.AsObservable().Subscribe([&menu](const Unit&) { menu.CloseSkinPanel(); }).AddTo(panel->Subscriptions());
}

void AddSkinPopupAndBanner(GameObject& menuRoot, GameObject& skinPanel, Camera& uiCamera) {
  SkinScrollViewController* carousel = skinPanel.GetComponentInChildren<SkinScrollViewController>(true);

  GameObject* popupCanvas = GameObject::Create("SkinPopupCanvas", &menuRoot.GetTransform());
  CameraCanvas(*popupCanvas, 20, uiCamera)->m_expand = true;  // the window stays whole in landscape and on tall phones
  PanelRootUIController* panelRoot = MakePanelRoot(popupCanvas->GetTransform(), "SkinPopupRoot", Color(0.0f, 0.0f, 0.0f, 0.5f));
  GameObject* window = UiNode("SkinPopup", panelRoot->GetTransform(), RectLayout::At({0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 1200.0f}));
  Panel(*window, Color::Hex(0xFFF6E8), 40, Press::Catch);
  GameObject* heading = UiNode("Heading", window->GetTransform(), RectLayout::At({0.5f, 1.0f}, {0.0f, -110.0f}, {800.0f, 120.0f}));
  Label(*heading, "ＮＥＷ ＳＫＩＮ！", 84.0f, Color::Hex(0xFF8A3D));
  GameObject* modelNode = UiNode("ModelRoot", window->GetTransform(), RectLayout::At({0.5f, 0.5f}, {0.0f, 40.0f}, {600.0f, 600.0f}));
  // No steady turning here, since the popup controller runs its own timed spin.
  GameObject* holder = Holder(modelNode->GetTransform(), {0.0f, -260.0f, 0.0f}, 140.0f, 0.0f);
  auto* popup = window->AddComponent<SkinPopupUIController>();
  popup->m_panelRoot = panelRoot;
  // The holder is handed over rather than the ModelRoot node, so a model placed under it takes on
  // the scale of 140 and the resting pose.
  popup->m_modelRoot = &holder->GetTransform();
  popup->m_useButton = MakeButton(window->GetTransform(), "UseButton", "ＵＳＥ", RectLayout::At({0.5f, 0.0f}, {-200.0f, 140.0f}, {340.0f, 150.0f}),
                                  Color::Hex(0x69C770));
  popup->m_backButton = MakeButton(window->GetTransform(), "BackButton", "ＯＫ", RectLayout::At({0.5f, 0.0f}, {200.0f, 140.0f}, {340.0f, 150.0f}),
                                   Color::Hex(0x4FC3FF));
  // Without a carousel in `skinPanel` the popup is still built, with both carousel references left
  // empty.
  if (carousel) {
    popup->m_skinScrollController = carousel;
    popup->m_snapController = carousel->m_snapController;
  }

  GameObject* bannerCanvas = GameObject::Create("SkinGetCanvas", &menuRoot.GetTransform());
  CameraCanvas(*bannerCanvas, 30, uiCamera);
  // Flush with the left edge: parked one width to the left, it leaves nothing on the screen.
  GameObject* banner = UiNode("SkinGetBanner", bannerCanvas->GetTransform(), RectLayout::At({0.0f, 1.0f}, {310.0f, -480.0f}, {620.0f, 200.0f}));
  Panel(*banner, Palette::k_UI_SHADOW.WithAlpha(0.85f), 40);
  // Centred 200 units in from the right edge of 620, the text spans 230 to 610, clear of the skin
  // node, which spans 20 to 220.
  GameObject* bannerText = UiNode("BannerText", banner->GetTransform(), RectLayout::At({1.0f, 0.5f}, {-200.0f, 0.0f}, {380.0f, 160.0f}));
  Label(*bannerText, "ＮＥＷ ＳＫＩＮ！", 48.0f, Color::Hex(0xFFD75E));  // inside its 380 units
  GameObject* skinNode = UiNode("SkinRoot", banner->GetTransform(), RectLayout::At({0.0f, 0.5f}, {120.0f, 0.0f}, {200.0f, 200.0f}));
  // At 90 degrees per second the model makes a full turn in 4 seconds, against 18 seconds for the
  // default 20 in the carousels.
  GameObject* bannerHolder = Holder(skinNode->GetTransform(), {0.0f, -80.0f, 0.0f}, 55.0f, 90.0f);
  auto* getPanel = bannerCanvas->AddComponent<SkinGetPanelUIController>();
  // The banner's centre is at 310; parked one width of 620 to the left it is at -310, which puts
  // its right edge exactly on the screen's left edge.
  getPanel->m_rectTransform = banner->GetComponent<RectTransform>();
  getPanel->m_skinRoot = &bannerHolder->GetTransform();
}

}  // namespace gf
