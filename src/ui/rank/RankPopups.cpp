/*
 * Builds the rank list, record and replay list windows on one canvas and drives the first two.
 * RankPopupsTemplate makes the canvas; the builders here each make a panel root, a window and its
 * widgets, then put the popup component on the window and hand it those widgets. Opening refills
 * the list or the figures, while the back button and the panel root's close action both end in
 * OnClickBackButton. The record's labels and values are written in different functions and match
 * only by line order.
 */
#include "ui/rank/RankPopups.h"

#include <cstdio>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "storage/UserDataManager.h"
#include "ui/ArrivalPopups.h"
#include "ui/Widgets.h"
#include "ui/rank/RankListRows.h"
#include "ui/rank/ReplayListPopup.h"
#include "ui/rank/RankUpPopupUIController.h"
#include "ui/widgets/PanelRootUIController.h"

namespace gf {

namespace {

std::string TwoDecimals(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  return buffer;
}

// Runs `action` once: it is cleared before it runs.
void RunOnce(std::function<void()>& action) {
  // A moved-from std::function is left in an unspecified state, hence the explicit null. Because
  // the member is already empty when the call starts, the action may store a new close action
  // without it being wiped afterwards.
  std::function<void()> run = std::move(action);
  action = nullptr;
  if (run) run();
}

}  // namespace

void BackButtonPopupUIController::Awake() {
  CommonPopupUIController::Awake();
  if (Button* back = m_backButton.Get()) back->OnClick().Subscribe([this](const Unit&) { OnClickBackButton(); }).AddTo(Subscriptions());
  SetPanelShown(false);
}

// Sends the panel root's close request through the same handler as the button, so the animation
// check and the single run of the close action hold for both.
void BackButtonPopupUIController::SetCloseActionForPanelRoot() {
  if (PanelRootUIController* root = m_panelRoot.Get()) root->SetCloseAction([this] { OnClickBackButton(); });
}

void BackButtonPopupUIController::OnClickBackButton() {
  // A press during an animation is dropped before the close action is touched, so the action stays
  // stored for the next press.
  if (isAnimating) return;
  // The close action is not handed to Close as its callback: it runs as soon as Close returns.
  Close(nullptr);
  RunOnce(m_closeAction);
}

void RankListPopupUIController::Awake() {
  BackButtonPopupUIController::Awake();
  RegisterInstance();
  ArrivalPopupQueue::Ensure();
}

// The list is refreshed after the base opening has begun, so the window may still be growing;
// SetScroll allows for that by using the view's own layout height. A caller's callback is dropped
// here, never run.
void RankListPopupUIController::Open(Action) {
  CommonPopupUIController::Open(nullptr);
  if (CommonRankScrollViewController* list = m_rankScrollView.Get()) list->UpdateView();
  PressInAutoplay(m_backButton.Get());
}

void GameRecordPopupUIController::Awake() {
  BackButtonPopupUIController::Awake();
  RegisterInstance();
  if (Button* replays = m_replaysButton.Get()) {
    replays->OnClick().Subscribe([this](const Unit&) {
      BeforeClick([this] {
        // Looked up at click time, because BuildReplayList fills m_replayList only after this
        // popup has been built.
        if (ReplayListPopupUIController* list = m_replayList.Get()) list->Open();
      });
    }).AddTo(Subscriptions());
  }
}

// Writes each column as one string with a line per figure. The lines must keep the order of the
// labels in BuildRecord: a figure added or moved here needs the same change there, or every line
// below it stands beside the wrong label.
void GameRecordPopupUIController::Open(Action) {
  CommonPopupUIController::Open(nullptr);
  const UserData& user = UserDataManager::GetUserData();
  const RankData rank = user.GetRank();
  const GameRecordData& record = user.GetGameRecordData();
  if (Text* total = m_totalRecordValueText.Get()) {
    // WinRate is scaled by 100 for display: 0.5 becomes "50.00%".
    total->m_text = rank.Name + " Rank " + std::to_string(rank.Rank) + "\n" + std::to_string(record.PlayCount()) + "\n" +
                    std::to_string(record.WinCount()) + "\n" + std::to_string(record.LoseCount()) + "\n" +
                    TwoDecimals(record.WinRate() * 100.0) + "%\n" + std::to_string(user.TotalExp.Value()) + "\n" +
                    std::to_string(record.KillCount()) + "\n" + TwoDecimals(record.KillCountAvarage());
  }
  if (Text* recent = m_recentRecordValueText.Get()) {
    // The same scaling applies, but the five lines here follow the shorter "Recent" label list,
    // without rank, plays and experience.
    const GameRecordData::RecentData r = record.GetRecentData();
    recent->m_text = std::to_string(r.WinCount) + "\n" + std::to_string(r.LoseCount) + "\n" + TwoDecimals(r.WinRate * 100.0) +
                     "%\n" + std::to_string(r.KillCount) + "\n" + TwoDecimals(r.KillCountAvarage);
  }
}

namespace {

// The heading is centred 100 below the window's top and is 120 high, so it takes the strip from 40
// to 160; contents have to start below that.
GameObject* MakeWindow(PanelRootUIController& root, const std::string& title, glm::vec2 size) {
  GameObject* window = UiNode("Window", root.GetTransform(), RectLayout::At({0.5f, 0.5f}, {0, 0}, size));
  Panel(*window, Color::Hex(0x2B4A6B), 56, Press::Catch);
  GameObject* heading = UiNode("Heading", window->GetTransform(), RectLayout::At({0.5f, 1.0f}, {0, -100}, {size.x - 80, 120}));
  Label(*heading, title, 96.0f, Color::Hex(0xFFD75E));
  return window;
}

// A vertical list of rows `rowHeight` high inside a masked, rounded view in the middle of `window`.
struct ScrollList {
  // The pointers are borrowed from the window's hierarchy; view carries the mask and the scroll,
  // and content is its child.
  GameObject* view;
  RectTransform* content;
  ScrollRect* scroll;
};
// The view has a fixed size, made for windows 1560 high. Measured from the window's middle it
// reaches from 590 down to -570, between the heading's lower edge at 620 and the top of the back
// button at -615. A shorter window would make them overlap.
ScrollList MakeScrollList(GameObject& window, const std::string& name, float rowHeight, float rowSpacing) {
  GameObject* view = UiNode(name, window.GetTransform(), RectLayout::At({0.5f, 0.5f}, {0, 10}, {880, 1160}));
  Panel(*view, Color::Hex(0x1C3550), 36, Press::Catch);
  view->AddComponent<Mask>();
  // Anchor and pivot sit at the top, so the content grows downwards and its anchored y is the
  // scroll offset that SetScroll writes. The height starts at 0 and is left to the list's
  // controller, which knows the number of rows.
  GameObject* content = UiNode("Content", view->GetTransform(), RectLayout::At({0.5f, 1.0f}, {0, 0}, {880, 0}, {0.5f, 1.0f}));
  GridLayoutGroup* grid = content->AddComponent<GridLayoutGroup>();
  grid->m_cellSize = {860, rowHeight};
  grid->m_spacing = {0, rowSpacing};
  // With the rank list's 200-high rows and 12 spacing, its controller reserves 212 per row. That
  // is one spacing more than the gaps between rows need, and the spare 12 covers 6 above the first
  // row and 6 below the last.
  grid->m_padding = {10, 6};
  grid->m_constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->m_constraintCount = 1;
  ScrollRect* scroll = view->AddComponent<ScrollRect>();
  scroll->m_content = content->GetComponent<RectTransform>();
  scroll->m_viewport = view->GetComponent<RectTransform>();
  scroll->m_horizontal = false;
  return {view, content->GetComponent<RectTransform>(), scroll};
}

void BuildRankList(Transform& canvas) {
  PanelRootUIController* root = MakePanelRoot(canvas, "RankListPopup");
  GameObject* window = MakeWindow(*root, "ＲＡＮＫ", {960, 1560});
  const ScrollList rows = MakeScrollList(*window, "RankScrollView", 200, 12);
  // The list's Awake creates the rows from the template under the content node, so both must be
  // set before it runs; without a content node it makes no rows.
  auto* list = rows.view->AddComponent<CommonRankScrollViewController>();
  list->m_scrollViewContentPrefab = RankRowTemplate();
  list->m_contentRootTrans = rows.content;
  list->m_scrollRect = rows.scroll;
  Button* back = MakeButton(window->GetTransform(), "BackButton", "ＢＡＣＫ", RectLayout::At({0.5f, 0.0f}, {0, 100}, {420, 130}),
                            Color::Hex(0x4FB3FF));
  auto* popup = window->AddComponent<RankListPopupUIController>();
  popup->m_panelRoot = root;
  popup->m_backButton = back;
  popup->m_rankScrollView = list;
}

GameRecordPopupUIController* BuildRecord(Transform& canvas) {
  PanelRootUIController* root = MakePanelRoot(canvas, "GameRecordPopup");
  GameObject* window = MakeWindow(*root, "ＲＥＣＯＲＤ", {960, 1500});
  // Lays out a heading centred at y and, from 60 below it, a label box and a value box of the
  // given height; returns the value text. For "Total", y -210 and height 520 put the boxes from
  // -270 to -790, just where the "Recent" heading, centred at -830 and 80 high, begins.
  auto column = [&](const char* name, float y, float height, const std::string& labels, const std::string& heading) {
    GameObject* head = UiNode(std::string(name) + "Heading", window->GetTransform(), RectLayout::At({0.5f, 1.0f}, {0, y}, {860, 80}));
    Label(*head, heading, 60.0f, Color::Hex(0xBFE3FF));
    GameObject* labelNode = UiNode(std::string(name) + "Labels", window->GetTransform(),
                                   RectLayout::At({0.0f, 1.0f}, {290, y - 60 - height * 0.5f}, {440, height}));
    Text* l = Label(*labelNode, labels, 48.0f);
    l->m_wrap = true;
    l->m_alignment = TextAnchor::UpperLeft;
    l->m_lineSpacing = 1.15f;
    GameObject* valueNode = UiNode(std::string(name) + "Values", window->GetTransform(),
                                   RectLayout::At({1.0f, 1.0f}, {-290, y - 60 - height * 0.5f}, {440, height}));
    Text* v = Label(*valueNode, "", 48.0f, Color::Hex(0xFFE066));
    // Wrapping, font size and line spacing must equal those of the labels, or the two texts drift
    // apart line by line.
    v->m_wrap = true;
    v->m_alignment = TextAnchor::UpperRight;
    v->m_lineSpacing = 1.15f;
    return v;
  };
  // Eight labels, matched by the eight lines that GameRecordPopupUIController::Open writes.
  Text* total = column("Total", -210, 520, "Rank\nPlays\nWins\nLosses\nWin rate\nExperience\nKills\nKills per match", "ＴＯＴＡＬ");
  Text* recent = column("Recent", -830, 340, "Wins\nLosses\nWin rate\nKills\nKills per match", "ＬＡＳＴ １０");
  Button* replays = MakeButton(window->GetTransform(), "ReplaysButton", "ＲＥＰＬＡＹＳ",
                               RectLayout::At({0.5f, 0.0f}, {-210, 100}, {390, 130}), Color::Hex(0xFF8A3D));
  // Seven full-width letters at 54 take about 378 units, which just fits the button's 390.
  if (Text* label = replays->GetGameObject().GetComponentInChildren<Text>()) label->m_fontSize = 54.0f;
  Button* back = MakeButton(window->GetTransform(), "BackButton", "ＢＡＣＫ", RectLayout::At({0.5f, 0.0f}, {210, 100}, {390, 130}),
                            Color::Hex(0x4FB3FF));
  auto* popup = window->AddComponent<GameRecordPopupUIController>();
  popup->m_panelRoot = root;
  popup->m_backButton = back;
  popup->m_replaysButton = replays;
  popup->m_totalRecordValueText = total;
  popup->m_recentRecordValueText = recent;
  return popup;
}

// Over the record popup, which opens it.
void BuildReplayList(Transform& canvas, GameRecordPopupUIController& record) {
  PanelRootUIController* root = MakePanelRoot(canvas, "ReplayListPopup");
  GameObject* window = MakeWindow(*root, "ＲＥＰＬＡＹＳ", {960, 1560});
  const ScrollList rows = MakeScrollList(*window, "ReplayScrollView", ReplayListPopupUIController::k_ROW_HEIGHT,
                                         ReplayListPopupUIController::k_ROW_SPACING);
  // A child of the view rather than of the content, so it stays centred and does not move with the
  // rows.
  GameObject* empty = UiNode("EmptyText", rows.view->GetTransform(), RectLayout::At({0.5f, 0.5f}, {0, 0}, {800, 100}));
  Text* emptyText = Label(*empty, "", 52.0f, Color::Hex(0xBFE3FF));
  Button* back = MakeButton(window->GetTransform(), "BackButton", "ＢＡＣＫ", RectLayout::At({0.5f, 0.0f}, {0, 100}, {420, 130}),
                            Color::Hex(0x4FB3FF));
  auto* popup = window->AddComponent<ReplayListPopupUIController>();
  popup->m_panelRoot = root;
  popup->m_backButton = back;
  popup->m_content = rows.content;
  popup->m_emptyText = emptyText;
  popup->m_recordPopup = &record;
  // Completes the link in both directions; until this is set, the record's replay button does
  // nothing.
  record.m_replayList = popup;
}



}  // namespace

TemplateRef RankPopupsTemplate() {
  return MakeTemplate("RankPopups", [](GameObject& root) {
    GameObject* canvasObject = GameObject::Create("RankPopupsCanvas", &root.GetTransform());
    Canvas* canvas = canvasObject->AddComponent<Canvas>();
    canvas->m_sortingOrder = 40;  // over the menu, the match and the results
    canvas->m_expand = true;      // the windows stay whole in landscape and on tall phones
    canvasObject->AddComponent<RectTransform>()->m_layout = RectLayout::Fill();
    BuildRankList(canvasObject->GetTransform());
    // The argument is evaluated first, so the record window exists before the replay window that
    // is linked to it and lies over it.
    BuildReplayList(canvasObject->GetTransform(), *BuildRecord(canvasObject->GetTransform()));
    BuildRankUpPopup(canvasObject->GetTransform());
  });
}

}  // namespace gf
