#pragma once
// Delivery of the analytics queue (Platform::k_analyticsQueueName) to the deployment's endpoint.
//
// Nothing is sent unless an endpoint is configured: the environment variable GRIDFIRE_ANALYTICS_URL,
// or else the first line of "analytics_endpoint.txt" in the data folder that is neither blank nor a
// '#' comment. Only https:// is accepted, and http:// for a loopback host (test endpoints).
//
// The uploader POSTs the queued events as one JSON array through a libcurl multi handle that Poll
// advances without ever waiting, so a frame never blocks on the network. Events leave the queue
// only once the endpoint answered 2xx: the delivered lines are cut from the file's front by an
// atomic rewrite, so events queued meanwhile stay. A failure waits and tries again, the wait doubling
// up to a cap. Delivery is at least once: a crash between the answer and the rewrite sends again.
// Lines not of the event shape are dropped unsent. An event the endpoint refuses (4xx but 408 and
// 429) is moved to "AnalyticsQueue.refused.jsonl" so the ones after it go; a refused request of
// several events is sent again one event a request to find the refused ones. A loopback endpoint
// is reached directly, never through a proxy named in the environment. Main thread only.
#include <memory>
#include <string>

namespace gf {

class Platform;

namespace AnalyticsEndpoint {

inline constexpr const char* k_envName = "GRIDFIRE_ANALYTICS_URL";
inline constexpr const char* k_configName = "/analytics_endpoint.txt";

// The configured endpoint, or empty when none is (or the configured one is refused, logged).
std::string Resolve(Platform& platform);
// Whether `url` may receive events: https:// with a host, or http:// to 127.0.0.1, ::1 or localhost.
bool IsAllowed(const std::string& url);
// Whether `url`'s host is 127.0.0.1, ::1 or localhost.
bool IsLoopback(const std::string& url);

}  // namespace AnalyticsEndpoint

class AnalyticsUploader {
 public:
  // Where refused events are kept, in the data folder.
  static constexpr const char* k_refusedName = "/AnalyticsQueue.refused.jsonl";

  struct Settings {
    double retrySeconds = 30.0;      // wait after the first failure
    double maxRetrySeconds = 900.0;  // the doubling stops here
    long timeoutSeconds = 20;        // one request, connection included
    int maxEventsPerRequest = 50;
  };

  // Delivers `platform`'s queue to `endpoint` (which must pass IsAllowed; asserts otherwise).
  AnalyticsUploader(Platform& platform, std::string endpoint, Settings settings);
  AnalyticsUploader(Platform& platform, std::string endpoint) : AnalyticsUploader(platform, std::move(endpoint), Settings{}) {}
  // Drops a request in flight; its events stay queued for the next run.
  ~AnalyticsUploader();
  AnalyticsUploader(const AnalyticsUploader&) = delete;
  AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

  // Call once per frame with a steady time in seconds: finishes what the network has done since,
  // and starts a request when events wait and no retry wait is running. Never blocks.
  void Poll(double now);

  bool InFlight() const;
  // Events delivered and cut from the queue so far.
  int DeliveredCount() const;
  // Failed requests in a row (0 after a success).
  int FailedAttempts() const;
  // Events the endpoint refused, set aside so far.
  int RefusedCount() const { return m_refused; }

 private:
  struct Transfer;
  void Start(double now);
  void Finish(double now, bool delivered);
  void Refused(double now, long status);

  Platform& m_platform;
  std::string m_endpoint;
  Settings m_settings;
  std::unique_ptr<Transfer> m_transfer;
  double m_nextAttempt = 0.0;
  int m_delivered = 0;
  int m_failures = 0;
  int m_refused = 0;
  int m_probing = 0;  // events still to send one a request after a refused batch
};

}  // namespace gf
