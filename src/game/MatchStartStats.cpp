#include "game/MatchStartStats.h"

#include <algorithm>
#include <chrono>

#include "app/StateController.h"
#include "engine/Engine.h"
#include "engine/ScreenFade.h"
#include "match/GameFieldController.h"

namespace gf {
namespace {

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

bool InMenu() {
  StateController* states = StateController::Current();
  return states && states->GameState().Value() == State::MAIN_MENU;
}

// START fades the menu's cover in; nothing else covers the menu.
bool CoverShown() {
  ScreenFade* fade = FindObjectOfType<ScreenFade>();
  return fade && fade->Opacity() > 0.0f;
}

}  // namespace

void MatchStartStats::Attach(Engine& engine) {
  engine.AddHook(Engine::Phase::FrameStart, [this] {
    m_frameStart = Now();
    if (m_phase == Phase::Menu && InMenu() && CoverShown()) m_phase = Phase::Starting;
  });
  engine.AddHook(Engine::Phase::AfterRender, [this] {
    if (m_phase != Phase::Starting || m_frameStart < 0) return;
    const double ms = (Now() - m_frameStart) * 1000.0;
    ++m_frames;
    if (ms > m_longest) {
      m_longest = ms;
      m_longestAt = m_frames;
    }
    const GameFieldController* field = GameFieldController::Current();
    if (!m_stepped) m_untilFirstStep = std::max(m_untilFirstStep, ms);
    if (field && field->PreviousState()) m_stepped = true;
    if (field && field->PlayStarted()) m_phase = Phase::Done;
  });
}

void MatchStartStats::Print(std::FILE* out) const {
  if (m_frames == 0) return;
  std::fprintf(out, "match_start frames %d longest_ms %.2f at %d first_step_ms %.2f\n", m_frames, m_longest, m_longestAt,
               m_untilFirstStep);
}

}  // namespace gf
