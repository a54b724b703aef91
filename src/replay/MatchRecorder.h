#pragma once
// MatchRecorder: builds a match's MatchRecord as the driver steps it — the set-up once, then each
// step's local input and, every MatchRecord::k_CHECKPOINT_STEPS steps and at the end, the hash.
#include <cstdint>

#include "replay/MatchRecord.h"

namespace gf {

class MatchRecorder {
 public:
  // Starts a record from the match's set-up (seed, board, theme, difficulty, participants,
  // localSearch, playedAt); its inputs and checkpoints are dropped.
  void Begin(MatchRecord setup);
  // After each step: the input participant 0 was given, whether the start signal had come, the
  // state the step produced and whether the match ended with it.
  void OnStep(GameState::Input local, bool started, const GameState& after, bool over);
  // A console command changed the state outside the inputs: the record cannot be played back.
  void MarkTampered() { m_tampered = true; }
  bool Tampered() const { return m_tampered; }
  // Whether the match has stepped at all since Begin.
  bool Stepped() const { return m_lastStep > 0; }

  // The record so far, with a checkpoint after the last step taken (a match left early ends there).
  MatchRecord Finish() const;

 private:
  MatchRecord m_record;
  int32_t m_lastStep = 0;
  uint64_t m_lastHash = 0;
  bool m_localActive = true;  // participant 0 before the next step
  bool m_tampered = false;
};

}  // namespace gf
