#pragma once
// Sharing the match on the field as a replay link (ReplayLink): the results screen's SHARE.
//
// A link starts with the game's page address. In the browser that is the page's own
// (Platform::PageAddress); the desktop is no page, so it uses a set address (gridfire
// --share-address), by default the one `scripts/play.sh --web` serves the browser version at.
#include <string>

namespace gf {

constexpr const char* k_DEFAULT_SHARE_ADDRESS = "http://localhost:8080/";

// The address desktop links start with; "" restores the default.
void SetShareAddress(const std::string& address);
// The page's address without its fragment where there is a page, else the set address.
std::string ShareAddress();

// The link of the match on the field (or of the one being played back), as far as it has run;
// "" when there is none to share: no match, not yet stepped, or changed by a console command.
std::string CurrentMatchLink();

}  // namespace gf
