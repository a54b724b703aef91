// libFuzzer target: any bytes as a replay file, as a replay link and as the link's compressed
// stream. The readers must refuse or read them without crashing or reading out of bounds; a file
// they read must be a sound record that writes back to a file (and a link) reading the same, and
// a stream that expands must expand again to the same bytes once compressed anew. Build with
// clang and -DGRIDFIRE_FUZZ=ON (see CMakeLists.txt).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "replay/Base64Url.h"
#include "replay/ByteCompression.h"
#include "replay/MatchRecordFile.h"
#include "replay/ReplayLink.h"

namespace {

void CheckRead(const gf::MatchRecordFile::Decoded& decoded) {
  if (!decoded.record) {
    if (decoded.error.empty()) std::abort();
    return;
  }
  if (!gf::MatchRecordFile::Validate(*decoded.record).empty()) std::abort();
  const gf::MatchRecordFile::Decoded again = gf::MatchRecordFile::Decode(gf::MatchRecordFile::Encode(*decoded.record));
  if (!again.record || !(*again.record == *decoded.record)) std::abort();
  const gf::MatchRecordFile::Decoded linked = gf::ReplayLink::Open(gf::ReplayLink::LinkOf("https://x/", *decoded.record));
  if (!linked.record || !(*linked.record == *decoded.record)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  CheckRead(gf::MatchRecordFile::Decode(bytes));
  // The bytes as the text of a link, and as the compressed stream inside one.
  CheckRead(gf::ReplayLink::Open(std::string_view(reinterpret_cast<const char*>(data), size)));
  CheckRead(gf::ReplayLink::Open(std::string(gf::ReplayLink::k_FRAGMENT_PREFIX) + gf::Base64Url::Encode(bytes)));
  std::string error;
  if (const auto expanded = gf::ByteCompression::Expand(bytes, gf::MatchRecordFile::k_MAX_BYTES, error)) {
    const auto again = gf::ByteCompression::Expand(gf::ByteCompression::Compress(*expanded), gf::MatchRecordFile::k_MAX_BYTES, error);
    if (!again || *again != *expanded) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
