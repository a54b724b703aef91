// gridfire-sim replay: a replay file played again headless, checkpoint by checkpoint.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Commands.h"
#include "JsonLine.h"
#include "core/Log.h"
#include "replay/MatchRecordFile.h"
#include "replay/MatchReplayer.h"

namespace gf::sim_tool {

namespace {

// The whole regular file at `path`, refusing anything else (a FIFO or device never blocks us) and
// anything larger than a replay can be; the reason goes to `why`.
bool ReadReplayFile(const char* path, std::vector<uint8_t>& bytes, std::string& why) {
  // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link; links among
  // the folders before it are still followed.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  struct stat st {};
  // The check asks the open descriptor, not the path, so the file tested is the one read below
  // even if the path is renamed in between.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    why = "not a regular file";
    return false;
  }
  // One byte over the limit keeps an oversized file from passing as one cut to size: it comes out
  // k_MAX_BYTES + 1 long, and the rest is never read.
  bytes.resize(MatchRecordFile::k_MAX_BYTES + 1);
  size_t have = 0;
  // One read may return less than asked for, so the loop goes on until the end of the file (0) or
  // a full buffer.
  while (have < bytes.size()) {
    const ssize_t n = read(fd, bytes.data() + have, bytes.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The message is taken before close, which may change errno.
      why = std::strerror(errno);
      close(fd);
      return false;
    }
    if (n == 0) break;
    have += static_cast<size_t>(n);
  }
  close(fd);
  bytes.resize(have);
  return true;
}

// Sixteen digits with leading zeros, quotes included, ready for JsonLine::Raw: 255 gives
// "00000000000000ff". As a bare number, a hash above 2^53 would lose digits in readers that hold
// numbers as doubles.
std::string Hex(uint64_t value) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "\"%016" PRIx64 "\"", value);
  return buf;
}

}  // namespace

int RunReplay(int argc, char** argv) {
  if (argc != 2) return ArgumentError("replay", argc < 2 ? "missing FILE" : "expected one FILE", k_REPLAY_USAGE);
  const char* path = argv[1];
  std::vector<uint8_t> bytes;
  std::string why;
  if (!ReadReplayFile(path, bytes, why)) {
    std::fprintf(stderr, "gridfire-sim replay: %s: cannot read it: %s\n", path, why.c_str());
    return 3;
  }
  const MatchRecordFile::Decoded decoded = MatchRecordFile::Decode(bytes);
  if (!decoded.record) {
    std::fprintf(stderr, "gridfire-sim replay: %s: %s\n", path, decoded.error.c_str());
    return 3;
  }
  SetMinLogLevel(LogLevel::Warning);  // stdout carries the data
  const MatchRecord& record = *decoded.record;
  const ReplayOutcome outcome = ReplayMatch(record, [](const MatchRecord::Checkpoint& c, uint64_t found) {
    json::JsonLine line;
    line.Int("checkpoint", c.step).Raw("hash", Hex(found)).Int("ok", found == c.hash);
    if (found != c.hash) line.Raw("expected", Hex(c.hash));
    std::fputs(line.Finish().c_str(), stdout);
  });
  if (!outcome.matches) {
    // stdout may be buffered, so it is flushed first to put the checkpoint lines ahead of the
    // message when both streams share a destination.
    std::fflush(stdout);
    std::fprintf(stderr, "gridfire-sim replay: %s: the match went apart by step %d (hash %016" PRIx64
                 ", recorded %016" PRIx64 ")\n", path, outcome.divergedStep, outcome.actualHash, outcome.expectedHash);
    return 1;
  }
  std::string places = "[";
  for (const ReplayPlacing& p : outcome.placings) {
    if (places.size() > 1) places += ',';
    json::JsonLine entry;
    entry.Int("participant", p.participant).Int("place", p.place).Int("deathStep", p.deathStep);
    std::string text = entry.Finish();
    // Finish ends each object with a newline, which would split the result line if it stayed
    // inside the array.
    text.pop_back();  // the newline
    places += text;
  }
  places += ']';
  json::JsonLine result;
  result.Int("steps", outcome.steps).Int("over", outcome.over).Raw("hash", Hex(outcome.finalHash)).Raw("placings", places);
  std::fputs(result.Finish().c_str(), stdout);
  std::fflush(stdout);
  return 0;
}

}  // namespace gf::sim_tool
