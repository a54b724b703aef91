/*
 * Builds the tutorial popup as one template: a canvas, a shaded root, a window, and in it a masked
 * row of page cells, two arrow buttons, a row of dots and a close button. The parts are then
 * linked by hand: the snap controller and the arrows go to the page controller, which in turn goes
 * to the dots and to the popup controller. At run time the dots follow the page controller's
 * SelectedIndex. The pages have to be added before the dots, whose number is taken from the
 * content's children.
 */
#include "ui/TutorialPopupLayout.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprites.h"
#include "ui/TutorialPages.h"
#include "ui/TutorialPopupUIController.h"
#include "ui/TutorialScrollViewController.h"
#include "ui/Widgets.h"
#include "ui/widgets/PanelRootUIController.h"
#include "ui/widgets/ScrollViewSnapController.h"

namespace gf {
namespace {

const Color k_WINDOW = Color::Hex(0x24476B);
const Color k_PAGE_BUTTON = Color::Hex(0x4FB3FF);

// The window is 1020 high so that it fits a landscape window (1080 canvas units) as it is.
constexpr float k_WINDOW_W = 980.0f, k_WINDOW_H = 1020.0f;

// The dots under the pages: the one of the page shown is lit.
class PageDots : public Component {
 public:
  Ref<TutorialScrollViewController> m_pages;
  // One image per page in page order: a dot's place in the list is the page index it stands for.
  std::vector<Ref<Image>> m_dots;

 protected:
  void Start() override {
    // Without a page controller nothing is subscribed and the dots are never recoloured.
    if (TutorialScrollViewController* pages = m_pages.Get())
      pages->SelectedIndex.Subscribe([this](const int& index) {
        // Every dot is repainted on each change, so the previous page need not be remembered. With
        // four dots and index 2, dot 2 turns yellow while 0, 1 and 3 go to white at 35%.
        for (int i = 0; i < static_cast<int>(m_dots.size()); ++i)
          if (Image* dot = m_dots[i].Get()) dot->m_color = i == index ? Color::Hex(0xFFE27A) : Color(1, 1, 1, 0.35f);
      }).AddTo(Subscriptions());
  }
};

}  // namespace

TemplateRef TutorialPopupTemplate() {
  return MakeTemplate("TutorialPopup", [](GameObject& root) {
    GameObject* canvasObject = GameObject::Create("TutorialCanvas", &root.GetTransform());
    Canvas* canvas = canvasObject->AddComponent<Canvas>();
    canvas->m_sortingOrder = 50;  // over the menu, the match and the results
    canvas->m_expand = true;      // the window stays whole in landscape and on tall phones
    canvasObject->AddComponent<RectTransform>()->m_layout = RectLayout::Fill();

    PanelRootUIController* panelRoot = MakePanelRoot(canvasObject->GetTransform(), "TutorialRoot");

    GameObject* window = UiNode("Tutorial", panelRoot->GetTransform(), RectLayout::At({0.5f, 0.5f}, {0, 0}, {k_WINDOW_W, k_WINDOW_H}));
    Panel(*window, k_WINDOW, 48, Press::Catch);

    // The pages: a masked, snapping row of cells.
    GameObject* view = UiNode("Pages", window->GetTransform(),
                              RectLayout::At({0.5f, 1}, {0, -30}, {k_TUTORIAL_PAGE_WIDTH, k_TUTORIAL_PAGE_HEIGHT}, {0.5f, 1}));
    Panel(*view, Color::White(), 24, Press::Catch);
    // The white slab only lends its rounded shape to the mask: the pages are cut to it, while the
    // slab itself is not drawn.
    view->AddComponent<Mask>()->m_showMaskGraphic = false;
    view->AddComponent<CanvasGroup>();
    // Pinned by its left edge to the left edge of the view, so the row of pages extends to the
    // right from the first one. The width starts at 0; the height is that of one page.
    GameObject* content = UiNode("Content", view->GetTransform(),
                                 RectLayout::At({0, 0.5f}, {0, 0}, {0, k_TUTORIAL_PAGE_HEIGHT}, {0, 0.5f}));
    GridLayoutGroup* grid = content->AddComponent<GridLayoutGroup>();
    grid->m_cellSize = {k_TUTORIAL_PAGE_WIDTH, k_TUTORIAL_PAGE_HEIGHT};
    // With the rows fixed, further pages lengthen the row sideways. The number of rows is left at
    // the group's default.
    grid->m_constraint = GridLayoutGroup::Constraint::FixedRowCount;
    AddTutorialPages(content->GetTransform());
    ScrollRect* scroll = view->AddComponent<ScrollRect>();
    scroll->m_content = content->GetComponent<RectTransform>();
    ScrollViewSnapController* snap = view->AddComponent<ScrollViewSnapController>();

    // Previous / next at the sides, the dots and the close button under the pages.
    Button* prev = MakeIconButton(window->GetTransform(), "PrevButton", Icon::ARROW_LEFT, "",
                                  RectLayout::At({0, 0}, {110, 135}, {150, 130}), k_PAGE_BUTTON);
    Button* next = MakeIconButton(window->GetTransform(), "NextButton", Icon::ARROW, "",
                                  RectLayout::At({1, 0}, {-110, 135}, {150, 130}), k_PAGE_BUTTON);
    Button* close = MakeButton(window->GetTransform(), "BackButton", "ＣＬＯＳＥ", RectLayout::At({0.5f, 0}, {0, 135}, {400, 130}),
                               Color::Hex(0xFF8A3D));
    // MakeButton sets its label to 72 and returns only the button, so the label is looked up below
    // it to be made smaller.
    if (Text* label = close->GetGameObject().GetComponentInChildren<Text>()) label->m_fontSize = 60.0f;

    auto* pages = view->AddComponent<TutorialScrollViewController>();
    pages->m_contentRootTrans = &content->GetTransform();
    pages->m_snapController = snap;
    pages->m_prevButton = prev;
    pages->m_nextButton = next;

    GameObject* dotsNode = UiNode("Dots", window->GetTransform(), RectLayout::At({0.5f, 0}, {0, 240}, {300, 30}));
    auto* dots = dotsNode->AddComponent<PageDots>();
    dots->m_pages = pages;
    const int count = content->GetTransform().ChildCount();
    for (int i = 0; i < count; ++i) {
      // Spreads the dots evenly around the middle, 44 units apart. Four pages give (0 - 1.5) * 44
      // = -66, then -22, 22 and 66; a single page gives 0.
      GameObject* dot = UiNode("Dot", dotsNode->GetTransform(), RectLayout::At({0.5f, 0.5f}, {(i - (count - 1) * 0.5f) * 44.0f, 0}, {24, 24}));
      Image* image = dot->AddComponent<Image>();
      image->m_sprite = &Sprites::Circle();
      image->m_raycastTarget = false;
      dots->m_dots.emplace_back(image);
    }

    auto* popup = window->AddComponent<TutorialPopupUIController>();
    popup->m_panelRoot = panelRoot;
    popup->m_backButton = close;
    popup->m_scrollView = pages;
  });
}

}  // namespace gf
