#pragma once
// The frames from START to the first step of play, for --stats: the menu's cover fading in, the
// match being built behind it, the cover fading out and the camera's fly-in. None of them may
// stall; this keeps the longest one (our own code, from the frame's start to before the swap).
#include <cstdio>

namespace gf {

class Engine;

class MatchStartStats {
 public:
  void Attach(Engine& engine);
  // "match_start frames N longest_ms X at F first_step_ms Y longest_update_ms U (thread T) at G",
  // or nothing when no match started.
  void Print(std::FILE* out) const;

 private:
  enum class Phase { Menu, Starting, Done };
  Phase m_phase = Phase::Menu;
  double m_frameStart = -1;
  double m_beforeRender = -1;
  double m_cpuStart = 0, m_cpuBeforeRender = 0;  // this thread's processor time, seconds
  int m_frames = 0;           // frames in the window
  double m_longest = 0;       // ms
  int m_longestAt = 0;        // which of them, from 1
  double m_untilFirstStep = 0;  // the longest before the match's first step, ms
  // The longest update (the frame before the scene is collected and drawn, the GL driver's work
  // left out), ms of wall time and of this thread's processor time, and which frame it was.
  double m_longestUpdate = 0, m_longestUpdateCpu = 0;
  int m_longestUpdateAt = 0;
  bool m_stepped = false;
};

}  // namespace gf
