/*
 * Fills the list of kept matches and starts the one that is tapped. Open reads the shelf, loads
 * each entry into m_records and writes its texts into the row of the same index, which RowAt makes
 * on first need and later openings reuse. A tap goes by that index to Watch, which looks the match
 * up in m_records, closes the popups and hands a copy to WatchReplay. The free functions turn a
 * record, or the reason it was refused, into the texts of a row.
 */
#include "ui/rank/ReplayListPopup.h"

#include <chrono>
#include <cstdio>

#include "core/Clock.h"
#include "core/Log.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "match/ReplayWatch.h"
#include "storage/ReplayShelf.h"
#include "ui/Widgets.h"
#include "ui/widgets/PanelRootUIController.h"

namespace gf {

namespace {

const Color k_ROW = Color::Hex(0x3A6A94);
const Color k_ROW_UNPLAYABLE = Color::Hex(0x3B4654);
const Color k_WON = Color::Hex(0xFFD75E);
const Color k_DETAIL = Color::Hex(0xBFE3FF);

// Null for an unknown theme, which makes ReplayRowOf leave the theme out of the board text.
const char* ThemeName(int theme) {
  switch (theme) {
    case 1: return "Meadow";
    case 2: return "Desert";
    case 3: return "Snow";
    case 4: return "Night city";
    default: return nullptr;
  }
}

Text* RowText(GameObject& row, const char* name, const RectLayout& layout, float size, Color color, TextAnchor alignment) {
  Text* text = Label(*UiNode(name, row.GetTransform(), layout), "", size, color);
  text->m_alignment = alignment;
  return text;
}

}  // namespace

std::string PlaceText(int place) {
  if (place <= 0) return "–";
  // The last two digits decide first, since 11 to 13 take "th" whatever their last digit: 112
  // gives 12 and "112th", while 22 falls through to its last digit and gives "22nd".
  const int tens = place % 100;
  const char* suffix = tens >= 11 && tens <= 13 ? "th"
                       : place % 10 == 1       ? "st"
                       : place % 10 == 2       ? "nd"
                       : place % 10 == 3       ? "rd"
                                               : "th";
  return std::to_string(place) + suffix;
}

std::string KillsText(int kills) { return std::to_string(kills) + (kills == 1 ? " kill" : " kills"); }

ReplayRowTexts ReplayRowOf(const MatchRecord& r) {
  ReplayRowTexts t;
  // A time of zero or below counts as unknown and shows a dash, not a date around 1970.
  if (r.playedAt > 0) {
    const CivilTime c = Clock::ToLocal(UtcTime(std::chrono::seconds(r.playedAt)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", c.year, c.month, c.day, c.hour, c.minute);
    t.when = buf;
  } else {
    t.when = "–";
  }
  // Boards count from 1 for the player.
  t.board = "Board " + std::to_string(r.board + 1);
  // Board 5 with theme 1 reads "Board 6 · Meadow", and a positive dailyDay adds " · Daily".
  if (const char* theme = ThemeName(r.theme)) t.board += std::string(" · ") + theme;
  if (r.dailyDay > 0) t.board += " · Daily";
  t.place = PlaceText(r.place);
  t.kills = KillsText(r.kills);
  return t;
}

// Place and kills stay empty; Open writes them all the same, which wipes what a reused row showed
// before.
ReplayRowTexts UnplayableRow(MatchRecordFile::Refusal refusal) {
  ReplayRowTexts t;
  t.when = "UNPLAYABLE";
  t.board = refusal == MatchRecordFile::Refusal::DAMAGED ? "damaged file" : "from another version of the game";
  return t;
}

// Rows have to be asked for in rising order without gaps: a new one is appended, so its index must
// equal m_rows.size() to match its name and its click handler. Null when the row is new and there
// is no content node to put it in.
GameObject* ReplayListPopupUIController::RowAt(size_t index) {
  if (index < m_rows.size()) return m_rows[index].Get();
  RectTransform* content = m_content.Get();
  if (!content) return nullptr;
  GameObject* row = UiNode("Row" + std::to_string(index), content->GetTransform(), RectLayout::Fill());
  Image* panel = Panel(*row, k_ROW, 30, Press::Catch);
  Button* button = row->AddComponent<Button>();
  button->m_targetGraphic = panel;
  // Left: when and where; right: how it went.
  RowText(*row, "When", RectLayout::At({0.0f, 0.5f}, {310, 34}, {560, 70}), 52.0f, Palette::k_UI_TEXT, TextAnchor::MiddleLeft);
  Text* board = RowText(*row, "Board", RectLayout::At({0.0f, 0.5f}, {310, -40}, {560, 56}), 40.0f, k_DETAIL, TextAnchor::MiddleLeft);
  board->m_bestFit = true;
  board->m_minSize = 24.0f;
  RowText(*row, "Place", RectLayout::At({1.0f, 0.5f}, {-130, 30}, {220, 80}), 66.0f, Palette::k_UI_TEXT, TextAnchor::MiddleRight);
  RowText(*row, "Kills", RectLayout::At({1.0f, 0.5f}, {-130, -42}, {220, 56}), 40.0f, k_DETAIL, TextAnchor::MiddleRight);
  // Captures the index and not the record, so a reused row plays whatever the latest opening put
  // at its place.
  button->OnClick().Subscribe([this, index](const Unit&) { BeforeClick([this, index] { Watch(index); }); }).AddTo(Subscriptions());
  m_rows.emplace_back(row);
  return row;
}

void ReplayListPopupUIController::Open(Action) {
  CommonPopupUIController::Open(nullptr);
  // Watch leaves this set after starting a replay; without the reset a reopened list would ignore
  // taps.
  m_starting = false;
  const std::vector<ReplayShelf::Entry> entries = ReplayShelf::ListMatches();
  // Drops the matches of the last opening and sizes the list to this one, so Watch's bounds check
  // also covers the surplus rows hidden below.
  m_records.assign(entries.size(), std::nullopt);
  for (size_t i = 0; i < entries.size(); ++i) {
    GameObject* row = RowAt(i);
    if (!row) break;
    row->SetActive(true);
    std::string why;
    MatchRecordFile::Refusal refusal = MatchRecordFile::Refusal::NONE;
    // A file that fails to load leaves an empty slot: the reason goes to the log, the refusal
    // picks the text of the row.
    m_records[i] = ReplayShelf::Load(entries[i].name, &why, &refusal);
    const std::optional<MatchRecord>& record = m_records[i];
    if (!record) LogWarning("[Replays] ", entries[i].name, " cannot be played: ", why);
    const ReplayRowTexts texts = record ? ReplayRowOf(*record) : UnplayableRow(refusal);
    // Finds the texts by the child names given in RowAt; the result is used unchecked, so a name
    // must be changed in both places.
    auto text = [&](const char* child) { return row->GetTransform().Find(child)->GetGameObject().GetComponent<Text>(); };
    text("When")->m_text = texts.when;
    text("Board")->m_text = texts.board;
    text("Place")->m_text = texts.place;
    // Colours and the button's state are written for both outcomes, because the row may have held
    // another kind of match before.
    text("Place")->m_color = record && record->place == 1 ? k_WON : Palette::k_UI_TEXT;
    text("Kills")->m_text = texts.kills;
    row->GetComponent<Image>()->m_color = record ? k_ROW : k_ROW_UNPLAYABLE;
    row->GetComponent<Button>()->m_interactable = record.has_value();
  }
  // Rows left over from a longer list are hidden and kept for reuse.
  for (size_t i = entries.size(); i < m_rows.size(); ++i)
    if (GameObject* row = m_rows[i].Get()) row->SetActive(false);
  if (Text* empty = m_emptyText.Get()) empty->m_text = entries.empty() ? k_EMPTY : "";
  if (RectTransform* content = m_content.Get()) {
    // Each row counts with its spacing, so five matches give 5 × 182 = 910 units.
    content->m_layout.sizeDelta.y = (k_ROW_HEIGHT + k_ROW_SPACING) * static_cast<float>(entries.size());
    content->m_layout.anchoredPosition.y = 0.0f;  // the newest at the top
  }
}

void ReplayListPopupUIController::Watch(size_t index) {
  // The flag lets only the first tap through while the popups close; the bounds test has to
  // precede the access to the slot.
  if (m_starting || index >= m_records.size() || !m_records[index]) return;
  m_starting = true;
  if (CommonPopupUIController* recordPopup = m_recordPopup.Get()) recordPopup->Close(nullptr);
  // The lambda owns a copy of the record, so it does not depend on m_records, which the next Open
  // overwrites.
  Close([record = *m_records[index]] { WatchReplay(record); });
}

}  // namespace gf
