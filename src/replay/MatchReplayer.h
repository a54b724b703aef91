#pragma once
// MatchReplayer: plays a MatchRecord again without any views, step for step as the driver did,
// and compares the state with every checkpoint.
#include <cstdint>
#include <functional>
#include <vector>

#include "replay/MatchRecord.h"

namespace gf {

struct ReplayPlacing {
  int32_t participant = 0;
  int32_t place = 0;      // 1 = winner
  int32_t deathStep = 0;  // 0 for the survivor
  bool operator==(const ReplayPlacing&) const = default;
};

struct ReplayOutcome {
  bool matches = true;      // every checkpoint agreed
  int32_t divergedStep = 0;  // the first checkpoint that did not (0: none)
  uint64_t expectedHash = 0, actualHash = 0;  // at divergedStep
  int32_t steps = 0;        // steps run
  uint64_t finalHash = 0;   // after the last step run
  bool over = false;        // the match ended (rather than being left early)
  std::vector<ReplayPlacing> placings;  // settled places, first out to winner
};

// Re-simulates `record` (which the caller has validated) up to its last checkpoint or the match's
// end, calling onCheckpoint with each recorded checkpoint and the hash found there, and stops at
// the first that differs. Reseeds the shared stream; uses Pool<GameState> (initialised on demand).
ReplayOutcome ReplayMatch(const MatchRecord& record,
                          const std::function<void(const MatchRecord::Checkpoint&, uint64_t found)>& onCheckpoint = {});

}  // namespace gf
