/*
 * Runs the analytics uploader against a real HTTP endpoint on the loopback interface and checks
 * what is sent and what stays in the queue file. The tests queue events through the platform or
 * write the file themselves, then poll the uploader until its counters show a delivery, refusal or
 * failure. Two clocks are in play: retry waits follow the simulated time handed to Poll(), while
 * network waits are bounded in real time. The endpoint answers on its own thread, so what it
 * shares with the test is atomic or behind a mutex. The last tests cover which endpoint URLs are
 * accepted and where the URL comes from.
 */
#include "engine/platform/AnalyticsUploader.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/Log.h"
#include "engine/PlatformTestUtil.h"
#include "engine/platform/AnalyticsQueue.h"
#include <algorithm>
#include <memory>

namespace gf {
namespace {

// A one-thread HTTP endpoint on 127.0.0.1 that answers every request with `status` and keeps the
// bodies it received. Everything it waits for is bounded, so a broken client cannot hang the test.
class LoopbackEndpoint {
 public:
  // The port is left at 0, so the system picks a free one and tests do not compete for a fixed
  // number.
  explicit LoopbackEndpoint(int status) : m_status(status) {
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(m_listen, 4);
    // Reads back the port that bind() chose; Url() and Origin() depend on it.
    socklen_t length = sizeof address;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    // Started last, because Serve() uses the listening socket from its first step.
    m_thread = std::thread([this] { Serve(); });
  }
  // The order matters: the flag ends the loop, join() waits until the thread has left it, and only
  // then is the socket it polls closed.
  ~LoopbackEndpoint() {
    m_stop = true;
    m_thread.join();
    ::close(m_listen);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/events"; }
  std::string Origin() const { return "http://127.0.0.1:" + std::to_string(m_port); }
  // The status is atomic, so a test can change the answer while the server thread is running.
  void SetStatus(int status) { m_status = status; }
  // Answers `status` to bodies that contain `part`, the usual status to the others.
  void RefuseBodiesWith(std::string part, int status) {
    std::lock_guard lock(m_mutex);
    m_refusedPart = std::move(part);
    m_refusedStatus = status;
  }
  // Returns a copy made under the lock, so the caller can read it while the server thread goes on
  // adding bodies.
  std::vector<std::string> Bodies() {
    std::lock_guard lock(m_mutex);
    return m_bodies;
  }

 private:
  void Serve() {
    while (!m_stop) {
      pollfd p{m_listen, POLLIN, 0};
      // The short poll brings the loop back to m_stop every 20 ms; a blocking accept() would leave
      // the destructor waiting in join().
      if (::poll(&p, 1, 20) <= 0) continue;
      const int client = ::accept(m_listen, nullptr, nullptr);
      if (client < 0) continue;
      std::string request;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      // The full request size is unknown until the header has arrived. Until then the largest
      // size_t keeps the read loop going.
      size_t need = std::string::npos;
      while (std::chrono::steady_clock::now() < deadline && request.size() < need) {
        pollfd c{client, POLLIN, 0};
        if (::poll(&c, 1, 20) <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(client, buffer, sizeof buffer);
        // The client closed the connection or the read failed; what has arrived so far is all
        // there will be.
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
        const size_t headerEnd = request.find("\r\n\r\n");
        if (headerEnd != std::string::npos && need == std::string::npos) {
          const size_t at = request.find("Content-Length: ");
          // 16 is the length of "Content-Length: ". A request without that header counts as having
          // no body.
          const size_t length = at == std::string::npos ? 0 : std::strtoul(request.c_str() + at + 16, nullptr, 10);
          // The 4 covers the blank line "\r\n\r\n" between header and body. With a header end at
          // 100 and a length of 50, reading stops at 154 bytes.
          need = headerEnd + 4 + length;
        }
      }
      int status = m_status.load();
      // A request whose header never ended is answered but not recorded, so Bodies() holds only
      // requests with a recognisable body.
      if (need != std::string::npos) {
        std::lock_guard lock(m_mutex);
        m_bodies.push_back(request.substr(request.find("\r\n\r\n") + 4));
        // The refusal looks at the body just stored, so a batch is refused as a whole when one of
        // its events contains the part.
        if (!m_refusedPart.empty() && m_bodies.back().find(m_refusedPart) != std::string::npos) status = m_refusedStatus;
      }
      // One answer per connection: the header announces the close, and the empty length tells the
      // client not to wait for a body.
      const std::string answer = "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      (void)!::write(client, answer.data(), answer.size());
      ::close(client);
    }
  }

  std::atomic<int> m_status;
  std::atomic<bool> m_stop{false};
  int m_listen = -1;
  int m_port = 0;
  // Guards m_bodies, m_refusedPart and m_refusedStatus, which the test and the server thread both
  // use.
  std::mutex m_mutex;
  std::vector<std::string> m_bodies;
  std::string m_refusedPart;
  int m_refusedStatus = 0;
  std::thread m_thread;
};

class AnalyticsUploaderTest : public ::testing::Test {
 protected:
  std::string QueuePath() { return m_platform.Get().DataFolder() + Platform::k_analyticsQueueName; }
  std::string Queue() {
    std::ifstream in(QueuePath());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Polls as a frame loop would, with a simulated clock of 1/60 s a frame, until `done` or 5 s of
  // real time (the bound of every network wait here).
  template <typename Done>
  void PollUntil(AnalyticsUploader& uploader, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      uploader.Poll(m_now);
      // Each turn adds 1/60 s of simulated time but sleeps for only about 2 ms, so the retry waits
      // pass faster than real time.
      m_now += 1.0 / 60.0;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  test::ScopedTempPlatform m_platform;
  double m_now = 0.0;
  // Short waits keep the tests quick, and the cap of 8 s is only two doublings above the base of 2
  // s, so it is soon reached.
  AnalyticsUploader::Settings m_settings{.retrySeconds = 2.0, .maxRetrySeconds = 8.0, .timeoutSeconds = 3,
                                         .maxEventsPerRequest = 50};
};

// Delivery has to remove exactly the events that were in the request. Clearing the whole file on
// success would lose the one queued in the meantime.
TEST_F(AnalyticsUploaderTest, QueuedEventsReachTheEndpointAndLeaveTheQueue) {
  LoopbackEndpoint endpoint(200);
  m_platform.Get().TrackAnalyticsEvent("abc123");
  m_platform.Get().TrackAnalyticsEvent("def456");
  AnalyticsUploader uploader(m_platform.Get(), endpoint.Url(), m_settings);
  // A single poll starts the request and returns with it still in flight, which gives the test the
  // moment it needs to queue another event.
  uploader.Poll(m_now);
  ASSERT_TRUE(uploader.InFlight());
  // An event queued while the request is out is not part of it and stays.
  m_platform.Get().TrackAnalyticsEvent("ghi789");
  PollUntil(uploader, [&] { return uploader.DeliveredCount() >= 2; });

  ASSERT_EQ(uploader.DeliveredCount(), 2);
  const std::vector<std::string> bodies = endpoint.Bodies();
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0].front(), '[');
  EXPECT_NE(bodies[0].find("\"token\":\"abc123\""), std::string::npos);
  EXPECT_NE(bodies[0].find("\"token\":\"def456\""), std::string::npos);
  EXPECT_EQ(bodies[0].find("ghi789"), std::string::npos);
  const std::string left = Queue();
  EXPECT_NE(left.find("ghi789"), std::string::npos);
  EXPECT_EQ(left.find("abc123"), std::string::npos);

  // The next poll sends what was left.
  PollUntil(uploader, [&] { return uploader.DeliveredCount() >= 3; });
  EXPECT_EQ(uploader.DeliveredCount(), 3);
  EXPECT_EQ(Queue(), "");
}

struct FailureCase {
  const char* name;
  bool listening;  // false: nothing answers on the port
  int status;
};
// GoogleTest calls this to print the parameter; otherwise it would show the struct's bytes.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class AnalyticsUploaderFailureTest : public AnalyticsUploaderTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AnalyticsUploaderFailureTest, AFailedDeliveryKeepsTheQueueAndRetriesAfterTheWait) {
  std::string url = "http://127.0.0.1:9/events";  // the discard port: refused
  std::unique_ptr<LoopbackEndpoint> endpoint;
  if (GetParam().listening) {
    endpoint = std::make_unique<LoopbackEndpoint>(GetParam().status);
    url = endpoint->Url();
  }
  m_platform.Get().TrackAnalyticsEvent("abc123");
  // The whole file is compared after the failure, so a rewritten or reordered line would show as
  // well as a lost one.
  const std::string before = Queue();
  AnalyticsUploader uploader(m_platform.Get(), url, m_settings);
  PollUntil(uploader, [&] { return uploader.FailedAttempts() >= 1; });
  ASSERT_EQ(uploader.FailedAttempts(), 1);
  EXPECT_FALSE(uploader.InFlight());
  EXPECT_EQ(Queue(), before);
  EXPECT_EQ(uploader.DeliveredCount(), 0);

  // Nothing is tried again before the retry wait is over.
  const double failedAt = m_now;
  while (m_now < failedAt + m_settings.retrySeconds - 0.1) {
    uploader.Poll(m_now);
    EXPECT_FALSE(uploader.InFlight());
    m_now += 0.25;
  }
  // With nothing listening there is no endpoint that could recover, so the refused case ends here.
  if (!endpoint) return;
  // 204 in place of 200 shows that a success without content counts as a delivery too.
  endpoint->SetStatus(204);
  m_now = failedAt + m_settings.retrySeconds;
  PollUntil(uploader, [&] { return uploader.DeliveredCount() >= 1; });
  EXPECT_EQ(uploader.DeliveredCount(), 1);
  // A success clears the failure count, so the next failure would start again from the base wait.
  EXPECT_EQ(uploader.FailedAttempts(), 0);
  EXPECT_EQ(Queue(), "");
}

// In each of these cases the events themselves are not at fault, so they must stay queued; a 400
// is handled differently, by setting the event aside.
const FailureCase k_FAILURES[] = {
    {"ServerError", true, 500},
    {"TooManyRequests", true, 429},  // about timing, not about the events: tried again
    {"Redirect", true, 302},  // never followed
    {"Refused", false, 0},
};
// The names become part of the test names, where GoogleTest allows only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, AnalyticsUploaderFailureTest, ::testing::ValuesIn(k_FAILURES),
                         [](const auto& info) { return std::string(info.param.name); });

// The line ends with a newline, and the fixed time makes lines with tokens of equal length equally
// long; tests below rely on both.
std::string Event(const std::string& token) { return AnalyticsQueue::EventLine(token, "2026-01-02T03:04:05.0000000Z"); }

TEST_F(AnalyticsUploaderTest, DamagedAndUnfinishedLinesAreNotSent) {
  LoopbackEndpoint endpoint(200);
  const std::string good = Event("abc123");
  {
    // The stream lives in its own block so that the file is flushed and closed before the uploader
    // reads it.
    std::ofstream out(QueuePath());
    out << "\n" << good << "garbage\n"
        << "{\"token\":\"abc123\"}\n"                                  // no time
        << "{\"token\":\"ab{\"token\":\"cd\",\"time\":\"2026-01-02T03:04:05.0000000Z\"}\n"  // two joined
        << "{\"token\":\"a\x07\",\"time\":\"2026-01-02T03:04:05.0000000Z\"}\n"  // a raw control character
        << "{\"token\":\"tail";  // the last line has no newline yet
  }
  AnalyticsUploader uploader(m_platform.Get(), endpoint.Url(), m_settings);
  PollUntil(uploader, [&] { return uploader.DeliveredCount() >= 1; });
  ASSERT_EQ(endpoint.Bodies().size(), 1u);
  std::string sent = "[" + good;
  // Comparing the whole body shows that no damaged line slipped in and that the good line was
  // passed on unchanged.
  sent.back() = ']';  // the line without its newline, as the one element
  EXPECT_EQ(endpoint.Bodies()[0], sent);
  // The damaged lines are gone from the queue, but the tail stays: without a newline it may be an
  // event still being written.
  EXPECT_EQ(Queue(), "{\"token\":\"tail");
}

// Each refused line differs from a valid one in a single respect, so a failure points to the check
// that broke.
TEST(AnalyticsQueueTest, OnlyTheEventShapeIsAnEventLine) {
  const struct {
    std::string line;
    bool event;
  } cases[] = {
      {"{\"token\":\"abc123\",\"time\":\"2026-01-02T03:04:05.0000000Z\"}", true},
      {"{\"token\":\"q\\\"x\\u0007\",\"time\":\"2026-01-02T03:04:05.0000000Z\"}", true},  // escaped
      {"{\"token\":\"\",\"time\":\"2026-01-02T03:04:05.0000000Z\"}", false},                 // no token
      {"{\"token\":\"a\"b\",\"time\":\"2026-01-02T03:04:05.0000000Z\"}", false},             // bare quote
      {"{\"token\":\"a\\\",\"time\":\"2026-01-02T03:04:05.0000000Z\"}", false},             // escape cut off
      {"{\"token\":\"a\\u00g1\",\"time\":\"2026-01-02T03:04:05.0000000Z\"}", false},        // not hex
      {"{\"token\":\"a\x01\",\"time\":\"2026-01-02T03:04:05.0000000Z\"}", false},            // raw control
      {"{\"token\":\"abc123\",\"time\":\"2026-01-02T03:04:05Z\"}", false},                    // short time
      {"{\"token\":\"abc123\",\"time\":\"2026-01-02T03:04:05.0000000Z\"} ", false},
      {"{\"time\":\"2026-01-02T03:04:05.0000000Z\",\"token\":\"abc123\"}", false},            // key order
      {"{\"token\":\"abc123\",\"time\":\"2026-01-02T03:04:05.0000000Z\",\"x\":1}", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(AnalyticsQueue::IsEventLine(c.line), c.event) << c.line;
  std::string escaped = Event("q\"x\x07");  // what the queue writes for any token is an event line
  // IsEventLine() expects the line without its newline, while EventLine() adds one.
  escaped.pop_back();
  EXPECT_TRUE(AnalyticsQueue::IsEventLine(escaped));
}

// The collector refuses one event of a batch: the batch goes again one event a request, the refused
// event is set aside in its own file, and the events behind it are delivered.
TEST_F(AnalyticsUploaderTest, ARefusedEventIsSetAsideAndTheEventsAfterItGo) {
  LoopbackEndpoint endpoint(200);
  endpoint.RefuseBodiesWith("bad000", 400);
  for (const char* token : {"good01", "bad000", "good02"}) m_platform.Get().TrackAnalyticsEvent(token);
  AnalyticsUploader uploader(m_platform.Get(), endpoint.Url(), m_settings);
  // Deliveries and refusals are added up, since the refused event would otherwise keep the count
  // below three until the time limit.
  PollUntil(uploader, [&] { return uploader.DeliveredCount() + uploader.RefusedCount() >= 3; });
  EXPECT_EQ(uploader.DeliveredCount(), 2);
  EXPECT_EQ(uploader.RefusedCount(), 1);
  // A refusal is not a failed attempt, so it starts no retry wait for the events behind it.
  EXPECT_EQ(uploader.FailedAttempts(), 0);
  const std::vector<std::string> bodies = endpoint.Bodies();
  ASSERT_EQ(bodies.size(), 4u);  // the batch, then each alone
  // Body 0 is the batch of three. Each event is one JSON object, so a single opening brace means a
  // single event.
  for (size_t i = 1; i < bodies.size(); ++i)
    EXPECT_EQ(std::count(bodies[i].begin(), bodies[i].end(), '{'), 1) << bodies[i];
  EXPECT_EQ(Queue(), "");
  std::ifstream aside(m_platform.Get().DataFolder() + AnalyticsUploader::k_refusedName);
  std::stringstream kept;
  kept << aside.rdbuf();
  EXPECT_NE(kept.str().find("bad000"), std::string::npos);
  // "good0" is the shared start of both delivered tokens, so one search covers the two.
  EXPECT_EQ(kept.str().find("good0"), std::string::npos);

  // Later events go in batches again.
  for (const char* token : {"good03", "good04"}) m_platform.Get().TrackAnalyticsEvent(token);
  PollUntil(uploader, [&] { return uploader.DeliveredCount() >= 4; });
  // Four requests came before, so a fifth and no sixth means that both new events went together.
  EXPECT_EQ(endpoint.Bodies().size(), 5u);
}

// A queue grown past its cap by something else is trimmed to its newest events and delivered.
TEST_F(AnalyticsUploaderTest, AQueueOverTheReadCapIsTrimmedNotAbandoned) {
  LoopbackEndpoint endpoint(200);
  const std::string line = Event("abc123");
  // The division gives the number of lines that fit under the cap; 200 more put the file safely
  // over it.
  const size_t count = AnalyticsQueue::k_maxBytes / line.size() + 200;
  {
    std::ofstream out(QueuePath());
    // Without a newline this text runs into the first event and spoils that line, so the trimming
    // must also cope with a damaged front.
    out << "garbage-without-newline-at-the-front";
    for (size_t i = 0; i < count; ++i) out << line;
  }
  LogCapture log;
  AnalyticsUploader uploader(m_platform.Get(), endpoint.Url(), m_settings);
  PollUntil(uploader, [&] { return uploader.DeliveredCount() >= 1; });
  // The first request carries a full batch of 50, which shows that delivery went on after the
  // trimming.
  EXPECT_EQ(uploader.DeliveredCount(), m_settings.maxEventsPerRequest);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "trimmed to its newest events"));
  const std::string left = Queue();
  EXPECT_LE(left.size(), AnalyticsQueue::k_maxBytes);
  // All the lines have the same length, so a remainder would mean that one had been cut.
  EXPECT_EQ(left.size() % line.size(), 0u);  // whole lines only
}

// A proxy named in the environment never sees the events for an endpoint on this machine.
TEST_F(AnalyticsUploaderTest, ALoopbackEndpointIsReachedWithoutTheEnvironmentsProxy) {
  LoopbackEndpoint endpoint(200);
  LoopbackEndpoint proxy(200);
  const std::string proxyUrl = proxy.Origin();
  // The variables that would exempt a host from the proxy are cleared as well; one already set for
  // this machine would let the test pass whatever the uploader does.
  for (const char* name : {"http_proxy", "HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"})
    ::setenv(name, proxyUrl.c_str(), 1);
  ::unsetenv("no_proxy");
  ::unsetenv("NO_PROXY");
  m_platform.Get().TrackAnalyticsEvent("abc123");
  AnalyticsUploader uploader(m_platform.Get(), endpoint.Url(), m_settings);
  // A failed attempt ends the wait too, so a request that went astray is reported without using up
  // the full five seconds.
  PollUntil(uploader, [&] { return uploader.DeliveredCount() + uploader.FailedAttempts() >= 1; });
  // Unset before the checks, so the proxy does not carry over into later tests in the same
  // process.
  for (const char* name : {"http_proxy", "HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"}) ::unsetenv(name);
  EXPECT_EQ(uploader.DeliveredCount(), 1);
  EXPECT_EQ(endpoint.Bodies().size(), 1u);
  EXPECT_TRUE(proxy.Bodies().empty());
}

// Event i's token, "e<i>" (built by appending: gcc 12 misreads a literal + string here).
std::string Token(int i) {
  std::string token = "e";
  token += std::to_string(i);
  return token;
}

TEST_F(AnalyticsUploaderTest, ARequestCarriesAtMostFiftyEventsInQueueOrder) {
  LoopbackEndpoint endpoint(200);
  for (int i = 0; i < 120; ++i) m_platform.Get().TrackAnalyticsEvent(Token(i));
  // Default settings in place of m_settings, so the expected 50 tests the uploader's own default
  // and not the number given in this fixture.
  AnalyticsUploader::Settings settings;  // the shipped batch size
  settings.timeoutSeconds = 3;
  AnalyticsUploader uploader(m_platform.Get(), endpoint.Url(), settings);
  PollUntil(uploader, [&] { return uploader.DeliveredCount() >= 120; });
  ASSERT_EQ(uploader.DeliveredCount(), 120);
  const std::vector<std::string> bodies = endpoint.Bodies();
  ASSERT_EQ(bodies.size(), 3u);
  int next = 0;
  // 50 + 50 + 20 makes 120, so the three bodies must start at e0, e50 and e100.
  for (const auto& [body, events] : {std::pair{bodies[0], 50}, std::pair{bodies[1], 50}, std::pair{bodies[2], 20}}) {
    int count = 0;
    for (size_t at = body.find("\"token\":"); at != std::string::npos; at = body.find("\"token\":", at + 1)) ++count;
    EXPECT_EQ(count, events);
    // The closing quote belongs to the search text; without it a search for e5 would also match
    // e50.
    EXPECT_NE(body.find("\"token\":\"" + Token(next) + "\""), std::string::npos) << "starts at " << Token(next);
    next += events;
  }
  EXPECT_EQ(Queue(), "");
}

TEST_F(AnalyticsUploaderTest, RetriesWaitTheBaseThenDoubleUpToTheCap) {
  m_platform.Get().TrackAnalyticsEvent("abc123");
  AnalyticsUploader uploader(m_platform.Get(), "http://127.0.0.1:9/events", m_settings);  // refused
  // Polls 1/60 s apart until one more attempt has failed; the time of the poll that saw it.
  const auto pollUntilFailed = [&](int before) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      // Kept from before the step, because the uploader measures its wait from the time passed to
      // the poll that saw the failure.
      const double at = m_now;
      uploader.Poll(at);
      m_now += 1.0 / 60.0;
      if (uploader.FailedAttempts() > before) return at;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ADD_FAILURE() << "no failure after attempt " << before;
    return m_now;
  };
  double failedAt = pollUntilFailed(0);
  // Base 2 s, cap 8 s.
  for (const double wait : {2.0, 4.0, 8.0, 8.0}) {
    const int failures = uploader.FailedAttempts();
    uploader.Poll(failedAt + wait - 0.01);
    EXPECT_FALSE(uploader.InFlight()) << "tried before the wait of " << wait << " s was over";
    EXPECT_EQ(uploader.FailedAttempts(), failures);
    m_now = failedAt + wait;
    const double triedAt = m_now;
    uploader.Poll(triedAt);
    m_now += 1.0 / 60.0;
    // A refused connection may already be reported within the same poll, so either a request in
    // flight or one more failure proves that it tried.
    EXPECT_TRUE(uploader.InFlight() || uploader.FailedAttempts() > failures)
        << "not tried when the wait of " << wait << " s was over";
    // If the failure came at once, the next wait counts from this try; otherwise the helper polls
    // on until it appears.
    failedAt = uploader.FailedAttempts() > failures ? triedAt : pollUntilFailed(failures);
  }
}

struct UrlCase {
  const char* url;
  bool allowed;
};
class AnalyticsEndpointTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(AnalyticsEndpointTest, OnlyHttpsOrLoopbackHttp) {
  EXPECT_EQ(AnalyticsEndpoint::IsAllowed(GetParam().url), GetParam().allowed) << GetParam().url;
}

const UrlCase k_URLS[] = {
    {"https://events.example.com/track", true},
    {"https://events.example.com:8443", true},
    {"http://127.0.0.1:8080/e", true},
    {"http://localhost/e", true},
    {"http://[::1]:9000/e", true},
    {"http://events.example.com/track", false},
    {"http://127.0.0.1.example.com/e", false},
    {"http://127.0.0.1@example.com/e", false},
    {"https://user@example.com/e", false},
    {"ftp://127.0.0.1/e", false},
    {"https://", false},
    {"https://exa mple.com", false},
    {"", false},
};
INSTANTIATE_TEST_SUITE_P(Urls, AnalyticsEndpointTest, ::testing::ValuesIn(k_URLS));

TEST(AnalyticsEndpointResolveTest, NothingConfiguredMeansNoEndpoint) {
  test::ScopedTempPlatform platform;
  ::unsetenv(AnalyticsEndpoint::k_envName);
  EXPECT_EQ(AnalyticsEndpoint::Resolve(platform.Get()), "");

  {
    std::ofstream out(platform.Folder() + AnalyticsEndpoint::k_configName);
    // The file has a comment, a blank line, spaces round the URL and a second URL; the first URL
    // must come back trimmed and the second is ignored.
    out << "# where the events go\n\n  https://events.example.com/track  \nhttps://second.example.com\n";
  }
  EXPECT_EQ(AnalyticsEndpoint::Resolve(platform.Get()), "https://events.example.com/track");

  ::setenv(AnalyticsEndpoint::k_envName, "http://127.0.0.1:5000/e", 1);
  // The config file is still there, so this shows that the environment variable takes precedence.
  EXPECT_EQ(AnalyticsEndpoint::Resolve(platform.Get()), "http://127.0.0.1:5000/e");
  ::setenv(AnalyticsEndpoint::k_envName, "http://events.example.com/track", 1);
  // A URL that is not allowed gives no endpoint at all, even though the config file still holds a
  // valid one.
  EXPECT_EQ(AnalyticsEndpoint::Resolve(platform.Get()), "");  // refused, not silently downgraded
  ::unsetenv(AnalyticsEndpoint::k_envName);
}

}  // namespace
}  // namespace gf
