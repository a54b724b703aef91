/*
 * Keeps the newest frame costs in a ring and derives single values, peaks and means from it,
 * reading through At so that index 0 is the oldest frame.
 */
#include "debug/FrameTimeHistory.h"

#include <algorithm>

namespace gf {

void FrameTimeHistory::Record(const FrameTimes& times) {
  m_frames[m_next] = times;
  // After slot 299 comes slot 0, so the 301st frame replaces the first while m_count stays at 300.
  m_next = (m_next + 1) % k_FRAMES;
  m_count = std::min(m_count + 1, k_FRAMES);
}

float FrameTimeHistory::Value(Series series, size_t index) const {
  const FrameTimes& f = At(index);
  switch (series) {
    case Series::STEP: return f.stepMs;
    case Series::SEARCH: return f.searchMs;
    case Series::DRAW: return f.drawMs;
  }
  return 0;
}

float FrameTimeHistory::Max(Series series) const {
  float m = 0;
  for (size_t i = 0; i < m_count; ++i) m = std::max(m, Value(series, i));
  return m;
}

float FrameTimeHistory::Mean(Series series) const {
  // Leaves before the division below, which has no meaning without frames.
  if (m_count == 0) return 0;
  double sum = 0;
  for (size_t i = 0; i < m_count; ++i) sum += Value(series, i);
  return static_cast<float>(sum / m_count);
}

}  // namespace gf
