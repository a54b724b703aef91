// libFuzzer target: any bytes as a replay file. The reader must refuse or read them without
// crashing or reading out of bounds, and what it reads must be a sound record that writes back
// to a file reading the same. Build with clang and -DGRIDFIRE_FUZZ=ON (see CMakeLists.txt).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "replay/MatchRecordFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const gf::MatchRecordFile::Decoded decoded = gf::MatchRecordFile::Decode(std::span(data, size));
  if (!decoded.record) return 0;
  if (!gf::MatchRecordFile::Validate(*decoded.record).empty()) std::abort();
  const gf::MatchRecordFile::Decoded again = gf::MatchRecordFile::Decode(gf::MatchRecordFile::Encode(*decoded.record));
  if (!again.record || !(*again.record == *decoded.record)) std::abort();
  return 0;
}
