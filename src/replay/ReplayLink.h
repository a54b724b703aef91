#pragma once
// ReplayLink: a replay file as a link, the game's page address with the file in its fragment:
//   https://host/path/#gfr1.<base64url of the ByteCompression-packed file>
// "gfr1" names this layout; a later layout takes another number, and an older game refuses it
// instead of misreading it. The fragment never reaches a server, so a link is shared without
// the replay being uploaded anywhere.
//
// Opening trusts nothing: a text past k_MAX_LINK_CHARS, without the fragment, of another layout,
// not base64url, not a sound compressed stream or expanding past the replay file's own limit is
// refused with the reason in words before the file itself goes to MatchRecordFile::Decode.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "replay/MatchRecord.h"
#include "replay/MatchRecordFile.h"

namespace gf::ReplayLink {

constexpr std::string_view k_FRAGMENT_PREFIX = "#gfr1.";
// A 90 s match's link is under two thousand characters; longer texts are not ours. It also
// keeps links within what chat apps and address bars take.
constexpr size_t k_MAX_LINK_CHARS = 16 * 1024;

// "#gfr1.…" for the replay file `file`.
std::string Fragment(std::span<const uint8_t> file);
// `base` (any fragment of its own dropped) followed by the file's fragment.
std::string Link(std::string_view base, std::span<const uint8_t> file);
// The link of `record`'s file; "" when the record cannot be stored (MatchRecordFile::Validate).
std::string LinkOf(std::string_view base, const MatchRecord& record);

// Whether `text` is meant as a replay link (it holds a fragment of ours or of another layout of
// ours), as opposed to a file name: a command line uses this to tell the two apart.
bool LooksLikeLink(std::string_view text);

// The replay file carried by `text` (a whole address or just its fragment, surrounding blanks
// ignored); nothing, with why in `error`, when it carries none (see the banner).
std::optional<std::vector<uint8_t>> FileOf(std::string_view text, std::string& error);
// The record carried by `text`: FileOf, then MatchRecordFile::Decode (DAMAGED for a bad link).
MatchRecordFile::Decoded Open(std::string_view text);

}  // namespace gf::ReplayLink
