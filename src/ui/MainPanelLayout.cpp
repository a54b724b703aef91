/*
 * Builds the main panel's canvas and, on a canvas of its own above it, the yes/no dialog.
 * AddMainPanel creates the MainPanelUIController first, because the helpers store the buttons,
 * texts and settings they make in its fields. The helpers only place and wire things: no press is
 * handled here, and texts that change at run time start out empty. Positions are offsets from a
 * canvas edge or corner, so each group keeps to its own side when the canvas changes shape.
 */
#include "ui/MainPanelLayout.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "profile/UserData.h"
#include "ui/MainPanelUIController.h"
#include "ui/SettingsController.h"
#include "ui/Widgets.h"
#include "ui/widgets/CommonDialogPopupUIController.h"
#include "ui/widgets/PanelRootUIController.h"

namespace gf {
namespace {

const Color k_START = Color::Hex(0xFF8A3D);
const Color k_TOURNAMENT = Color::Hex(0x9B6BFF);
const Color k_DAILY = Color::Hex(0x23B59C);
// Shared by the bottom row, the two settings toggles and the dialog's cancel button; a change here
// recolours them all.
const Color k_ENTRY = Color::Hex(0x4FB3FF);
const Color k_SETTING = Color::Hex(0x5C7C9E);
const Color k_FIELD_TEXT = Color::Hex(0x2B4A6B);

// Top left: the player's name, editable in place.
InputField* AddNameField(Transform& canvas) {
  // The last pair matches the anchor, so the offset runs from corner to corner: the field's top
  // left corner stays 36 units in and 36 down, whatever its size.
  GameObject* holder = UiNode("NameField", canvas, RectLayout::At({0, 1}, {36, -36}, {560, 112}, {0, 1}));
  GameObject* shadow = UiNode("Shadow", holder->GetTransform(), RectLayout::Fill());
  // The shadow has the box's size, so only this shift of 8 units down lets it show, as a strip
  // below the box.
  shadow->GetComponent<RectTransform>()->m_layout.anchoredPosition = {0, -8};
  Panel(*shadow, Palette::k_UI_SHADOW.WithAlpha(0.6f), 32);
  GameObject* box = UiNode("UserName", holder->GetTransform(), RectLayout::Fill());
  Panel(*box, Color::White(), 32);
  InputField* field = box->AddComponent<InputField>();
  field->m_characterLimit = 12;
  RectLayout textArea = RectLayout::Fill();
  // Relative to the filled box: 140 narrower and moved 40 to the left. Of the 560 units this
  // leaves 30 free on the left and 110 on the right, where the pencil goes.
  textArea.sizeDelta = {-140, 0};
  textArea.anchoredPosition = {-40, 0};
  GameObject* textNode = UiNode("Text", box->GetTransform(), textArea);
  Text* text = textNode->AddComponent<Text>();
  text->m_fontSize = 54.0f;
  text->m_color = k_FIELD_TEXT;
  text->m_alignment = TextAnchor::MiddleLeft;
  text->m_wrap = false;
  // The text, the placeholder and the pencil take no raycasts, so that they do not catch a tap
  // meant for the input field they lie over.
  text->m_raycastTarget = false;
  // Same area, size and alignment as the text, so the name does not jump when typing replaces the
  // placeholder.
  GameObject* placeholderNode = UiNode("Placeholder", box->GetTransform(), textArea);
  Text* placeholder = placeholderNode->AddComponent<Text>();
  placeholder->m_text = UserData::k_defaultUserName;
  placeholder->m_fontSize = 54.0f;
  placeholder->m_color = k_FIELD_TEXT.WithAlpha(0.55f);
  placeholder->m_alignment = TextAnchor::MiddleLeft;
  placeholder->m_wrap = false;
  placeholder->m_raycastTarget = false;
  field->m_textComponent = text;
  field->m_placeholder = placeholder;
  GameObject* pencil = UiNode("Pencil", box->GetTransform(), RectLayout::At({1, 0.5f}, {-56, 0}, {64, 64}));
  Image* icon = pencil->AddComponent<Image>();
  icon->m_sprite = &IconSprite(Icon::PENCIL);
  icon->m_color = k_FIELD_TEXT.WithAlpha(0.7f);
  icon->m_raycastTarget = false;
  return field;
}

// Top right: the settings button, and under it the drop-down that unrolls from it (cut to its
// track so that it rolls up out of sight).
SettingsController* AddSettings(Transform& canvas, MainPanelUIController& panel) {
  panel.m_showSettingPanelButton =
      MakeIconButton(canvas, "SettingsButton", Icon::GEAR, "", RectLayout::At({1, 1}, {-36, -36}, {136, 136}, {1, 1}), k_SETTING);
  // Centred under the button: 29 + 150 / 2 and 36 + 136 / 2 are both 104 units from the right
  // edge. The button ends 172 units down and the track begins at 196, which leaves a gap of 24.
  GameObject* track = UiNode("SettingsTrack", canvas, RectLayout::At({1, 1}, {-29, -196}, {150, 3 * k_SETTINGS_ROW + 40}, {1, 1}));
  Panel(*track, Color::White(), 24);
  // The mask takes its shape from the panel on the same node, so that panel has to stay although
  // it is not drawn itself.
  track->AddComponent<Mask>()->m_showMaskGraphic = false;

  // Must be a child of the track, or the mask would not cut it. Anchored to the track's top edge
  // and 20 units shorter than it.
  GameObject* column = UiNode("SettingsPanel", track->GetTransform(), RectLayout::At({0.5f, 1}, {0, 0}, {150, 3 * k_SETTINGS_ROW + 20}, {0.5f, 1}));
  Panel(*column, Palette::k_UI_SHADOW.WithAlpha(0.8f), 30, Press::Catch);
  // The two toggles sound for themselves (turning vibration on clicks), the reset row as any button.
  auto row = [&](const char* name, Icon icon, int index, Color colour, bool clickSound) {
    // Row `index` starts 20 units plus `index` rows below the column's top. The buttons are 140
    // high, so they stay apart and inside the column only while k_SETTINGS_ROW is at least 140.
    return MakeIconButton(column->GetTransform(), name, icon, "",
                          RectLayout::At({0.5f, 1}, {0, -20 - k_SETTINGS_ROW * index}, {130, 140}, {0.5f, 1}), colour,
                          clickSound);
  };
  SettingsController* settings = column->AddComponent<SettingsController>();
  // The controller gets the very spacing the rows were placed with; the two must stay equal.
  settings->m_vibrationButtonSpaceY = k_SETTINGS_ROW;
  settings->m_SoundButton = row("SoundButton", Icon::SOUND_ON, 0, k_ENTRY, false);
  settings->m_SoundOnSprite = &IconSprite(Icon::SOUND_ON);
  settings->m_SoundOffSprite = &IconSprite(Icon::SOUND_OFF);
  // The controller gets the icon's image together with both sprites, so it can swap them; the one
  // drawn at creation is only a start.
  settings->m_soundIcon = IconOf(*settings->m_SoundButton);
  settings->m_vibrationButton = row("VibrationButton", Icon::VIBRATION_ON, 1, k_ENTRY, false);
  settings->m_vibrationOnSprite = &IconSprite(Icon::VIBRATION_ON);
  settings->m_vibrationOffSprite = &IconSprite(Icon::VIBRATION_OFF);
  settings->m_vibrationIcon = IconOf(*settings->m_vibrationButton);
  // The reset button belongs to the panel, but its object is also listed in the controller's
  // m_rows below, so it has to be made before that line reads it.
  panel.m_rankResetButton = row("RankResetButton", Icon::RESET, 2, Color::Hex(0xE8604C), true);
  settings->m_rows = {&panel.m_rankResetButton->GetGameObject()};
  panel.m_settingPanel = settings;
  return settings;
}

// Under the rank display at the top left, clear of the start in either orientation: the day's
// match, with the day's best result (or an invitation) under its label.
void AddDailyEntry(Transform& canvas, MainPanelUIController& panel) {
  Button* daily = MakeButton(canvas, "DailyButton", "ＤＡＩＬＹ", RectLayout::At({0, 1}, {310, -690}, {560, 130}), k_DAILY);
  // Relies on MakeButton naming its child "Face" with a "Label" under it. Both results are used
  // without a null test, so a new name there must be followed here.
  Transform& face = *daily->GetTransform().Find("Face");
  GameObject& label = face.Find("Label")->GetGameObject();
  // Raised from the middle to make room for the smaller line of text under it.
  label.GetComponent<RectTransform>()->m_layout.anchoredPosition.y = 18.0f;
  label.GetComponent<Text>()->m_fontSize = 56.0f;
  GameObject* line = UiNode("DailyText", face, RectLayout::At({0.5f, 0}, {0, 26}, {520, 44}));
  panel.m_dailyButton = daily;
  panel.m_dailyText = Label(*line, "", 34.0f, Color::Hex(0xFFF1A8));
}

// The bottom: start, the tournament, and a row of entries to the other screens and popups.
void AddEntries(Transform& canvas, MainPanelUIController& panel) {
  panel.m_startButton = MakeButton(canvas, "StartButton", "ＳＴＡＲＴ", RectLayout::At({0.5f, 0}, {0, 500}, {620, 190}), k_START);
  panel.m_tournamentButton = MakeButton(canvas, "TournamentButton", "ＴＯＵＲＮＡＭＥＮＴ",
                                        RectLayout::At({0.5f, 0}, {0, 322}, {580, 124}), k_TOURNAMENT);
  // Ten full-width letters at 50 units take about 500, which fits the button's 580.
  if (Text* label = panel.m_tournamentButton->GetGameObject().GetComponentInChildren<Text>()) label->m_fontSize = 50.0f;
  struct Entry {
    const char* name;
    Icon icon;
    const char* caption;
    // A pointer to the panel's member that receives the button, so that one loop can fill four
    // different fields.
    Ref<Button> MainPanelUIController::*field;
  };
  const Entry entries[] = {{"SkinButton", Icon::SKIN, "ＳＫＩＮ", &MainPanelUIController::m_showSkinPanelButton},
                           {"RankListButton", Icon::RANK_LIST, "ＲＡＮＫ", &MainPanelUIController::m_rankListButton},
                           {"RecordButton", Icon::RECORD, "ＲＥＣＯＲＤ", &MainPanelUIController::m_gameRecordButton},
                           {"TutorialButton", Icon::HELP, "ＨＥＬＰ", &MainPanelUIController::m_tutorialButton}};
  // The count must match the table above.
  for (int i = 0; i < 4; ++i) {
    // Centres at -285, -95, 95 and 285, even about the middle; buttons 172 wide leave gaps of 18.
    // Another entry needs a new first offset too: five at this spacing would start at -380.
    const float x = -285.0f + 190.0f * i;
    // entries[i].field is read first, then .* applies it to the panel, so no brackets are needed.
    panel.*entries[i].field = MakeIconButton(canvas, entries[i].name, entries[i].icon, entries[i].caption,
                                             RectLayout::At({0.5f, 0}, {x, 130}, {172, 150}), k_ENTRY);
  }
}

// The yes/no question (the rank reset), over the whole menu.
void AddDialog(GameObject& mainPanel) {
  GameObject* canvasObject = GameObject::Create("DialogCanvas", &mainPanel.GetTransform());
  Canvas* canvas = canvasObject->AddComponent<Canvas>();
  // Above the main panel's canvas, which has order 0.
  canvas->m_sortingOrder = 40;
  canvas->m_expand = true;  // the window stays whole in landscape and on tall phones
  canvasObject->AddComponent<RectTransform>()->m_layout = RectLayout::Fill();
  PanelRootUIController* panelRoot = MakePanelRoot(canvasObject->GetTransform(), "DialogRoot");
  GameObject* window = UiNode("Dialog", panelRoot->GetTransform(), RectLayout::At({0.5f, 0.5f}, {0, 0}, {920, 640}));
  Panel(*window, Palette::k_UI_SHADOW, 48, Press::Catch);
  GameObject* title = UiNode("Title", window->GetTransform(), RectLayout::At({0.5f, 1}, {0, -80}, {860, 100}));
  GameObject* message = UiNode("Message", window->GetTransform(), RectLayout::At({0.5f, 0.5f}, {0, 40}, {860, 260}));
  // Sits on the window, while m_panelRoot points to the root around it, so the controller can
  // reach the whole dialog and not just the window.
  auto* dialog = window->AddComponent<CommonDialogPopupUIController>();
  dialog->m_panelRoot = panelRoot;
  dialog->m_titleText = Label(*title, "", 72.0f, Color::Hex(0xFFE27A));
  Text* body = Label(*message, "", 44.0f);
  body->m_wrap = true;
  body->m_lineSpacing = 1.2f;
  dialog->m_messageText = body;
  // Centres at -210 and 210 with a width of 360 leave 60 units between the two buttons and keep
  // both within the window's 920.
  dialog->m_okButton = MakeButton(window->GetTransform(), "OkButton", "ＯＫ", RectLayout::At({0.5f, 0}, {-210, 110}, {360, 130}), Color::Hex(0xE8604C));
  dialog->m_cancelButton = MakeButton(window->GetTransform(), "CancelButton", "ＣＡＮＣＥＬ", RectLayout::At({0.5f, 0}, {210, 110}, {360, 130}), k_ENTRY);
  // Looked up once here so that the controller can change the captions without searching. The
  // sizes below are set through these references, so each button must contain a Text.
  dialog->m_okButtonText = dialog->m_okButton->GetGameObject().GetComponentInChildren<Text>();
  dialog->m_cancelButtonText = dialog->m_cancelButton->GetGameObject().GetComponentInChildren<Text>();
  dialog->m_okButtonText->m_fontSize = 60.0f;
  dialog->m_cancelButtonText->m_fontSize = 60.0f;
}

}  // namespace

void AddMainPanel(GameObject& mainPanel) {
  GameObject* canvasObject = GameObject::Create("MainPanelCanvas", &mainPanel.GetTransform());
  canvasObject->AddComponent<Canvas>()->m_sortingOrder = 0;
  canvasObject->AddComponent<RectTransform>()->m_layout = RectLayout::Fill();
  Transform& canvas = canvasObject->GetTransform();
  auto* panel = canvasObject->AddComponent<MainPanelUIController>();
  AddEntries(canvas, *panel);
  AddDailyEntry(canvas, *panel);
  panel->m_userName = AddNameField(canvas);
  AddSettings(canvas, *panel);
  // Goes under the main panel's object, not its canvas, because the dialog brings its own; it
  // still lives and dies with the panel.
  AddDialog(mainPanel);
}

}  // namespace gf
