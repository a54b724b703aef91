// libFuzzer target: any bytes as the JSON record of `gridfire-save encode`. The strict reader and
// the record's field checks must refuse or take them without crashing, however deep or odd they
// are; what they take must build a save file. Build as CMakeLists.txt says.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Json.h"
#include "SaveJson.h"
#include "storage/PersistentUserData.h"
#include "storage/UserDataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  gf::json::Value value;
  std::string error;
  if (!gf::json::Parse(text, value, error)) return 0;
  gf::UserSaveDataStruct record = gf::UserDataManager::GetDefaultUserSaveData();
  if (gf::savejson::FromJson(value, record, error)) gf::PersistentUserData::BuildBuffer(record);
  return 0;
}
