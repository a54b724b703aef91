/*
 * Times the frames between the menu's cover appearing and the start of play. Three engine hooks do
 * the work: the frame's start takes the clocks, the point before rendering takes them again, and
 * the point after rendering works out the durations and keeps the longest. The hooks hold a
 * pointer to this object, so it must outlive their use by the engine.
 */
#include "game/MatchStartStats.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "app/StateController.h"
#include "engine/Engine.h"
#include "engine/ScreenFade.h"
#include "match/GameFieldController.h"

namespace gf {
namespace {

// This thread's processor time: what a frame cost us, whatever else the machine was running.
double ThreadCpuNow() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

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
    m_cpuStart = ThreadCpuNow();
    // The only way into the measured window. The phase does not return to Menu, so just the first
    // match start is measured.
    if (m_phase == Phase::Menu && InMenu() && CoverShown()) m_phase = Phase::Starting;
  });
  engine.AddHook(Engine::Phase::BeforeRender, [this] {
    m_beforeRender = Now();
    m_cpuBeforeRender = ThreadCpuNow();
  });
  engine.AddHook(Engine::Phase::AfterRender, [this] {
    if (m_phase != Phase::Starting || m_frameStart < 0) return;
    const double ms = (Now() - m_frameStart) * 1000.0;
    const double update = (m_beforeRender - m_frameStart) * 1000.0;
    const double updateCpu = (m_cpuBeforeRender - m_cpuStart) * 1000.0;
    ++m_frames;
    if (ms > m_longest) {
      m_longest = ms;
      m_longestAt = m_frames;
    }
    if (update > m_longestUpdate) {
      m_longestUpdate = update;
      m_longestUpdateCpu = updateCpu;
      m_longestUpdateAt = m_frames;
    }
    const GameFieldController* field = GameFieldController::Current();
    // Runs before m_stepped is set below, so the frame in which the first step shows up still
    // counts towards this maximum.
    if (!m_stepped) m_untilFirstStep = std::max(m_untilFirstStep, ms);
    if (field && field->PreviousState()) m_stepped = true;
    // The frame that finds play started has already been counted above and is the last one
    // measured.
    if (field && field->PlayStarted()) m_phase = Phase::Done;
  });
}

void MatchStartStats::Print(std::FILE* out) const {
  if (m_frames == 0) return;
  std::fprintf(out, "match_start frames %d longest_ms %.2f at %d first_step_ms %.2f longest_update_ms %.2f (thread %.2f) at %d\n",
               m_frames, m_longest, m_longestAt, m_untilFirstStep, m_longestUpdate, m_longestUpdateCpu, m_longestUpdateAt);
}

}  // namespace gf
