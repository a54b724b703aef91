#pragma once
// The last few seconds of frame costs for the console's graph: per rendered frame, the wall time of
// the match's simulation steps, of the opponents' search inside them, and of drawing, in milliseconds.
// A fixed ring; recording never allocates.
#include <array>
#include <cstddef>

namespace gf {

struct FrameTimes {
  float stepMs = 0;    // simulation steps of the frame, search excluded
  float searchMs = 0;  // the opponents' search of the frame's steps
  float drawMs = 0;    // collecting and drawing the scene and the interface
};

class FrameTimeHistory {
 public:
  // Frames kept: five seconds at 60 frames per second.
  static constexpr size_t k_FRAMES = 300;
  enum class Series { STEP, SEARCH, DRAW };

  void Record(const FrameTimes& times);
  // Frames recorded so far, at most k_FRAMES.
  size_t Count() const { return m_count; }
  // Frame `i` of the kept ones, 0 the oldest.
  const FrameTimes& At(size_t i) const { return m_frames[(m_next + k_FRAMES - m_count + i) % k_FRAMES]; }
  // One series, oldest first, for a plotting call (`index` < Count()).
  float Value(Series series, size_t index) const;
  // Largest value of a series over the kept frames (0 when empty).
  float Max(Series series) const;
  // Mean of a series over the kept frames (0 when empty).
  float Mean(Series series) const;

 private:
  std::array<FrameTimes, k_FRAMES> m_frames{};
  size_t m_next = 0;
  size_t m_count = 0;
};

}  // namespace gf
