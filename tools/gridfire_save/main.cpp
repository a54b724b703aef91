// gridfire-save: the save file inspector.
//   gridfire-save decode FILE               prints the record as one JSON line (as the game loads it)
//   gridfire-save encode JSON|PATH|- FILE   writes FILE from a JSON record exactly as the game saves it
// Exit status: 0 done, 1 usage or input error, 2 FILE is not a usable save file. encode warns on
// stderr of values the game's loader would clamp, and writes them as given.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "Json.h"
#include "SaveJson.h"
#include "core/Log.h"
#include "engine/platform/Platform.h"
#include "storage/PersistentUserData.h"
#include "storage/UserDataManager.h"

namespace {

constexpr const char* k_help =
    "usage: gridfire-save decode FILE\n"
    "       gridfire-save encode JSON FILE\n"
    "       gridfire-save --help\n"
    "\n"
    "  decode FILE        load FILE as the game would (identifier, verifier, catalogue filter, value\n"
    "                     ranges) and print the record as one JSON object; status 2 and the reason on\n"
    "                     stderr when FILE is not a usable save file\n"
    "  encode JSON FILE   write FILE from a record as the game saves it. JSON is the object itself,\n"
    "                     a path to a file holding it, or - for standard input; it is parsed strictly\n"
    "                     (duplicate keys, leading zeros and invalid UTF-8 are refused). Missing keys\n"
    "                     keep the default profile's values; values the game would clamp on loading\n"
    "                     (a negative experience, say) are written as given, with a warning\n"
    "  --help             this text\n";

// "1 argument", "2 arguments".
std::string Arguments(size_t n) { return std::to_string(n) + (n == 1 ? " argument" : " arguments"); }

int Usage(const std::string& why) {
  std::cerr << "gridfire-save: " << why << "\n" << k_help;
  return 1;
}

int Decode(const std::string& path) {
  const gf::FileRead read = gf::Platform::Current().ReadFile(path);
  if (!read.Ok()) {
    std::cerr << "gridfire-save: " << read.error << "\n";
    return 2;
  }
  // The loader's messages go to stderr as they are, without the log's level tag.
  std::optional<gf::UserSaveDataStruct> record;
  std::string why;
  {
    gf::LogCapture capture;
    record = gf::PersistentUserData::ReadBuffer(read.bytes, &why);
    for (const auto& line : capture.Lines()) std::cerr << line.text << "\n";
  }
  if (!record) {
    std::cerr << "gridfire-save: " << path << " is not a usable save file: " << why << "\n";
    return 2;
  }
  std::cout << gf::savejson::ToJson(*record) << "\n";
  return 0;
}

// The JSON text of `source`: inline when it opens like a JSON value, standard input for "-", else a file.
bool ReadJsonSource(const std::string& source, std::string& text, std::string& error) {
  if (source == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    if (std::cin.bad()) {
      error = "cannot read standard input";
      return false;
    }
    return true;
  }
  const size_t first = source.find_first_not_of(" \t\r\n");
  if (first != std::string::npos && (source[first] == '{' || source[first] == '[')) {
    text = source;
    return true;
  }
  const gf::FileRead read = gf::Platform::Current().ReadFile(source);
  if (!read.Ok()) {
    error = read.error;
    return false;
  }
  text.assign(read.bytes.begin(), read.bytes.end());
  return true;
}

int Encode(const std::string& source, const std::string& path) {
  std::string text;
  std::string error;
  if (!ReadJsonSource(source, text, error)) {
    std::cerr << "gridfire-save: " << error << "\n";
    return 1;
  }
  gf::json::Value value;
  if (!gf::json::Parse(text, value, error)) {
    std::cerr << "gridfire-save: bad JSON: " << error << "\n";
    return 1;
  }
  gf::UserSaveDataStruct record = gf::UserDataManager::GetDefaultUserSaveData();
  if (!gf::savejson::FromJson(value, record, error)) {
    std::cerr << "gridfire-save: bad record: " << error << "\n";
    return 1;
  }
  // Written as given (a test may want such a file), but the game would not keep these values.
  gf::UserSaveDataStruct loaded = record;
  for (const std::string& note : gf::PersistentUserData::ClampValues(loaded))
    std::cerr << "gridfire-save: warning: " << note << " when the game loads it\n";
  const auto bytes = gf::PersistentUserData::BuildBuffer(record);
  if (const gf::FileResult written = gf::Platform::Current().WriteFileAtomically(path, bytes); !written) {
    std::cerr << "gridfire-save: " << written.error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (const auto& arg : args)
    if (arg == "--help" || arg == "-h") {
      std::cout << k_help;
      return 0;
    }
  if (args.empty()) return Usage("expected a command (decode or encode)");
  if (args[0] == "decode") {
    if (args.size() != 2) return Usage("decode: expected one FILE, got " + Arguments(args.size() - 1));
    return Decode(args[1]);
  }
  if (args[0] == "encode") {
    if (args.size() != 3)
      return Usage("encode: expected JSON and FILE, got " + Arguments(args.size() - 1));
    return Encode(args[1], args[2]);
  }
  return Usage("unknown command '" + args[0] + "'");
}
