// gridfire-save: the save file inspector.
//   gridfire-save decode FILE        prints the record as one JSON line (as the game would load it)
//   gridfire-save encode JSON FILE   writes FILE from a JSON record exactly as the game saves it
// Exit status: 0 done, 1 usage or input error, 2 FILE is not a usable save file.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "Json.h"
#include "SaveJson.h"
#include "core/DataFiles.h"
#include "core/Log.h"
#include "storage/PersistentUserData.h"
#include "storage/UserDataManager.h"

namespace {

int Usage() {
  std::cerr << "usage: gridfire-save decode FILE\n"
               "       gridfire-save encode JSON FILE\n";
  return 1;
}

int Decode(const std::string& path) {
  const auto content = gf::ReadWholeFile(path);
  if (!content) {
    std::cerr << "gridfire-save: cannot read " << path << "\n";
    return 2;
  }
  // The loader's messages go to stderr as they are, without the log's level tag.
  std::optional<gf::UserSaveDataStruct> record;
  {
    gf::LogCapture capture;
    record = gf::PersistentUserData::ReadBuffer(std::vector<uint8_t>(content->begin(), content->end()));
    for (const auto& line : capture.Lines()) std::cerr << line.text << "\n";
  }
  if (!record) return 2;
  std::cout << gf::savejson::ToJson(*record) << "\n";
  return 0;
}

int Encode(const std::string& text, const std::string& path) {
  gf::json::Value value;
  std::string error;
  if (!gf::json::Parse(text, value, error)) {
    std::cerr << "gridfire-save: bad JSON: " << error << "\n";
    return 1;
  }
  gf::UserSaveDataStruct record = gf::UserDataManager::GetDefaultUserSaveData();
  if (!gf::savejson::FromJson(value, record, error)) {
    std::cerr << "gridfire-save: bad record: " << error << "\n";
    return 1;
  }
  if (!gf::PersistentUserData::WriteFileAtomically(path, gf::PersistentUserData::BuildBuffer(record), error)) {
    std::cerr << "gridfire-save: " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "decode") return Decode(args[1]);
  if (args.size() == 3 && args[0] == "encode") return Encode(args[1], args[2]);
  return Usage();
}
