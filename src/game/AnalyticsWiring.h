#pragma once
// The results screen's rank-ups reach the platform's analytics sink here, so that neither layer
// reaches into the other.
namespace gf {

// From now on each rank-up won on the results screen from below the over-ranks tracks one event
// with the new rank's token. A second call changes nothing. Main thread only.
void FollowRankUpsToAnalytics();

}  // namespace gf
