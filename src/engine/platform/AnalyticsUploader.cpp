#include "engine/platform/AnalyticsUploader.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

#include <curl/curl.h>

#include "core/Log.h"
#include "engine/platform/AnalyticsQueue.h"
#include "engine/platform/Platform.h"

namespace gf {
namespace {

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Swallows the response body. curl treats a smaller return value as a write error and fails the
// transfer, and without a callback it would print the body to stdout.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

void InitCurlOnce() {
  static std::once_flag s_once;
  std::call_once(s_once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

namespace AnalyticsEndpoint {

bool IsAllowed(const std::string& url) {
  for (const char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
  std::string_view rest = url;
  bool secure = false;
  if (rest.starts_with("https://")) {
    secure = true;
    rest.remove_prefix(8);
  } else if (rest.starts_with("http://")) {
    rest.remove_prefix(7);
  } else {
    return false;
  }
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // "http://127.0.0.1@elsewhere" names another host; no credentials in the address at all.
  if (authority.empty() || authority.find('@') != std::string_view::npos) return false;
  std::string_view host = authority;
  if (host.front() == '[') {
    const size_t close = host.find(']');
    if (close == std::string_view::npos) return false;
    host = host.substr(0, close + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  if (host.empty()) return false;
  return secure || IsLoopback(url);
}

bool IsLoopback(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return false;
  std::string_view authority = std::string_view(url).substr(scheme + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (authority.empty() || authority.find('@') != std::string_view::npos) return false;
  const std::string_view host = authority.front() == '[' ? authority.substr(0, authority.find(']') + 1)
                                                          : authority.substr(0, authority.find(':'));
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

std::string Resolve(Platform& platform) {
  std::string url;
  std::string source;
  if (const char* env = std::getenv(k_envName); env && *env) {
    url = std::string(Trimmed(env));
    source = k_envName;
  } else {
    const std::string folder = platform.DataFolder();
    if (folder.empty()) return {};
    const std::string path = folder + k_configName;
    const FileRead read = platform.ReadFile(path, 4096);
    if (read.status == ReadStatus::Missing) return {};
    if (!read.Ok()) {
      LogWarning("[Analytics] Couldn't read ", path, ": ", read.error, "? Nothing is sent.");
      return {};
    }
    const std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
    size_t start = 0;
    while (start < text.size() && url.empty()) {
      const size_t end = std::min(text.find('\n', start), text.size());
      const std::string_view line = Trimmed(text.substr(start, end - start));
      if (!line.empty() && line.front() != '#') url = std::string(line);
      start = end + 1;
    }
    source = path;
  }
  if (url.empty()) return {};
  if (!IsAllowed(url)) {
    LogError("[Analytics] Refusing the endpoint from ", source,
             ": only https://, or http:// to this machine, may receive events? Nothing is sent.");
    return {};
  }
  return url;
}

}  // namespace AnalyticsEndpoint

// One POST in flight: the curl handles, the body they read from, and the exact queue bytes it covers.
struct AnalyticsUploader::Transfer {
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  std::string sentPrefix;  // the queue file's first bytes, whole lines, that this request delivers
  int events = 0;
  bool refused = false;  // the endpoint refused it for good (4xx): cut, set aside, not delivered

  // The easy handle leaves the multi handle before either is cleaned up, and the header list goes
  // last because the easy handle refers to it. The null checks cover a Transfer whose setup
  // stopped halfway or that never needed curl.
  ~Transfer() {
    if (multi && easy) curl_multi_remove_handle(multi, easy);
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
    if (headers) curl_slist_free_all(headers);
  }
};

AnalyticsUploader::AnalyticsUploader(Platform& platform, std::string endpoint, Settings settings)
    : m_platform(platform), m_endpoint(std::move(endpoint)), m_settings(settings) {
  assert(AnalyticsEndpoint::IsAllowed(m_endpoint) && "Resolve the endpoint with AnalyticsEndpoint::Resolve first");
  InitCurlOnce();
}

// Defined here because unique_ptr needs the complete Transfer type to delete it.
AnalyticsUploader::~AnalyticsUploader() = default;

bool AnalyticsUploader::InFlight() const { return m_transfer != nullptr; }
int AnalyticsUploader::DeliveredCount() const { return m_delivered; }
int AnalyticsUploader::FailedAttempts() const { return m_failures; }

void AnalyticsUploader::Poll(double now) {
  if (!m_transfer) {
    if (now >= m_nextAttempt) Start(now);
    if (!m_transfer) return;
  }
  int running = 0;
  if (curl_multi_perform(m_transfer->multi, &running) != CURLM_OK) {
    Finish(now, false);
    return;
  }
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(m_transfer->multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    long status = 0;
    curl_easy_getinfo(m_transfer->easy, CURLINFO_RESPONSE_CODE, &status);
    const CURLcode result = message->data.result;
    const bool delivered = result == CURLE_OK && status >= 200 && status <= 299;
    // A 4xx names these very lines as wrong: sending them again can never work, and would hold up
    // every line behind them. 408 and 429 are about timing and are tried again.
    const bool refused = result == CURLE_OK && status >= 400 && status <= 499 && status != 408 && status != 429;
    if (result != CURLE_OK)
      LogWarning("[Analytics] Sending ", m_transfer->events, " events failed: ", curl_easy_strerror(result), "?");
    else if (!delivered)
      LogWarning("[Analytics] The endpoint answered ", status, " to ", m_transfer->events, " events?");
    if (refused) {
      Refused(now, status);
    } else {
      Finish(now, delivered);
    }
    return;
  }
}

void AnalyticsUploader::Start(double now) {
  const std::string folder = m_platform.DataFolder();
  const std::string path = folder + Platform::k_analyticsQueueName;
  if (folder.empty() || !m_platform.Exists(path)) {
    m_nextAttempt = now + 1.0;  // look again in a second, not every frame
    return;
  }
  const FileRead read = AnalyticsQueue::Read(m_platform.Files(), path);
  if (!read.Ok()) {
    LogWarning("[Analytics] Couldn't read the queue ", path, ": ", read.error, "?");
    m_nextAttempt = now + m_settings.retrySeconds;
    return;
  }

  // Whole lines from the front; a last line without its newline is not an event yet. After a
  // refused request its events go one a request, so the refused one is found and set aside alone.
  const int limit = m_probing > 0 ? 1 : m_settings.maxEventsPerRequest;
  const std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
  auto transfer = std::make_unique<Transfer>();
  size_t start = 0;
  std::string events;
  while (transfer->events < limit) {
    const size_t end = text.find('\n', start);
    if (end == std::string_view::npos) break;
    const std::string_view line = Trimmed(text.substr(start, end - start));
    start = end + 1;
    if (line.empty()) continue;
    if (!AnalyticsQueue::IsEventLine(line)) {
      LogWarning("[Analytics] Dropping a damaged queue line: ", line);
      continue;
    }
    if (!events.empty()) events += ',';
    events += line;
    ++transfer->events;
  }
  if (start == 0) {
    m_nextAttempt = now + 1.0;
    return;
  }
  transfer->sentPrefix = std::string(text.substr(0, start));
  if (transfer->events == 0) {  // only blank or damaged lines: cut them without sending anything
    m_transfer = std::move(transfer);
    Finish(now, true);
    return;
  }
  transfer->body = "[" + events + "]";

  transfer->multi = curl_multi_init();
  transfer->easy = curl_easy_init();
  if (!transfer->multi || !transfer->easy) {
    LogError("[Analytics] Couldn't set up an HTTP request?");
    m_nextAttempt = now + m_settings.retrySeconds;
    return;
  }
  transfer->headers = curl_slist_append(nullptr, "Content-Type: application/json");
  CURL* easy = transfer->easy;
  curl_easy_setopt(easy, CURLOPT_URL, m_endpoint.c_str());
  // https only; http only for the loopback endpoints IsAllowed lets through. No redirects, so an
  // answer cannot send the events anywhere else.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, m_endpoint.starts_with("https://") ? "https" : "http");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  // A proxy from the environment must not see events meant for this machine alone.
  if (AnalyticsEndpoint::IsLoopback(m_endpoint)) curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT, m_settings.timeoutSeconds);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, std::min(m_settings.timeoutSeconds, 10L));
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
  curl_easy_setopt(easy, CURLOPT_POST, 1L);
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.c_str());
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(transfer->body.size()));
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "gridfire");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Discard);
  curl_multi_add_handle(transfer->multi, easy);
  m_transfer = std::move(transfer);
}

void AnalyticsUploader::Refused(double now, long status) {
  Transfer& transfer = *m_transfer;
  if (transfer.events > 1) {
    // Which of them is wrong is not said: each goes alone next, and only the refused ones are set aside.
    m_probing = transfer.events;
    m_transfer.reset();
    m_nextAttempt = now;
    return;
  }
  const std::string aside = m_platform.DataFolder() + k_refusedName;
  const std::string_view lines = transfer.sentPrefix;
  const FileResult kept = m_platform.Files().Append(
      aside, std::span(reinterpret_cast<const uint8_t*>(lines.data()), lines.size()), AnalyticsQueue::k_maxBytes);
  LogWarning("[Analytics] The endpoint refused an event (", status, "); ",
             kept ? "set aside in " + aside : "dropped (" + kept.error + ")", " so the later ones go?");
  ++m_refused;
  transfer.refused = true;
  Finish(now, true);  // cut from the queue like a delivered one
}

void AnalyticsUploader::Finish(double now, bool delivered) {
  std::unique_ptr<Transfer> transfer = std::move(m_transfer);
  if (m_probing > 0 && delivered) --m_probing;
  if (!delivered) {
    ++m_failures;
    const double wait = m_settings.retrySeconds * static_cast<double>(1 << std::min(m_failures - 1, 16));
    m_nextAttempt = now + std::min(wait, m_settings.maxRetrySeconds);
    return;
  }
  m_failures = 0;
  m_nextAttempt = now;

  // Cut exactly what was sent from the front; what was queued meanwhile follows it and stays.
  const std::string path = m_platform.DataFolder() + Platform::k_analyticsQueueName;
  const FileRead read = AnalyticsQueue::Read(m_platform.Files(), path);
  const std::string_view text = read.Ok() ? std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size())
                                          : std::string_view();
  if (!read.Ok() || !text.starts_with(transfer->sentPrefix)) {
    LogWarning("[Analytics] The queue changed under a delivery; keeping it as it is (events may be sent twice)?");
    m_nextAttempt = now + m_settings.retrySeconds;
    return;
  }
  const std::string_view rest = text.substr(transfer->sentPrefix.size());
  const FileResult written = m_platform.WriteFileAtomically(
      path, std::span(reinterpret_cast<const uint8_t*>(rest.data()), rest.size()));
  if (!written) {
    LogError("[Analytics] Couldn't rewrite the queue ", path, ": ", written.error, "? Its events may be sent twice.");
    m_nextAttempt = now + m_settings.retrySeconds;
    return;
  }
  if (transfer->refused) return;
  m_delivered += transfer->events;
  if (transfer->events > 0) LogInfo("[Analytics] Delivered ", transfer->events, " events");
}

}  // namespace gf
