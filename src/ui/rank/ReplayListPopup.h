#pragma once
// The record screen's "Replays" list: the kept matches (ReplayShelf), newest first, one row each
// with when it was played, its board, the player's place and kills. A tap on a row closes the
// popups and watches that match (WatchReplay); a file that cannot be played shows as such and
// takes no taps. Each opening reads the shelf afresh.
#include <optional>
#include <string>
#include <vector>

#include "replay/MatchRecord.h"
#include "replay/MatchRecordFile.h"
#include "ui/rank/RankPopups.h"

namespace gf {

class GameObject;
class RectTransform;

// What one row of the list says.
struct ReplayRowTexts {
  std::string when;    // "2026-12-31 19:30" in local time, or "UNPLAYABLE"
  std::string board;   // "Board 6 · Meadow" (and " · Daily"), or in short why it cannot be played
  std::string place;   // "1st", "2nd" …; "–" unknown
  std::string kills;   // "3 kills"
};
// "1st", "2nd", "3rd", "4th" …; "–" for an unknown place (0).
std::string PlaceText(int place);
// "1 kill", "3 kills".
std::string KillsText(int kills);
// The row of a kept record, and of a file that could not be played (how it was refused).
ReplayRowTexts ReplayRowOf(const MatchRecord& record);
ReplayRowTexts UnplayableRow(MatchRecordFile::Refusal refusal);

class ReplayListPopupUIController : public BackButtonPopupUIController {
 public:
  static constexpr const char* k_EMPTY = "No replays yet";

  // Layout.
  Ref<RectTransform> m_content;  // the rows' parent in the scroll view
  Ref<Text> m_emptyText;
  // Closed together with this one when a replay starts.
  Ref<CommonPopupUIController> m_recordPopup;

  // Opens with the shelf's matches (`callBack` is not used).
  void Open(Action callBack = nullptr) override;

  static constexpr float k_ROW_HEIGHT = 170.0f;
  static constexpr float k_ROW_SPACING = 12.0f;

 private:
  GameObject* RowAt(size_t index);
  void Watch(size_t index);

  std::vector<Ref<GameObject>> m_rows;              // made as needed, reused by later openings
  std::vector<std::optional<MatchRecord>> m_records;  // each shown row's match; none: unplayable
  bool m_starting = false;
};

}  // namespace gf
