/*
 * Serves the clock and seed from values a test has set, or from the system when unset, and keeps
 * analytics tokens in memory.
 */
#include "engine/platform/headless/HeadlessPlatform.h"

#include <random>

namespace gf {

HeadlessPlatform::HeadlessPlatform(std::string folder, FileSystem& files)
    : Platform(files), m_folder(std::move(folder)) {}

UtcTime HeadlessPlatform::UtcNow() const {
  if (m_now) return *m_now;
  return std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now());
}

int32_t HeadlessPlatform::GuidHashSeed() {
  if (m_seed) return *m_seed;
  std::random_device device;
  return static_cast<int32_t>(device());
}

bool HeadlessPlatform::TrackAnalyticsEvent(const std::string& eventToken) {
  // Recorded before the base call, so the token is listed even when queueing fails and false is
  // returned.
  m_events.push_back(eventToken);
  return Platform::TrackAnalyticsEvent(eventToken);
}

std::string HeadlessPlatform::DefaultDataFolder() const { return m_folder.empty() ? XdgDataFolder() : m_folder; }

}  // namespace gf
