#include "replay/MatchRecorder.h"

#include <utility>

#include "replay/MatchSteps.h"
#include "sim/SimulationVersion.h"

namespace gf {

void MatchRecorder::Begin(MatchRecord setup) {
  m_record = std::move(setup);
  m_record.formatVersion = MatchRecord::k_FORMAT_VERSION;
  m_record.simulationVersion = k_SIMULATION_VERSION;
  m_record.firstStartedStep = 0;
  m_record.inputs.clear();
  m_record.checkpoints.clear();
  m_lastStep = 0;
  m_lastHash = 0;
  m_localActive = true;
  m_tampered = false;
}

void MatchRecorder::OnStep(GameState::Input local, bool started, const GameState& after, bool over) {
  const int32_t step = after.m_gameTime;
  m_lastStep = step;
  m_lastHash = MatchSteps::StateHash(after);
  // The call that ends a match runs no step (the time stays) and only settles the last places:
  // its input is never read, and the final checkpoint Finish adds holds what it settled.
  if (over) {
    if (!m_record.checkpoints.empty() && m_record.checkpoints.back().step == step) m_record.checkpoints.pop_back();
    return;
  }
  if (!started) m_record.firstStartedStep = step + 1;
  // The search's choices for an autoplayed participant 0 come again on replay, and a participant
  // out of the match has its input ignored: neither is kept.
  if (local != GameState::Input::NONE && m_localActive && !m_record.localSearch) m_record.inputs.push_back({step, local});
  m_localActive = after.m_playerStates[0].m_active;
  if (step % MatchRecord::k_CHECKPOINT_STEPS == 0) m_record.checkpoints.push_back({step, m_lastHash});
}

MatchRecord MatchRecorder::Finish() const {
  MatchRecord r = m_record;
  if (m_lastStep > 0 && (r.checkpoints.empty() || r.checkpoints.back().step != m_lastStep))
    r.checkpoints.push_back({m_lastStep, m_lastHash});
  return r;
}

}  // namespace gf
