#include "game/ReplayWiring.h"

#include "match/MatchSettings.h"
#include "storage/ReplayShelf.h"

namespace gf {

void KeepMatchReplays() {
  MatchSettings::Current().onMatchRecorded = [](const MatchRecord& record, int place) {
    ReplayShelf::Keep(record, place == 1);
  };
}

}  // namespace gf
