#include "ui/results/ReplaySharing.h"

#include "engine/platform/Platform.h"
#include "match/GameFieldController.h"
#include "replay/ReplayLink.h"

namespace gf {
namespace {

std::string& SetAddress() {
  static std::string s_address = k_DEFAULT_SHARE_ADDRESS;
  return s_address;
}

}  // namespace

void SetShareAddress(const std::string& address) { SetAddress() = address.empty() ? k_DEFAULT_SHARE_ADDRESS : address; }

std::string ShareAddress() {
  // The page's query holds test and picture flags (?seed, ?autoplay): not for a shared link.
  const std::string page = Platform::Current().PageAddress();
  if (!page.empty()) return page.substr(0, page.find_first_of("?#"));
  return SetAddress().substr(0, SetAddress().find('#'));
}

std::string CurrentMatchLink() {
  const GameFieldController* field = GameFieldController::Current();
  if (!field || field->RecordTampered()) return {};
  // A replay shares the record it plays, not its own re-recording of it.
  const MatchRecord record = field->PlaysBack() ? *field->PlaybackRecord() : field->Record();
  if (record.LastStep() == 0) return {};
  return ReplayLink::LinkOf(ShareAddress(), record);
}

}  // namespace gf
