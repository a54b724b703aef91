/*
 * Turns analytics events into one-line JSON records and keeps them in a size-capped file.
 * EventLine escapes a token into a line, and IsEventLine checks a line against that fixed shape by
 * string matching, without a JSON parser. Append and Read both load the file's tail when they must
 * shrink it, let NewestLines pick the whole lines to keep, and rewrite the file with those.
 * Nothing is remembered between calls: the file is the only state.
 */
#include "engine/platform/AnalyticsQueue.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <span>

#include "core/Log.h"

namespace gf::AnalyticsQueue {
namespace {

std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string_view AsText(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A JSON string's content (between its quotes): escapes complete, no raw control character or quote.
bool IsJsonStringContent(std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i) {
    // Unsigned, because bytes of UTF-8 text can be negative as plain char and would count as
    // control characters.
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == '"') return false;
    if (c != '\\') continue;
    // Steps onto the escape letter, so an escaped quote passes where a bare one fails; a backslash
    // at the very end escapes nothing.
    if (++i == s.size()) return false;
    const char e = s[i];
    if (e == 'u') {
      if (i + 4 >= s.size()) return false;
      for (int k = 1; k <= 4; ++k)
        if (!std::isxdigit(static_cast<unsigned char>(s[i + static_cast<size_t>(k)]))) return false;
      i += 4;
    } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
      return false;
    }
  }
  return true;
}

// "YYYY-MM-DDTHH:MM:SS.fffffffZ", as Clock::FormatUtc writes it.
bool IsUtcTime(std::string_view s) {
  constexpr std::string_view k_shape = "0000-00-00T00:00:00.0000000Z";
  if (s.size() != k_shape.size()) return false;
  // A '0' in the shape accepts any digit; every other character must match exactly. Ranges are not
  // checked.
  for (size_t i = 0; i < s.size(); ++i)
    if (k_shape[i] == '0' ? !IsDigit(s[i]) : s[i] != k_shape[i]) return false;
  return true;
}

// The newest whole lines of `text` that fit in `budget` bytes; `partialFront`: the text starts
// mid-line (its first line is a fragment).
std::string_view NewestLines(std::string_view text, size_t budget, bool partialFront) {
  size_t start = 0;
  if (partialFront) {
    const size_t newline = text.find('\n');
    start = newline == std::string_view::npos ? text.size() : newline + 1;
  }
  // Drops one line per turn: "aa\nbb\ncc\n" with budget 5 goes from 9 bytes to 6 to 3 and leaves
  // "cc\n". Without a newline left, start reaches the end and the result is empty.
  while (text.size() - start > budget) {
    const size_t newline = text.find('\n', start);
    start = newline == std::string_view::npos ? text.size() : newline + 1;
  }
  return text.substr(start);
}

size_t Lines(std::string_view text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

std::string EventLine(std::string_view token, std::string_view utcTime) {
  std::string escaped;
  for (const char c : token) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      escaped += '\\';
      escaped += c;
    } else if (u < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", u);
      escaped += buffer;
    } else {
      escaped += c;
    }
  }
  return "{\"token\":\"" + escaped + "\",\"time\":\"" + std::string(utcTime) + "\"}\n";
}

bool IsEventLine(std::string_view line) {
  constexpr std::string_view k_open = "{\"token\":\"";
  constexpr std::string_view k_middle = "\",\"time\":\"";
  constexpr std::string_view k_close = "\"}";
  if (!line.starts_with(k_open) || !line.ends_with(k_close)) return false;
  const std::string_view inner = line.substr(k_open.size(), line.size() - k_open.size() - k_close.size());
  // Searches from the back so the time is what follows the last marker; an earlier marker stays in
  // the token, whose raw quotes then fail the check.
  const size_t middle = inner.rfind(k_middle);
  if (middle == std::string_view::npos) return false;
  const std::string_view token = inner.substr(0, middle);
  return !token.empty() && IsJsonStringContent(token) && IsUtcTime(inner.substr(middle + k_middle.size()));
}

FileResult Append(FileSystem& files, const std::string& path, std::string_view line) {
  // Also keeps the subtraction k_maxBytes - line.size() below from wrapping around.
  if (line.size() > k_maxBytes) return FileResult::Failed("the event is longer than the whole queue may be");
  const FileResult appended = files.Append(path, AsBytes(line), k_maxBytes);
  if (appended) return appended;
  // Full (or not ours to append to): keep the newest lines that leave room, then the new one.
  const FileRead read = files.ReadEnd(path, k_maxBytes);
  if (!read.Ok()) return appended;
  const std::string_view old = AsText(read.bytes);
  // With a 80-byte line, 65,000 old bytes make 65,080, under the 65,536 limit, so dropping events
  // would not help and the first error stands. 65,500 would make 65,580, so the old lines are cut
  // to at most 65,456.
  if (read.skipped == 0 && old.size() + line.size() <= k_maxBytes) return appended;  // failed for another reason
  const std::string_view kept = NewestLines(old, k_maxBytes - line.size(), read.skipped > 0);
  std::string content(kept);
  content += line;
  const FileResult rewritten = WriteFileAtomically(files, path, AsBytes(content));
  if (!rewritten) return rewritten;
  // Only lines in the tail that was read are counted, hence "and more" when bytes before it were
  // skipped.
  LogWarning("[Analytics] The queue ", path, " is full; dropped its ", Lines(old) - Lines(kept),
             read.skipped > 0 ? " (and more) " : " ", "oldest events?");
  return {};
}

FileRead Read(FileSystem& files, const std::string& path) {
  FileRead read = files.ReadEnd(path, k_maxBytes);
  if (read.status == ReadStatus::Missing) {
    read.status = ReadStatus::Ok;
    read.error.clear();
    return read;
  }
  if (!read.Ok() || read.skipped == 0) return read;
  const std::string_view kept = NewestLines(AsText(read.bytes), k_maxBytes, true);
  // A failed rewrite is only logged: the caller still gets the trimmed lines.
  const FileResult rewritten = WriteFileAtomically(files, path, AsBytes(kept));
  LogWarning("[Analytics] The queue ", path, " was over ", k_maxBytes, " bytes; ",
             rewritten ? "trimmed to its newest events?" : "its newest events are read, but it could not be trimmed: " + rewritten.error + "?");
  // kept points into read.bytes, so its lines are copied out before that vector is replaced.
  std::vector<uint8_t> bytes(kept.begin(), kept.end());
  read.bytes = std::move(bytes);
  read.skipped = 0;
  return read;
}

}  // namespace gf::AnalyticsQueue
