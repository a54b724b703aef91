// libFuzzer target: any bytes as a save file. The loader must reject or read them without crashing
// or reading out of bounds. Build with clang and -DGRIDFIRE_FUZZ=ON (see CMakeLists.txt).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Log.h"
#include "storage/PersistentUserData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool s_quiet = (gf::SetMinLogLevel(gf::LogLevel::Error), true);
  (void)s_quiet;
  const std::vector<uint8_t> bytes(data, data + size);
  if (auto record = gf::PersistentUserData::ReadBuffer(bytes)) {
    // Whatever was read must write back.
    gf::PersistentUserData::BuildBuffer(*record);
  }
  return 0;
}
