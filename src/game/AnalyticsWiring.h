#pragma once
// The profile's rank-ups reach the platform's analytics sink here, and the sink's queue reaches the
// configured endpoint, so that neither the profile nor the platform knows the other.
#include "core/Reactive.h"

namespace gf {

class UserData;

// While the returned subscription lives, each rise of `profile`'s rank from below the over-ranks
// queues one analytics event with the new rank's token (a jump over several ranks is one event),
// at the main scheduler's next tick: after the profile manager has saved the change. Main thread only.
[[nodiscard]] Subscription FollowRankUpsToAnalytics(UserData& profile);
// When an endpoint is configured (AnalyticsEndpoint::Resolve), delivers the queue from now on,
// polled once per frame; otherwise nothing leaves the machine. A second call changes nothing.
void StartAnalyticsDelivery();

}  // namespace gf
