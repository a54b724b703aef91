// The save path that runs synchronously on the main thread after every change of a saved value.
#include <benchmark/benchmark.h>

#include <filesystem>

#include <unistd.h>

#include "storage/DataFolder.h"
#include "storage/PersistentUserData.h"
#include "storage/UserDataManager.h"

namespace {

gf::UserSaveDataStruct FullRecord() {
  gf::UserSaveDataStruct record = gf::UserDataManager::GetDefaultUserSaveData();
  record.name = "Christopher";
  record.skinIDs = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  record.gameRecordData = {250, 120, 130, 400, std::vector<gf::GameRecordRoundSaveDataStruct>(10, {true, 3})};
  record.tournamentData = {3, false, gf::Clock::UtcNow()};
  return record;
}

// Building the buffer of a full profile (15 skins, 10 recent matches).
void BM_SaveBuildBuffer(benchmark::State& state) {
  const auto record = FullRecord();
  for (auto _ : state) benchmark::DoNotOptimize(gf::PersistentUserData::BuildBuffer(record));
}
BENCHMARK(BM_SaveBuildBuffer);

// One whole save: build, write a temporary file, flush it to disk, rename it over the old file.
void BM_SaveUserData(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / ("gridfire_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  gf::DataFolder::SetPersistentDataPath(folder.string());
  const auto record = FullRecord();
  for (auto _ : state) benchmark::DoNotOptimize(gf::PersistentUserData::SaveUserData(record));
  gf::DataFolder::SetPersistentDataPath("");
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveUserData)->Unit(benchmark::kMicrosecond);

// Reading the file back: read, verify, decode, catalogue filter.
void BM_SaveReadBuffer(benchmark::State& state) {
  const auto bytes = gf::PersistentUserData::BuildBuffer(FullRecord());
  for (auto _ : state) benchmark::DoNotOptimize(gf::PersistentUserData::ReadBuffer(bytes));
}
BENCHMARK(BM_SaveReadBuffer);

}  // namespace
