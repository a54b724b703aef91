/*
 * Turns changes of the profile's rank into analytics events and, in native builds, sets up the
 * per-frame polling that sends queued events out. The two functions share no state here: the first
 * hands events to the platform, the second gives that same platform to the uploader.
 */
#include "game/AnalyticsWiring.h"

#include <memory>
#include <string>

#include "core/Log.h"
#include "core/Scheduler.h"
#include "engine/platform/AnalyticsUploader.h"
#include "engine/platform/Platform.h"
#include "profile/UserData.h"

namespace gf {

Subscription FollowRankUpsToAnalytics(UserData& profile) {
  return profile.Rank.AsObservable().DistinctUntilChanged().Pairwise().Subscribe([](const Pair<RankData>& ranks) {
    // The pair exists only once a second distinct rank arrives, so the rank at subscription time
    // sends nothing. A drop, or any move that starts from an over-rank, is ignored.
    if (ranks.current.ID <= ranks.previous.ID || ranks.previous.IsOverRank) return;
    if (ranks.current.Token.empty()) {
      LogWarning("[Analytics] Rank ", ranks.current.ID, " has no event token (rank_tokens.txt unread?); not tracked.");
      return;
    }
    Platform::Current().TrackAnalyticsEvent(ranks.current.Token);
  });
}

void StartAnalyticsDelivery() {
#ifdef __EMSCRIPTEN__
  // The browser has no libcurl; its events wait in the queue (a fetch-based sender is not built).
  LogInfo("[Analytics] The browser build keeps events in the local queue.");
#else
  // Members are destroyed in reverse order, so the polling ends before the uploader it calls goes
  // away.
  struct Delivery {
    std::unique_ptr<AnalyticsUploader> uploader;
    Subscription polling;
  };
  static Delivery s_delivery;
  static bool s_started = false;
  if (s_started) return;
  // Set before the endpoint is resolved, so a first call that finds none is final: later calls do
  // not look again.
  s_started = true;
  const std::string endpoint = AnalyticsEndpoint::Resolve(Platform::Current());
  if (endpoint.empty()) {
    LogInfo("[Analytics] No endpoint configured; events stay in the local queue.");
    return;
  }
  LogInfo("[Analytics] Delivering queued events to ", endpoint);
  s_delivery.uploader = std::make_unique<AnalyticsUploader>(Platform::Current(), endpoint);
  s_delivery.polling = Scheduler::Main().EveryUpdate().Subscribe([](int64_t) {
    if (s_delivery.uploader) s_delivery.uploader->Poll(Scheduler::Main().Now());
  });
#endif
}

}  // namespace gf
