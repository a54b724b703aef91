#include "game/AnalyticsWiring.h"

#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "core/Scheduler.h"
#include "engine/platform/AnalyticsUploader.h"
#include "engine/platform/Platform.h"
#include "profile/UserData.h"

namespace gf {

Subscription FollowRankUpsToAnalytics(UserData& profile) {
  // The rank moves inside the experience change, before the profile manager has saved it; the
  // event waits for the next frame, so that nothing the analytics file does can come before the
  // save (a hung or failed queue must never cost the player's experience).
  struct Link {
    std::vector<std::string> pending;
    bool scheduled = false;
    Subscription flush;
    Subscription ranks;
  };
  auto link = std::make_shared<Link>();
  link->ranks = profile.Rank.AsObservable().DistinctUntilChanged().Pairwise().Subscribe(
      [weak = std::weak_ptr<Link>(link)](const Pair<RankData>& ranks) {
        if (ranks.current.ID <= ranks.previous.ID || ranks.previous.IsOverRank) return;
        if (ranks.current.Token.empty()) {
          LogWarning("[Analytics] Rank ", ranks.current.ID, " has no event token (rank_tokens.txt unread?); not tracked.");
          return;
        }
        const auto held = weak.lock();
        if (!held) return;
        held->pending.push_back(ranks.current.Token);
        if (held->scheduled) return;
        held->scheduled = true;
        held->flush = Scheduler::Main().Delay(0.0, [weak] {
          const auto due = weak.lock();
          if (!due) return;
          const std::vector<std::string> tokens = std::move(due->pending);
          due->pending.clear();
          due->scheduled = false;
          for (const std::string& token : tokens) Platform::Current().TrackAnalyticsEvent(token);
        });
      });
  return Subscription([link] {
    link->ranks.Dispose();
    link->flush.Dispose();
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
