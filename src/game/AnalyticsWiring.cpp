#include "game/AnalyticsWiring.h"

#include "engine/platform/Platform.h"
#include "ui/results/ResultsScreenUIController.h"

namespace gf {

void FollowRankUpsToAnalytics() {
  static Subscription s_link = ResultsScreenUIController::RankedUp().Subscribe([](const RankData& rank) {
    Platform::Current().TrackAnalyticsEvent(rank.Token);
  });
}

}  // namespace gf
